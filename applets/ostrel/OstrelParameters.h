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
#include "applets/family/areascan/AreaScanLimits.h"
#include "applets/family/areascan/AreaScanRows.h"
#include "applets/ostrel/OstrelEnums.h"
#include "applets/ostrel/OstrelPortCache.h"
#include "framework/AppletDefinition.h"

namespace velm::ostrel {

using kit::fgId;

using areascan::revision;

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

namespace rows {

using F = kit::Family;

// The family's image path for the gray sensor, 8-bit gray output.
inline constexpr areascan::ImagePath imagePath{.cameraFormats = cameraFormatEntries,
                                               .region = areascan::limits::region,
                                               .outputFormats = outputFormatEntries,
                                               .formatStart = 3,
                                               .pixelDepth = 8};

inline constexpr auto written = kit::rowList<Layer>(
    areascan::rows::imagePathRows<Layer>(imagePath),

    // Noise filter, lookup table and processing curve. The processing values
    // and the custom file take effect through the LUT type in force; every
    // set of the type applies it again, also an unchanged one.
    kit::rows::median<Layer>(onOffEntries, F::MedianOff),
    kit::rows::lutType<Layer>(lutTypeEntries, kit::lutTypeProcessing),
    kit::rows::lutImplementationType<Layer>(lutImplementationEntries), kit::rows::lutInBits<Layer>(lutDescription),
    kit::rows::lutOutBits<Layer>(lutDescription), kit::rows::lutValue<Layer>(lutDescription, 0),
    kit::rows::lutCustomFile<Layer>(), kit::rows::lutSaveFile<Layer>(), kit::rows::processingOffset<Layer>(),
    kit::rows::processingGain<Layer>(lutDescription), kit::rows::processingGamma<Layer>(),
    kit::rows::processingInvert<Layer>(onOffEntries), areascan::rows::triggerSystemRows<Layer>());

}  // namespace rows

namespace limits {

// The family's rules over Ostrel's record, for the gray sensor.
inline constexpr auto rules = areascan::limits::rules<PortParameterCache>(areascan::limits::region);
static_assert(std::size(rules) == 14);

}  // namespace limits

inline constexpr auto parameterRows = kit::catalogued<Layer>(rows::written, limits::rules);
inline constexpr auto parameterTable = kit::registryOf(parameterRows);

static_assert(std::size(parameterRows) == 93);
static_assert(kit::isWellFormedRows<Layer>(parameterRows));
static_assert(kit::isWellFormedParameterTable(parameterTable));
static_assert(kit::everyFormatHasAPixelSize(cameraFormatEntries, kit::monoPixelSizes));

}  // namespace velm::ostrel
