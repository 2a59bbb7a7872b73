#pragma once

// The line-scan layer's 38 FG_* parameters, one row each in index order (the
// registry's order), for gray cameras and 8-bit gray output. Umbrel takes
// them as they stand; Varnot and Wendal with a few replaced (Varnot.cpp,
// Wendal.cpp). Ids and description texts come from the kit's catalogue; the
// digital lines of a port have texts of their own.

#include <array>
#include <cstdint>
#include <iterator>

#include "applets/common/DependentLimits.h"
#include "applets/common/FgCatalogue.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/ImagePath.h"
#include "applets/common/ImagePathEnums.h"
#include "applets/common/ImagePathRows.h"
#include "applets/common/ParameterRows.h"
#include "applets/common/ParameterViews.h"
#include "applets/family/linescan/LineScanLimits.h"
#include "applets/family/linescan/LineScanOperations.h"
#include "applets/family/linescan/LineScanPortCache.h"

namespace velm::linescan {

namespace rows {

using C = PortParameterCache;
using F = kit::Family;
using Row = kit::Parameter<Layer>;
using limits::region;

inline constexpr auto written =
    kit::joined(kit::rows::identityAndStatus<Layer>(revision, 1000000),
                std::to_array<Row>({
                    kit::rows::cameraType<Layer>(kit::monoCameraFormats, 0),
                    // Region of interest: the height and the y offset also set the
                    // split's image height.
                    kit::rows::regionWidth<Layer>(region, 1024, F::BufferXLength),
                    kit::rows::regionHeight<Layer>(region, 1024, F::BufferYLength, &writeSplitImageHeight),
                    kit::rows::regionXOffset<Layer>(region, 0, F::BufferXOffset),
                    kit::rows::regionYOffset<Layer>(region, 0, F::BufferYOffset, &writeSplitImageHeight),
                    kit::rows::fillLevel<Layer>(),
                    kit::rows::overflow<Layer>(),
                    // Output format: one format, stored without a write.
                    kit::rows::outputFormat<Layer>(kit::gray8OutputFormat, 3),
                    kit::rows::bitAlignment<Layer>(kit::bitAlignments, 1),
                    kit::rows::pixelDepth<Layer>(8),
                }),
                kit::rows::cameraSimulator<Layer>(kit::imageSources, kit::onOff),
                // The port's own digital lines, read fresh; the output value is kept
                // and saved like every other.
                std::to_array<Row>({
                    {.name = "FG_DIGIO_INPUT",
                     .description = "Information about the digital input signals at the trigger board.",
                     .getUInt32 = &getDigitalInput},
                    {.name = "FG_DIGIO_OUTPUT",
                     .description = "Select a value to be mapped to the digital outputs at the trigger board.",
                     .accepts = {.max = 3},
                     .start = 0,
                     .field = &C::digitalOutput,
                     .writes = F::StatusOut0,
                     .map = &outputLine0,
                     .setUInt32 = &writeOutputLine1},
                }));

}  // namespace rows

inline constexpr auto parameterRows = kit::cataloguedList<Layer>(rows::written, limits::rules);

static_assert(std::size(parameterRows) == 38);
static_assert(kit::isWellFormedRows<Layer>(parameterRows));
static_assert(kit::storedRowCount(parameterRows) == 17);
static_assert(parameterRows[36].id == 14010 && parameterRows[37].id == 14020);

}  // namespace velm::linescan
