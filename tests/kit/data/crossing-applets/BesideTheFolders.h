// A file beside the folders belongs to no applet.
#include "applets/alpha/Alpha.h"
