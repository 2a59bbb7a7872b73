#pragma once
// The kit, which no family may feed.
#include "applets/family/shared/Shared.h"
#include "applets/common/Other.h"
