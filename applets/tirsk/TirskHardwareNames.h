#pragma once

// The Tirsk design parameters as name rows, in lookup order: Sablon's port
// switches with one gray table and no Bayer pattern, the link selects and
// camera widths, both buffers of each port, the output format's switches,
// then Sablon's common trigger block.

#include <array>
#include <cstdint>
#include <span>

#include "applets/common/HardwareFamilies.h"
#include "applets/common/HardwareNames.h"
#include "applets/sablon/SablonHardwareNames.h"
#include "applets/tirsk/TirskPortCache.h"

namespace velm::tirsk {

const kit::HardwareNameList<kit::Family>& designNameList();
const kit::HardwareNameList<kit::RegisterFamily>& registerNameList();

namespace names {

using F = kit::Family;
using kit::NameForm;
using kit::NameOrder;
using sablon::names::portImagePath;
using sablon::names::portTriggerSwitches;

inline constexpr kit::NameRow<F> grayTable = {.family = F::LutContent, .form = NameForm::process,
                                              .element = "LookupTable_LookupTable_LUTcontent"};

// Sablon's link names, the gray table, then the port's trigger switches.
inline constexpr kit::NameRow<F> portGroup[] = {
    portImagePath[0], portImagePath[1], portImagePath[2], portImagePath[3], grayTable,
    portTriggerSwitches[0], portTriggerSwitches[1], portTriggerSwitches[2], portTriggerSwitches[3],
    portTriggerSwitches[4], portTriggerSwitches[5], portTriggerSwitches[6], portTriggerSwitches[7],
    portTriggerSwitches[8], portTriggerSwitches[9], portTriggerSwitches[10], portTriggerSwitches[11],
    portTriggerSwitches[12], portTriggerSwitches[13], portTriggerSwitches[14], portTriggerSwitches[15],
};

inline constexpr kit::NameRow<F> cameraWidth[] = {sablon::names::imageSize[0]};

// Each side of the region goes to buffer A_0, then A_1.
inline constexpr kit::NameRow<F> xLength[] = {
    sablon::names::imageSize[1],
    {.family = F::SecondBufferXLength, .form = NameForm::process, .element = "Buffer_0_DRAM_A_1_XLength"}};
inline constexpr kit::NameRow<F> yLength[] = {
    sablon::names::imageSize[2],
    {.family = F::SecondBufferYLength, .form = NameForm::process, .element = "Buffer_0_DRAM_A_1_YLength"}};
inline constexpr kit::NameRow<F> xOffset[] = {
    sablon::names::imageSize[3],
    {.family = F::SecondBufferXOffset, .form = NameForm::process, .element = "Buffer_0_DRAM_A_1_XOffset"}};
inline constexpr kit::NameRow<F> yOffset[] = {
    sablon::names::imageSize[4],
    {.family = F::SecondBufferYOffset, .form = NameForm::process, .element = "Buffer_0_DRAM_A_1_YOffset"}};
inline constexpr kit::NameRow<F> bufferStatus[] = {
    sablon::names::bufferStatus[0], sablon::names::bufferStatus[1],
    {.family = F::SecondBufferFillLevel, .form = NameForm::process, .element = "Buffer_0_DRAM_A_1_FillLevel"}};
inline constexpr kit::NameRow<F> outputFormat[] = {
    {.family = F::OutputFormatSelect, .form = NameForm::process, .element = "OutputFormat_FG_FORMAT_SelectSource"},
    {.family = F::BitAlignmentValue, .form = NameForm::process, .element = "OutputFormat_FG_BITALIGNMENT_Value"},
};

inline constexpr std::array<kit::NameBlock<F>, 9> imagePathBlocks = {{
    {.order = NameOrder::portByPort, .rows = portGroup},
    {.order = NameOrder::portByPort, .rows = sablon::names::linkSelects},
    {.order = NameOrder::elementByElement, .rows = cameraWidth},
    {.order = NameOrder::portByPort, .rows = xLength},
    {.order = NameOrder::portByPort, .rows = yLength},
    {.order = NameOrder::portByPort, .rows = xOffset},
    {.order = NameOrder::portByPort, .rows = yOffset},
    {.order = NameOrder::portByPort, .rows = bufferStatus},
    {.order = NameOrder::elementByElement, .rows = outputFormat},
}};

inline constexpr auto designBlocks = kit::joined(imagePathBlocks, sablon::names::triggerBlocks);

}  // namespace names

static_assert(kit::nameCount<kit::Family>(std::span(names::designBlocks), portCount) == 178);
static_assert(kit::namePosition<kit::Family>(std::span(names::designBlocks), portCount, kit::Family::LutContent, 1) ==
              24);
static_assert(kit::namePosition<kit::Family>(std::span(names::designBlocks), portCount,
                                             kit::Family::SynchronizeSlaveMode, 1) == 29);
static_assert(kit::namePosition<kit::Family>(std::span(names::designBlocks), portCount,
                                             kit::Family::SecondBufferXLength, 0) == 50);
static_assert(kit::namePosition<kit::Family>(std::span(names::designBlocks), portCount,
                                             kit::Family::BitAlignmentValue, 1) == 74);
static_assert(kit::namePosition<kit::Family>(std::span(names::designBlocks), portCount,
                                             kit::Family::OutputEventSelect, 1) == 177);

}  // namespace velm::tirsk
