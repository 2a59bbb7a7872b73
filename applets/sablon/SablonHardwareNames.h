/*
 * Sets the order of Sablon's design names for the name list. Each port's switch rows are joined in
 * a fixed order, and they go into the family's designBlocks together with three blocks: image
 * size, buffer status and white balance. The static_asserts fix the total and some sample
 * positions, so adding, removing or reordering a row fails to compile until those numbers are
 * updated.
 */
#pragma once

// The Sablon design parameters: the link-aggregation family's with Sablon's
// own, the three colour tables and both Bayer stages among a port's
// switches and the white balance's gains after the buffer's status; 178 in
// all. Sablon has no registers.

#include <array>
#include <cstdint>
#include <span>

#include "applets/common/DependentLimits.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/HardwareNames.h"
#include "applets/family/linkaggregation/LinkFamilies.h"
#include "applets/family/linkaggregation/LinkNames.h"
#include "applets/sablon/SablonPortCache.h"

namespace velm::sablon {

// Returns the single list built from names::designBlocks below; the first call builds it.
const kit::HardwareNameList<kit::Family>& designNameList();

namespace names {

using F = kit::Family;
using kit::NameForm;
using kit::NameOrder;
namespace family = linkaggregation::names;

// The tables and the Bayer pattern, after the links' settings.
inline constexpr kit::NameRow<F> colourSwitches[] = {
    {.family = F::LutContentRed, .form = NameForm::process, .element = "LookupTable_R_LUTcontent"},
    {.family = F::LutContentGreen, .form = NameForm::process, .element = "LookupTable_G_LUTcontent"},
    {.family = F::LutContentBlue, .form = NameForm::process, .element = "LookupTable_B_LUTcontent"},
    {.family = F::WhiteBayerInit, .form = NameForm::process, .element = "Bayer_White_BayerInit"},
    {.family = F::BayerInit, .form = NameForm::process, .element = "Bayer_Bayer_BayerInit"},
};

// Row order sets position: the links' settings come first, then the colour tables and Bayer
// stages, then the family's trigger switches.
inline constexpr auto portSwitches = kit::joined(std::to_array(family::linkSettings), std::to_array(colourSwitches),
                                                 std::to_array(family::portTriggerSwitches));

inline constexpr kit::NameRow<F> imageSize[] = {family::cameraWidth, family::bufferXLength, family::bufferYLength,
                                                family::bufferXOffset, family::bufferYOffset};
inline constexpr kit::NameRow<F> bufferStatus[] = {family::bufferOverflow, family::bufferFillLevel};
inline constexpr kit::NameRow<F> whiteBalance[] = {
    {.family = F::WhiteGreenCoefficient, .form = NameForm::process, .element = "Bayer_White_GreenCoefficient"},
    {.family = F::WhiteRedCoefficient, .form = NameForm::process, .element = "Bayer_White_RedCoefficient"},
    {.family = F::WhiteBlueCoefficient, .form = NameForm::process, .element = "Bayer_White_BlueCoefficient"},
};

// Each block carries its own order: imageSize and whiteBalance go element by element, bufferStatus
// port by port.
inline constexpr auto designBlocks =
    family::designBlocks(portSwitches, std::array<kit::NameBlock<F>, 3>{{
                                           {.order = NameOrder::elementByElement, .rows = imageSize},
                                           {.order = NameOrder::portByPort, .rows = bufferStatus},
                                           {.order = NameOrder::elementByElement, .rows = whiteBalance},
                                       }});

}  // namespace names

// 178 names over portCount ports; a changed row or block fails here first.
static_assert(kit::nameCount<kit::Family>(std::span(names::designBlocks), portCount) == 178);
static_assert(kit::namePosition<kit::Family>(std::span(names::designBlocks), portCount,
                                             kit::Family::SynchronizeSlaveMode, 1) == 37);
// selectTop comes from the link-aggregation family's families, not from kit::Family, yet it
// resolves in the same list.
static_assert(kit::namePosition<kit::Family>(std::span(names::designBlocks), portCount,
                                             linkaggregation::families::selectTop, 0) == 50);
// Position 177 is the last of 178, so port 1's output event select closes the list.
static_assert(kit::namePosition<kit::Family>(std::span(names::designBlocks), portCount, kit::Family::OutputEventSelect,
                                             1) == 177);
// Port 0 has no slave-mode name, so namePosition gives -1 for it, while port 1's sits at 37.
static_assert(kit::namePosition<kit::Family>(std::span(names::designBlocks), portCount,
                                             kit::Family::SynchronizeSlaveMode, 0) == -1);

}  // namespace velm::sablon
