#pragma once

// Ostrel's FG_* parameters, one row each in index order (the registry's
// order): what a set accepts, the value each port starts with, where it is
// kept, what a set writes and what answers a get. Ids and description texts
// come from the kit's catalogue; the seven parameters that velmsdk5 answers
// and the camera simulator's have no text.

#include <array>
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
#include "applets/ostrel/OstrelEnums.h"
#include "applets/ostrel/OstrelLimits.h"
#include "applets/ostrel/OstrelPortCache.h"
#include "applets/ostrel/OstrelTriggerSources.h"
#include "framework/AppletDefinition.h"

namespace velm::ostrel {

using kit::fgId;

inline constexpr FrameworkRevision revision = FrameworkRevision::later;

// One gray table of 256 entries, 8 bits in and out; FG_LUT_VALUE takes an
// entry or a range.
inline constexpr kit::LutDescription lutDescription{
    .geometry = kit::grayLut8,
    .valueNames = {"FG_LUT_VALUE"},
    .contents = {kit::Family::LutContent},
    .gainMaximum = 256.0,
    .valueForms = kit::LutValueForms::entryAndRange,
};
static_assert(kit::isWellFormedLutDescription(lutDescription));

inline constexpr kit::rows::TriggerEntries triggerEntries = kit::rows::triggerEntries(pulseGeneratorEntries);

namespace rows {

using F = kit::Family;
using limits::region;

// Indices 0 to 35 of the area applets built on Ostrel's layer: identity,
// camera link, region of interest, output format and camera simulator; an
// applet gives its output format.
template <typename L>
consteval auto imagePathRows(kit::EnumTable outputFormats,
                             std::uint32_t formatStart) {
  return kit::rowList<L>(
      // Camera link, status and identity.
      kit::rows::timeout<L>(1000000), kit::rows::appletVersion<L>(revision),
      kit::rows::appletRevision<L>(revision), kit::rows::appletId<L>(),
      kit::rows::hapFile<L>(), kit::rows::dmaStatus<L>(),
      kit::rows::cameraStatus<L>(), kit::rows::camStatusExtended<L>(),
      kit::rows::answeredBySdk<L>("FG_TRANSFER_LEN"),
      kit::rows::answeredBySdk<L>("FG_NR_OF_PROCESSES"),
      kit::rows::answeredBySdk<L>("FG_NR_OF_DMAS"),
      kit::rows::answeredBySdk<L>("FG_NR_OF_CAMS"),
      kit::rows::answeredBySdk<L>("FG_DMA_PORT"),
      kit::rows::answeredBySdk<L>("FG_CAM_PORT"),
      kit::rows::answeredBySdk<L>("FG_APC_STOP_TIMEOUT"),
      kit::rows::cameraType<L>(cameraFormatEntries, 0),

      // Region of interest; the bounds of each side also follow the other side.
      kit::rows::regionWidth<L>(region, 1024, F::BufferXLength),
      kit::rows::regionHeight<L>(region, 1024, F::BufferYLength),
      kit::rows::regionXOffset<L>(region, 0, F::BufferXOffset),
      kit::rows::regionYOffset<L>(region, 0, F::BufferYOffset),
      kit::rows::fillLevel<L>(), kit::rows::overflow<L>(),

      // Output format: one format, stored without a write.
      kit::rows::outputFormat<L>(outputFormats, formatStart),
      kit::rows::bitAlignment<L>(bitAlignmentEntries, 1),
      kit::rows::pixelDepth<L>(8),

      // Camera simulator.
      kit::rows::simulatorEnable<L>(imageSourceEntries),
      kit::rows::simulatorStart<L>(onOffEntries),
      kit::rows::simulatorWidth<L>(), kit::rows::simulatorHeight<L>(),
      kit::rows::simulatorLineGap<L>(), kit::rows::simulatorFrequency<L>(),
      kit::rows::simulatorAccuracy<L>(), kit::rows::simulatorRoll<L>(),
      kit::rows::simulatorActive<L>(), kit::rows::simulatorPassive<L>(),
      kit::rows::simulatorLineWidth<L>());
}

// The trigger system's rows, the last of the area applets built on
// Ostrel's layer.
template <typename L> consteval auto triggerSystemRows() {
  return kit::rowList<L>(
      // Trigger mode and state (port 0 has no synchronized mode), trigger
      // input.
      kit::rows::triggerModeGroup<L>(triggerSystem, triggerEntries),
      kit::rows::triggerInputGroup<L>(triggerSystem, triggerEntries),

      // Pulse form generators.
      kit::rows::pulseFormGenerator<L>(0), kit::rows::pulseFormGenerator<L>(1),

      // Trigger outputs; the board's digital output drives output 1 of ports 1
      // and 3 whatever the port.
      kit::rows::actionCommandGroup<L>(triggerSystem),
      kit::rows::triggerOutSelect<L>(triggerSystem, 0, 6),
      kit::rows::triggerOutSelect<L>(triggerSystem, 1, 7),
      kit::rows::triggerOutputStatisticsGroup<L>(triggerEntries),
      kit::rows::digitalOutput<L>(triggerSystem, 3));
}

inline constexpr auto written = kit::rowList<Layer>(
    imagePathRows<Layer>(outputFormatEntries, 3),

    // Noise filter, lookup table and processing curve. The processing values
    // and the custom file take effect through the LUT type in force; every
    // set of the type applies it again, also an unchanged one.
    kit::rows::median<Layer>(onOffEntries, F::MedianOff),
    kit::rows::lutType<Layer>(lutTypeEntries, kit::lutTypeProcessing),
    kit::rows::lutImplementationType<Layer>(lutImplementationEntries),
    kit::rows::lutInBits<Layer>(lutDescription),
    kit::rows::lutOutBits<Layer>(lutDescription),
    kit::rows::lutValue<Layer>(lutDescription, 0),
    kit::rows::lutCustomFile<Layer>(), kit::rows::lutSaveFile<Layer>(),
    kit::rows::processingOffset<Layer>(),
    kit::rows::processingGain<Layer>(lutDescription),
    kit::rows::processingGamma<Layer>(),
    kit::rows::processingInvert<Layer>(onOffEntries),
    triggerSystemRows<Layer>());

} // namespace rows

inline constexpr auto parameterRows =
    kit::catalogued<Layer>(rows::written, limits::rules);
inline constexpr auto parameterTable = kit::registryOf(parameterRows);

static_assert(std::size(parameterRows) == 93);
static_assert(kit::isWellFormedRows<Layer>(parameterRows));
static_assert(kit::isWellFormedParameterTable(parameterTable));
static_assert(kit::everyFormatHasAPixelSize(cameraFormatEntries,
                                            kit::monoPixelSizes));

} // namespace velm::ostrel
