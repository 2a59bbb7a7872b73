#pragma once

// The hardware names of Ostrel: the area-scan family's design parameters
// with Ostrel's own, the lookup table's contents first among a port's
// switches and the noise filter's switch last among its camera port's
// elements; 246 in all. The registers are the family's.

#include <array>
#include <cstdint>

#include "applets/common/DependentLimits.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/HardwareNames.h"
#include "applets/family/areascan/AreaScanNames.h"

namespace velm::ostrel {

using areascan::portCount;

namespace names {

using areascan::names::Design;
using F = kit::Family;

inline constexpr Design lookupTable[] = {
    {.family = F::LutContent, .form = kit::NameForm::process, .element = "LookupTable_LookupTable_LUTcontent"},
};
inline constexpr Design medianBox[] = {
    {.family = F::MedianOff, .form = kit::NameForm::process, .element = "MedianOff_Value"},
};

inline constexpr auto portSwitches =
    kit::joined(std::to_array(lookupTable), std::to_array(areascan::names::triggerSwitches));
inline constexpr auto cameraPort = kit::joined(std::to_array(areascan::names::imageBuffer), std::to_array(medianBox));

// No blocks of Ostrel's own between the camera port and the trigger block.
inline constexpr auto designBlocks =
    areascan::names::designBlocks(portSwitches, cameraPort, std::array<kit::NameBlock<kit::Family>, 0>{});

}  // namespace names

static_assert(kit::nameCount<kit::Family>(names::designBlocks, portCount) == 246);
static_assert(kit::namePosition<kit::Family>(names::designBlocks, portCount, kit::Family::LutContent, 1) == 12);
static_assert(kit::namePosition<kit::Family>(names::designBlocks, portCount, kit::Family::OutputEventSelect, 3) == 245);

// The list built from the blocks, once per process.
const kit::HardwareNameList<kit::Family>& designNameList();

}  // namespace velm::ostrel
