#pragma once

// Tirsk's FG_* parameters in index order: Sablon's link, trigger system and
// status rows, without the Bayer pattern, white balance and colour tables,
// with one 12-bit gray table; the region goes to both buffers of a port, the
// output format and bit alignment to the design.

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
#include "applets/sablon/SablonLink.h"
#include "applets/sablon/SablonParameters.h"
#include "applets/sablon/SablonTrigger.h"
#include "applets/tirsk/TirskEnums.h"
#include "applets/tirsk/TirskPortCache.h"

namespace velm::tirsk {

using sablon::revision;
using sablon::triggerEntries;
using sablon::triggerSystem;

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

// Sablon's region with width and x offset in steps of 16.
constexpr kit::RegionGeometry tirskRegion() {
  kit::RegionGeometry geometry = sablon::limits::region;
  geometry.horizontalStep = 16;
  return geometry;
}
inline constexpr kit::RegionGeometry region = tirskRegion();

inline constexpr auto rules =
    kit::joined(kit::regionLimitRules<PortParameterCache>(region),
                kit::triggerLimitRules<PortParameterCache, 4>());

}  // namespace limits

// The design selects 1 for 8-bit gray and 0 for 16-bit gray.
constexpr std::uint32_t formatSelect(std::uint32_t format) { return format == 3 ? 1 : 0; }

namespace rows {

using F = kit::Family;
using limits::region;
using Row = kit::Parameter<Layer>;

inline constexpr auto linkRows = sablon::link::rows<Layer>(16);

inline constexpr auto written = kit::rowList<Layer>(
    // Camera link, status and identity.
    kit::rows::timeout<Layer>(1000000),
    kit::rows::appletVersion<Layer>(revision),
    kit::rows::appletRevision<Layer>(revision), kit::rows::appletId<Layer>(),
    kit::rows::hapFile<Layer>("The name of the Hardware-Applet (HAP) file on "
                              "which this Ravenset Advanced is based."),
    kit::rows::dmaStatus<Layer>(), kit::rows::cameraStatus<Layer>(),
    kit::rows::camStatusExtended<Layer>(),
    kit::rows::answeredBySdk<Layer>("FG_TRANSFER_LEN"),
    kit::rows::answeredBySdk<Layer>("FG_NR_OF_PROCESSES"),
    kit::rows::answeredBySdk<Layer>("FG_NR_OF_DMAS"),
    kit::rows::answeredBySdk<Layer>("FG_NR_OF_CAMS"),
    kit::rows::answeredBySdk<Layer>("FG_DMA_PORT"),
    kit::rows::answeredBySdk<Layer>("FG_CAM_PORT"),
    kit::rows::answeredBySdk<Layer>("FG_APC_STOP_TIMEOUT"),
    sablon::link::cameraType<Layer>(), linkRows[0], linkRows[1], linkRows[2],

    // Region of interest, the same to both buffers.
    kit::rows::regionWidth<Layer>(region, 1024, {F::BufferXLength, F::SecondBufferXLength}),
    kit::rows::regionHeight<Layer>(region, 1024, {F::BufferYLength, F::SecondBufferYLength}),
    kit::rows::regionXOffset<Layer>(region, 0, {F::BufferXOffset, F::SecondBufferXOffset}),
    kit::rows::regionYOffset<Layer>(region, 0, {F::BufferYOffset, F::SecondBufferYOffset}),
    kit::rows::fillLevel<Layer>(),
    kit::rows::overflow<Layer>(
        "Signals if the image buffer is in overflow state."),

    // Output format and bit alignment, switched in the design.
    kit::rows::outputFormat<Layer>(outputFormatEntries, 3, F::OutputFormatSelect, &formatSelect),
    kit::rows::bitAlignment<Layer>(sablon::bitAlignmentEntries, 1, F::BitAlignmentValue),
    kit::rows::pixelDepth<Layer>(12),

    // The gray table and the processing curve that fills it.
    kit::rows::lutType<Layer>(sablon::lutTypeEntries, kit::lutTypeProcessing),
    kit::rows::lutImplementationType<Layer>(sablon::lutImplementationEntries),
    kit::rows::lutInBits<Layer>(lutDescription),
    kit::rows::lutOutBits<Layer>(lutDescription),
    kit::rows::lutValue<Layer>(lutDescription, 0),
    kit::rows::lutCustomFile<Layer>(), kit::rows::lutSaveFile<Layer>(),
    kit::rows::processingOffset<Layer>(),
    kit::rows::processingGain<Layer>(lutDescription),
    kit::rows::processingGamma<Layer>(),
    kit::rows::processingInvert<Layer>(sablon::onOffEntries),

    // Trigger system as Sablon's.
    kit::rows::triggerModeGroup<Layer>(triggerSystem, triggerEntries),
    kit::rows::triggerInputGroup<Layer>(triggerSystem, triggerEntries),
    kit::rows::pulseFormGenerator<Layer>(0),
    kit::rows::pulseFormGenerator<Layer>(1),
    kit::rows::pulseFormGenerator<Layer>(2),
    kit::rows::pulseFormGenerator<Layer>(3),
    kit::rows::actionCommandGroup<Layer>(triggerSystem),
    kit::rows::triggerOutSelect<Layer>(triggerSystem, 0, 6),
    kit::rows::triggerOutSelect<Layer>(triggerSystem, 1, 7),
    kit::rows::triggerOutSelect<Layer>(triggerSystem, 2, 5),
    kit::rows::triggerOutSelect<Layer>(triggerSystem, 3, 5),
    kit::rows::triggerOutputStatisticsGroup<Layer>(triggerEntries));

}  // namespace rows

inline constexpr auto parameterRows = kit::catalogued<Layer>(rows::written, limits::rules);
inline constexpr auto parameterTable = kit::registryOf(parameterRows);

// Sablon's registry less the Bayer pattern, three gains and three colour
// tables, with the gray table.
static_assert(std::size(parameterRows) == std::size(sablon::parameterRows) - 7 + 1);
static_assert(std::size(parameterRows) == 93);
static_assert(kit::isWellFormedRows<Layer>(parameterRows));
static_assert(kit::isWellFormedParameterTable(parameterTable));
static_assert(parameterTable[32].id == 300001 && parameterTable[92].id == 300242);

}  // namespace velm::tirsk
