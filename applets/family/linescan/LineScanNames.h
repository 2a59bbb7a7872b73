#pragma once

// The hardware names of the line-scan layer: the 48 design parameters of
// processes 0 to 3, reached through velmsdk5, as rows that give the kit's
// families their element texts, in blocks that give the resolution order;
// then the kit's 32 camera simulator registers. Umbrel, Varnot and Wendal
// resolve the same names in the same order.

#include <cstdint>

#include "applets/common/HardwareFamilies.h"
#include "applets/common/HardwareNames.h"
#include "applets/family/linescan/LineScanPortCache.h"

namespace velm::linescan {

namespace names {

using kit::NameForm;
using kit::NameOrder;
using Design = kit::NameRow<kit::Family>;
using F = kit::Family;

inline constexpr Design formatAndWidth[] = {
    {.family = F::CamPixelFormat, .form = NameForm::process, .element = "Cam_PixelFormat"},
    {.family = F::BufferXLength, .form = NameForm::process, .element = "Buffer_XLength"},
};

// The buffer's lines and the split's image height go together.
inline constexpr Design lines[] = {
    {.family = F::BufferYLength, .form = NameForm::process, .element = "Buffer_YLength"},
    {.family = F::SplitImageHeight, .form = NameForm::process, .element = "Split_ImageHeight"},
};

inline constexpr Design offsetsAndStatus[] = {
    {.family = F::BufferXOffset, .form = NameForm::process, .element = "Buffer_XOffset"},
    {.family = F::BufferYOffset, .form = NameForm::process, .element = "Buffer_YOffset"},
    {.family = F::BufferFillLevel, .form = NameForm::process, .element = "Buffer_FillLevel"},
    {.family = F::BufferOverflow, .form = NameForm::process, .element = "Buffer_Overflow"},
};

inline constexpr Design inputLines[] = {
    {.family = F::StatusIn0, .form = NameForm::process, .element = "StatusIn0_Status"},
    {.family = F::StatusIn1, .form = NameForm::process, .element = "StatusIn1_Status"},
};

inline constexpr Design outputLines[] = {
    {.family = F::StatusOut0, .form = NameForm::process, .element = "StatusOut0_Mode"},
    {.family = F::StatusOut1, .form = NameForm::process, .element = "StatusOut1_Mode"},
};

// The resolution order of the design parameters. No trigger block: the
// trigger process is never formed.
inline constexpr kit::NameBlock<kit::Family> designBlocks[] = {
    {.order = NameOrder::elementByElement, .rows = formatAndWidth},
    {.order = NameOrder::portByPort, .rows = lines},
    {.order = NameOrder::elementByElement, .rows = offsetsAndStatus},
    {.order = NameOrder::portByPort, .rows = inputLines},
    {.order = NameOrder::portByPort, .rows = outputLines},
};
inline constexpr std::int32_t noTriggerProcess = -1;

}  // namespace names

static_assert(kit::nameCount<kit::Family>(names::designBlocks, portCount) == 48);
static_assert(kit::nameCount<kit::RegisterFamily>(kit::cameraSimulatorRegisters, portCount) == 32);
static_assert(kit::namePosition<kit::Family>(names::designBlocks, portCount, kit::Family::SplitImageHeight, 0) == 9);
static_assert(kit::namePosition<kit::Family>(names::designBlocks, portCount, kit::Family::StatusOut1, 3) == 47);

// The lists built from the blocks, once per process.
const kit::HardwareNameList<kit::Family>& designNameList();
const kit::HardwareNameList<kit::RegisterFamily>& registerNameList();

}  // namespace velm::linescan
