#pragma once

// Tirsk's FG_* parameters in index order: the link-aggregation family's
// link, status and trigger system rows with one 12-bit gray table between
// them; the region goes to both buffers of a port, the output format and bit
// alignment to the design.

#include <cstdint>
#include <iterator>

#include "applets/common/FgCatalogue.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/ImagePath.h"
#include "applets/common/ImagePathRows.h"
#include "applets/common/LookupTable.h"
#include "applets/common/LookupTableRows.h"
#include "applets/common/ParameterRows.h"
#include "applets/common/TriggerRows.h"
#include "applets/family/linkaggregation/LinkRows.h"
#include "applets/family/linkaggregation/LinkTrigger.h"
#include "applets/tirsk/TirskEnums.h"
#include "applets/tirsk/TirskPortCache.h"

namespace velm::tirsk {

using linkaggregation::revision;

// One gray table of 4096 entries, 12 bits in and out, single entries only.
inline constexpr kit::LutDescription lutDescription{
    .geometry = {.inBits = 12, .outBits = 12, .channelCount = 1},
    .valueNames = {"FG_LUT_VALUE"},
    .contents = {kit::Family::LutContent},
    .gainMaximum = 4096.0,
    .valueForms = kit::LutValueForms::entry,
};
static_assert(kit::isWellFormedLutDescription(lutDescription));

namespace limits {

// Width and x offset in steps of 16.
inline constexpr kit::RegionGeometry region = linkaggregation::limits::region(16);
inline constexpr auto rules = linkaggregation::limits::rules<PortParameterCache>(region);

}  // namespace limits

// The design selects 1 for 8-bit gray and 0 for 16-bit gray.
constexpr std::uint32_t formatSelect(std::uint32_t format) { return format == 3 ? 1 : 0; }

namespace rows {

using F = kit::Family;
using limits::region;

inline constexpr auto written = kit::rowList<Layer>(
    // The family's camera link, status and identity, the camera width in
    // steps of 16.
    linkaggregation::rows::linkAndStatusRows<Layer>(16),

    // Region of interest, the same to both buffers.
    kit::rows::regionWidth<Layer>(region, 1024, {F::BufferXLength, F::SecondBufferXLength}),
    kit::rows::regionHeight<Layer>(region, 1024, {F::BufferYLength, F::SecondBufferYLength}),
    kit::rows::regionXOffset<Layer>(region, 0, {F::BufferXOffset, F::SecondBufferXOffset}),
    kit::rows::regionYOffset<Layer>(region, 0, {F::BufferYOffset, F::SecondBufferYOffset}),
    linkaggregation::rows::bufferStatusRows<Layer>(),

    // Output format and bit alignment, switched in the design.
    kit::rows::outputFormat<Layer>(outputFormatEntries, 3, F::OutputFormatSelect, &formatSelect),
    kit::rows::bitAlignment<Layer>(kit::bitAlignments, 1, F::BitAlignmentValue), kit::rows::pixelDepth<Layer>(12),

    // The gray table and the processing curve that fills it.
    kit::rows::lutType<Layer>(kit::lutTypes, kit::lutTypeProcessing),
    kit::rows::lutImplementationType<Layer>(kit::lutImplementations), kit::rows::lutInBits<Layer>(lutDescription),
    kit::rows::lutOutBits<Layer>(lutDescription), kit::rows::lutValue<Layer>(lutDescription, 0),
    kit::rows::lutCustomFile<Layer>(), kit::rows::lutSaveFile<Layer>(), kit::rows::processingOffset<Layer>(),
    kit::rows::processingGain<Layer>(lutDescription), kit::rows::processingGamma<Layer>(),
    kit::rows::processingInvert<Layer>(kit::onOff),

    // The family's trigger system.
    linkaggregation::rows::triggerRows<Layer>());

}  // namespace rows

inline constexpr auto parameterRows = kit::catalogued<Layer>(rows::written, limits::rules);
inline constexpr auto parameterTable = kit::registryOf(parameterRows);

static_assert(std::size(parameterRows) == 93);
static_assert(kit::isWellFormedRows<Layer>(parameterRows));
static_assert(kit::isWellFormedParameterTable(parameterTable));
static_assert(parameterTable[32].id == 300001 && parameterTable[92].id == 300242);

}  // namespace velm::tirsk
