#pragma once

// Sablon's FG_* parameters, one row each in index order (the registry's
// order), and its dependent limits: the link-aggregation family's rows with
// Sablon's region, output format, three lookup tables, Bayer pattern and
// white balance between them. Ids and most texts come from the kit's
// catalogue; the image file's and the overflow's texts are the family's.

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
#include "applets/common/WhiteBalanceRows.h"
#include "applets/family/linkaggregation/LinkRows.h"
#include "applets/family/linkaggregation/LinkTrigger.h"
#include "applets/sablon/SablonEnums.h"
#include "applets/sablon/SablonOperations.h"
#include "applets/sablon/SablonPortCache.h"
#include "framework/AppletDefinition.h"

namespace velm::sablon {

using linkaggregation::revision;

// Red, green and blue tables of 256 entries, 8 bits in and out; each colour
// takes single entries.
inline constexpr kit::LutDescription lutDescription{
    .geometry = {.inBits = 8, .outBits = 8, .channelCount = 3},
    .valueNames = {"FG_LUT_VALUE_RED", "FG_LUT_VALUE_GREEN", "FG_LUT_VALUE_BLUE"},
    .contents = {kit::Family::LutContentRed, kit::Family::LutContentGreen, kit::Family::LutContentBlue},
    .gainMaximum = 256.0,
    .valueForms = kit::LutValueForms::entry,
};
static_assert(kit::isWellFormedLutDescription(lutDescription));

// The white balance takes gains up to 4.
inline constexpr double whiteBalanceGainMaximum = 4.0;

namespace limits {

// Width and x offset in steps of 8.
inline constexpr kit::RegionGeometry region = linkaggregation::limits::region(8);
inline constexpr auto rules = linkaggregation::limits::rules<PortParameterCache>(region);

}  // namespace limits

namespace rows {

using F = kit::Family;
using limits::region;
using Row = kit::Parameter<Layer>;

inline constexpr Row bayerInit{.name = "FG_BAYERINIT",
                               .accepts = {.entries = bayerPatternEntries},
                               .start = 2,
                               .field = &PortParameterCache::bayerInit,
                               .setUInt32 = &setBayerInit};

// The kit's offset rows, set with the Bayer pattern of the new corner.
constexpr Row offsetRow(Row row, Row::SetUInt32 set) {
  row.setUInt32 = set;
  return row;
}

inline constexpr auto written = kit::rowList<Layer>(
    linkaggregation::rows::linkAndStatusRows<Layer>(8),

    // Region of interest; an offset moves the Bayer pattern's corner.
    kit::rows::regionWidth<Layer>(region, 1024, F::BufferXLength),
    kit::rows::regionHeight<Layer>(region, 1024, F::BufferYLength),
    offsetRow(kit::rows::regionXOffset<Layer>(region, 0, F::BufferXOffset), &setXOffset),
    offsetRow(kit::rows::regionYOffset<Layer>(region, 0, F::BufferYOffset), &setYOffset),
    linkaggregation::rows::bufferStatusRows<Layer>(),

    // Output format: one format, stored without a write.
    kit::rows::outputFormat<Layer>(kit::color24OutputFormat, 2), kit::rows::bitAlignment<Layer>(kit::bitAlignments, 1),
    kit::rows::pixelDepth<Layer>(8),

    // The three lookup tables and the processing curve that fills them.
    kit::rows::lutType<Layer>(kit::lutTypes, kit::lutTypeProcessing),
    kit::rows::lutImplementationType<Layer>(kit::lutImplementations), kit::rows::lutInBits<Layer>(lutDescription),
    kit::rows::lutOutBits<Layer>(lutDescription), kit::rows::lutValue<Layer>(lutDescription, 0),
    kit::rows::lutValue<Layer>(lutDescription, 1), kit::rows::lutValue<Layer>(lutDescription, 2),
    kit::rows::lutCustomFile<Layer>(), kit::rows::lutSaveFile<Layer>(), kit::rows::processingOffset<Layer>(),
    kit::rows::processingGain<Layer>(lutDescription), kit::rows::processingGamma<Layer>(),
    kit::rows::processingInvert<Layer>(kit::onOff),

    // Bayer pattern and white balance, green first.
    bayerInit,
    kit::rows::whiteBalanceGain<Layer>("FG_SCALINGFACTOR_GREEN", &PortParameterCache::gainGreen,
                                       F::WhiteGreenCoefficient, whiteBalanceGainMaximum),
    kit::rows::whiteBalanceGain<Layer>("FG_SCALINGFACTOR_RED", &PortParameterCache::gainRed, F::WhiteRedCoefficient,
                                       whiteBalanceGainMaximum),
    kit::rows::whiteBalanceGain<Layer>("FG_SCALINGFACTOR_BLUE", &PortParameterCache::gainBlue, F::WhiteBlueCoefficient,
                                       whiteBalanceGainMaximum),

    linkaggregation::rows::triggerRows<Layer>());

}  // namespace rows

inline constexpr auto parameterRows = kit::catalogued<Layer>(rows::written, limits::rules);
inline constexpr auto parameterTable = kit::registryOf(parameterRows);

static_assert(std::size(parameterRows) == 99);
static_assert(kit::isWellFormedRows<Layer>(parameterRows));
static_assert(kit::isWellFormedParameterTable(parameterTable));
static_assert(parameterTable[42].id == 13030 && parameterTable[43].id == 13000 && parameterTable[44].id == 13010);
static_assert(parameterTable[51].id == 14010 && parameterTable[98].id == 300242);

}  // namespace velm::sablon
