#pragma once

// Pellam's port record, layer and FG_* parameters: the area-scan family's
// image path (gray sensor, colour output) and trigger system, with the Bayer
// pattern and the white-balance gains between them. Ids and description
// texts come from the kit's catalogue.

#include <array>
#include <cstdint>
#include <iterator>

#include "applets/common/AppletLayer.h"
#include "applets/common/FgCatalogue.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/ImagePath.h"
#include "applets/common/ImagePathCache.h"
#include "applets/common/ImagePathEnums.h"
#include "applets/common/ParameterRows.h"
#include "applets/common/ParameterViews.h"
#include "applets/common/TriggerSystem.h"
#include "applets/common/WhiteBalanceRows.h"
#include "applets/family/areascan/AreaScanLimits.h"
#include "applets/family/areascan/AreaScanRows.h"
#include "applets/pellam/PellamHardwareNames.h"

namespace velm::pellam {

// The current value of every writable FG_* parameter of one port; each
// value's start is its row's.
struct PortParameterCache : kit::ImagePathCache, kit::WhiteBalanceCache, kit::TriggerCache {};

using Layer = kit::Layer<PortParameterCache>;

namespace limits {

inline constexpr auto rules = areascan::limits::rules<PortParameterCache>(areascan::limits::region);

}  // namespace limits

namespace rows {

using F = kit::Family;

// The white balance takes gains below 4: 4095/1024 at the most.
inline constexpr double gainMaximum = 4095.0 / 1024.0;

inline constexpr areascan::ImagePath imagePath{.cameraFormats = kit::monoCameraFormats,
                                               .region = areascan::limits::region,
                                               .outputFormats = kit::color24OutputFormat,
                                               .formatStart = 2,
                                               .pixelDepth = 8};

// The pattern goes to the Bayer filter, then to the white balance.
inline constexpr auto written = kit::rowList<Layer>(
    areascan::rows::imagePathRows<Layer>(imagePath), kit::rows::bayerInit<Layer>(2, {F::BayerInit, F::WhiteBayerInit}),
    kit::rows::whiteBalanceGains<Layer>(gainMaximum), areascan::rows::triggerSystemRows<Layer>());

}  // namespace rows

inline constexpr auto parameterRows = kit::catalogued<Layer>(rows::written, limits::rules);
inline constexpr auto parameterTable = kit::registryOf(parameterRows);

static_assert(std::size(parameterRows) == 85);
static_assert(kit::isWellFormedRows<Layer>(parameterRows));
// 53 writable values a port, 10 of them doubles.
static_assert(kit::storedRowCount(parameterRows) == 53);
static_assert(parameterRows[36].id == 13020 && parameterRows[39].id == 13000 && parameterRows[84].id == 14020);
static_assert(rows::gainMaximum == 3.9990234375);
static_assert(kit::everyFormatHasAPixelSize(kit::monoCameraFormats, kit::monoPixelSizes));

}  // namespace velm::pellam
