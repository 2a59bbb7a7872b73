#pragma once

#include "applets/common/Kit.h"
#include "applets/beta/Beta.h"
#include "applets/alpha/Own.h"
