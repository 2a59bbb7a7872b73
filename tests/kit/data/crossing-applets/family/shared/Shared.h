#pragma once
#include "applets/common/Kit.h"
#include "applets/family/other/Other.h"

#include "applets/alpha/Alpha.h"
