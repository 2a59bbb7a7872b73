#pragma once

// The hardware names of Pellam: the area-scan family's design parameters
// with the Bayer filter's and the white balance's after the image buffer;
// 258 in all. The registers are the family's.

#include <array>
#include <cstdint>

#include "applets/common/HardwareFamilies.h"
#include "applets/common/HardwareNames.h"
#include "applets/family/areascan/AreaScanNames.h"

namespace velm::pellam {

using areascan::portCount;

namespace names {

using kit::NameForm;
using kit::NameOrder;
using Design = kit::NameRow<kit::Family>;
using F = kit::Family;

inline constexpr Design bayerInit[] = {
    {.family = F::BayerInit, .form = NameForm::process, .element = "Bayerfilter_BayerInit"},
    {.family = F::WhiteBayerInit, .form = NameForm::process, .element = "White_BayerInit"},
};

inline constexpr Design gains[] = {
    {.family = F::WhiteBlueCoefficient, .form = NameForm::process, .element = "White_BlueCoefficient"},
    {.family = F::WhiteGreenCoefficient, .form = NameForm::process, .element = "White_GreenCoefficient"},
    {.family = F::WhiteRedCoefficient, .form = NameForm::process, .element = "White_RedCoefficient"},
};

// The filter's pattern port by port, then the gains element by element.
inline constexpr auto designBlocks =
    areascan::names::designBlocks(areascan::names::triggerSwitches, areascan::names::imageBuffer,
                                  std::array<kit::NameBlock<kit::Family>, 2>{{
                                      {.order = NameOrder::portByPort, .rows = bayerInit},
                                      {.order = NameOrder::elementByElement, .rows = gains},
                                  }});

}  // namespace names

static_assert(kit::nameCount<kit::Family>(names::designBlocks, portCount) == 258);
static_assert(kit::namePosition<kit::Family>(names::designBlocks, portCount, kit::Family::BayerInit, 0) == 75);
static_assert(kit::namePosition<kit::Family>(names::designBlocks, portCount, kit::Family::WhiteBayerInit, 0) == 76);
static_assert(kit::namePosition<kit::Family>(names::designBlocks, portCount, kit::Family::WhiteRedCoefficient, 3) ==
              94);
static_assert(kit::namePosition<kit::Family>(names::designBlocks, portCount, kit::Family::OutputEventSelect, 3) == 257);

// The list built from the blocks, once per process.
const kit::HardwareNameList<kit::Family>& designNameList();

}  // namespace velm::pellam
