#pragma once
#include "applets/family/shared/Shared.h"
#include <applets/beta/Own.h>
#include "applets/common/Kit.h"
