/*
 * Lists the names that map each design-parameter family to a design element, as constant rows
 * grouped into blocks. The port switches and seven blocks, each with its name order, go to the
 * link-aggregation family's designBlocks, and designNameList builds its list from the result. The
 * static checks pin the total and several positions, so moving any row or block shifts names they
 * assert.
 */
#pragma once

// The Tirsk design parameters: the link-aggregation family's with Tirsk's
// own, the gray table among a port's switches, the second buffer beside
// each of the first buffer's sides and its fill level beside the first's,
// and the output format's switches; 178 in all.

#include <array>
#include <cstdint>
#include <span>

#include "applets/common/DependentLimits.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/HardwareNames.h"
#include "applets/family/linkaggregation/LinkNames.h"
#include "applets/tirsk/TirskPortCache.h"

namespace velm::tirsk {

// Returns the one list that is built on the first call and shared by every caller.
const kit::HardwareNameList<kit::Family>& designNameList();

namespace names {

using F = kit::Family;
using kit::NameForm;
using kit::NameOrder;
namespace family = linkaggregation::names;

// The gray table, after the links' settings.
inline constexpr kit::NameRow<F> grayTable[] = {
    {.family = F::LutContent, .form = NameForm::process, .element = "LookupTable_LookupTable_LUTcontent"},
};

// Order matters: the gray table sits between the links' settings and the trigger switches, which
// puts LutContent for port 1 at 24 and SynchronizeSlaveMode for port 1 at 29.
inline constexpr auto portSwitches = kit::joined(std::to_array(family::linkSettings), std::to_array(grayTable),
                                                 std::to_array(family::portTriggerSwitches));

// Camera width takes a block of its own and has no second-buffer row.
inline constexpr kit::NameRow<F> cameraWidth[] = {family::cameraWidth};

// Each side of the region goes to buffer A_0, then A_1.
inline constexpr kit::NameRow<F> xLength[] = {
    family::bufferXLength,
    {.family = F::SecondBufferXLength, .form = NameForm::process, .element = "Buffer_0_DRAM_A_1_XLength"}};
// As with the x length, the family's first-buffer row comes first, then the second buffer's own
// element.
inline constexpr kit::NameRow<F> yLength[] = {
    family::bufferYLength,
    {.family = F::SecondBufferYLength, .form = NameForm::process, .element = "Buffer_0_DRAM_A_1_YLength"}};
inline constexpr kit::NameRow<F> xOffset[] = {
    family::bufferXOffset,
    {.family = F::SecondBufferXOffset, .form = NameForm::process, .element = "Buffer_0_DRAM_A_1_XOffset"}};
inline constexpr kit::NameRow<F> yOffset[] = {
    family::bufferYOffset,
    {.family = F::SecondBufferYOffset, .form = NameForm::process, .element = "Buffer_0_DRAM_A_1_YOffset"}};
// Three rows: the overflow and the first fill level from the family, then the second buffer's fill
// level.
inline constexpr kit::NameRow<F> bufferStatus[] = {
    family::bufferOverflow,
    family::bufferFillLevel,
    {.family = F::SecondBufferFillLevel, .form = NameForm::process, .element = "Buffer_0_DRAM_A_1_FillLevel"}};
// Format select and bit alignment form the last block, which is ordered element by element, like
// the camera width.
inline constexpr kit::NameRow<F> outputFormat[] = {
    {.family = F::OutputFormatSelect, .form = NameForm::process, .element = "OutputFormat_FG_FORMAT_SelectSource"},
    {.family = F::BitAlignmentValue, .form = NameForm::process, .element = "OutputFormat_FG_BITALIGNMENT_Value"},
};

// The seven blocks follow the port switches in this order; the second buffer's x length for port 0
// is asserted at 50.
inline constexpr auto designBlocks =
    family::designBlocks(portSwitches, std::array<kit::NameBlock<F>, 7>{{
                                           {.order = NameOrder::elementByElement, .rows = cameraWidth},
                                           {.order = NameOrder::portByPort, .rows = xLength},
                                           {.order = NameOrder::portByPort, .rows = yLength},
                                           {.order = NameOrder::portByPort, .rows = xOffset},
                                           {.order = NameOrder::portByPort, .rows = yOffset},
                                           {.order = NameOrder::portByPort, .rows = bufferStatus},
                                           {.order = NameOrder::elementByElement, .rows = outputFormat},
                                       }});

}  // namespace names

// The count is checked with portCount, the same count the list is built with.
static_assert(kit::nameCount<kit::Family>(std::span(names::designBlocks), portCount) == 178);
static_assert(kit::namePosition<kit::Family>(std::span(names::designBlocks), portCount, kit::Family::LutContent, 1) ==
              24);
static_assert(kit::namePosition<kit::Family>(std::span(names::designBlocks), portCount,
                                             kit::Family::SynchronizeSlaveMode, 1) == 29);
static_assert(kit::namePosition<kit::Family>(std::span(names::designBlocks), portCount,
                                             kit::Family::SecondBufferXLength, 0) == 50);
static_assert(kit::namePosition<kit::Family>(std::span(names::designBlocks), portCount, kit::Family::BitAlignmentValue,
                                             1) == 74);
// OutputEventSelect for port 1 takes position 177, the last of the 178 names.
static_assert(kit::namePosition<kit::Family>(std::span(names::designBlocks), portCount, kit::Family::OutputEventSelect,
                                             1) == 177);

}  // namespace velm::tirsk
