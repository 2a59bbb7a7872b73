#pragma once

// Quiran's 82 FG_* parameters, one row each in index order (the registry's
// order): what a set accepts, the value each port starts with, where it is
// kept, what a set writes and what answers a get. Ids and description texts
// come from the kit's catalogue. The trigger system is Ostrel's, row for row;
// the median writes each colour's box in turn, and the simulator's lines
// count pixels whatever the colour format.

#include <array>
#include <cstdint>
#include <iterator>

#include "applets/common/FgCatalogue.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/ImagePath.h"
#include "applets/common/ImagePathEnums.h"
#include "applets/common/ImagePathRows.h"
#include "applets/common/ParameterRows.h"
#include "applets/common/ParameterViews.h"
#include "applets/ostrel/OstrelParameters.h"
#include "applets/quiran/QuiranLimits.h"
#include "applets/quiran/QuiranPortCache.h"
#include "framework/AppletDefinition.h"

namespace velm::quiran {

inline constexpr FrameworkRevision revision = FrameworkRevision::later;

// Ostrel's trigger system: two pulse form generators and two outputs a port,
// the board's digital output on ports 1 and 3, no synchronized port 0.
inline constexpr const kit::TriggerSystem& triggerSystem = ostrel::triggerSystem;

namespace rows {

using F = kit::Family;
using Row = kit::Parameter<Layer>;
using limits::region;

inline constexpr auto written = kit::rowList<Layer>(
    kit::rows::identityAndStatus<Layer>(revision, 1000000),
    kit::rows::cameraType<Layer>(kit::rgbCameraFormats, 0),

    // Region of interest; the bounds of each side also follow the other side.
    kit::rows::regionWidth<Layer>(region, 1024, F::BufferXLength),
    kit::rows::regionHeight<Layer>(region, 1024, F::BufferYLength),
    kit::rows::regionXOffset<Layer>(region, 0, F::BufferXOffset),
    kit::rows::regionYOffset<Layer>(region, 0, F::BufferYOffset),
    kit::rows::fillLevel<Layer>(),
    kit::rows::overflow<Layer>(),

    // Output format: 24-bit colour only, stored without a write.
    kit::rows::outputFormat<Layer>(kit::color24OutputFormat, 2),
    kit::rows::bitAlignment<Layer>(kit::bitAlignments, 1),
    kit::rows::pixelDepth<Layer>(8),

    kit::rows::cameraSimulator<Layer>(kit::imageSources, kit::onOff),

    // Noise filter: the red, the green, then the blue box.
    kit::rows::median<Layer>(kit::onOff, {F::MedianOffRed, F::MedianOffGreen, F::MedianOffBlue}),

    ostrel::rows::triggerSystemRows<Layer>());

}  // namespace rows

inline constexpr auto parameterRows = kit::cataloguedList<Layer>(rows::written, limits::rules);

static_assert(std::size(parameterRows) == 82);
static_assert(parameterRows[36].id == 12200 && parameterRows[81].id == 14020);
static_assert(kit::isWellFormedRows<Layer>(parameterRows));
static_assert(kit::storedRowCount(parameterRows) == 50);
static_assert(kit::everyFormatHasAPixelSize(kit::rgbCameraFormats, kit::rgbPixelSizes));

}  // namespace velm::quiran
