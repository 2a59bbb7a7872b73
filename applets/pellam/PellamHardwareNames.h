#pragma once

// The hardware names of Pellam: Ostrel's design parameters without the
// lookup table's contents and the noise filter's switch, with the Bayer
// filter's and the white balance's after the image buffers, then Ostrel's
// 32 camera simulator registers. Ostrel's blocks give the order; Pellam adds
// only its own rows.

#include <array>
#include <cstddef>
#include <cstdint>

#include "applets/common/HardwareFamilies.h"
#include "applets/common/HardwareNames.h"
#include "applets/ostrel/OstrelHardwareNames.h"

namespace velm::pellam {

inline constexpr std::int32_t portCount = 4;

namespace names {

using kit::NameForm;
using kit::NameOrder;
using Design = kit::NameRow<kit::Family>;
using F = kit::Family;

inline constexpr auto portGroup = kit::withoutFamily(ostrel::names::portGroup, F::LutContent);
inline constexpr auto cameraPort = kit::withoutFamily(ostrel::names::cameraPort, F::MedianOff);

inline constexpr Design bayerInit[] = {
    {.family = F::BayerInit, .form = NameForm::process, .element = "Bayerfilter_BayerInit"},
    {.family = F::WhiteBayerInit, .form = NameForm::process, .element = "White_BayerInit"},
};

inline constexpr Design gains[] = {
    {.family = F::WhiteBlueCoefficient, .form = NameForm::process, .element = "White_BlueCoefficient"},
    {.family = F::WhiteGreenCoefficient, .form = NameForm::process, .element = "White_GreenCoefficient"},
    {.family = F::WhiteRedCoefficient, .form = NameForm::process, .element = "White_RedCoefficient"},
};

// Pellam's own four blocks, then Ostrel's from its third on.
inline constexpr std::size_t sharedFrom = 2;
inline constexpr std::size_t blockCount = 4 + std::size(ostrel::names::designBlocks) - sharedFrom;

consteval std::array<kit::NameBlock<kit::Family>, blockCount> blocks() {
  std::array<kit::NameBlock<kit::Family>, blockCount> all{{
      {.order = NameOrder::portByPort, .rows = portGroup},
      {.order = NameOrder::elementByElement, .rows = cameraPort},
      {.order = NameOrder::portByPort, .rows = bayerInit},
      {.order = NameOrder::elementByElement, .rows = gains},
  }};
  for (std::size_t i = sharedFrom; i < std::size(ostrel::names::designBlocks); ++i) {
    all[4 + i - sharedFrom] = ostrel::names::designBlocks[i];
  }
  return all;
}

inline constexpr auto designBlocks = blocks();

}  // namespace names

static_assert(kit::nameCount<kit::Family>(names::designBlocks, portCount) == 258);
static_assert(kit::namePosition<kit::Family>(names::designBlocks, portCount, kit::Family::BayerInit, 0) == 75);
static_assert(kit::namePosition<kit::Family>(names::designBlocks, portCount, kit::Family::WhiteBayerInit, 0) == 76);
static_assert(kit::namePosition<kit::Family>(names::designBlocks, portCount, kit::Family::WhiteRedCoefficient, 3) ==
              94);
static_assert(kit::namePosition<kit::Family>(names::designBlocks, portCount, kit::Family::OutputEventSelect, 3) ==
              257);

// The lists built from the blocks, once per process.
const kit::HardwareNameList<kit::Family>& designNameList();
const kit::HardwareNameList<kit::RegisterFamily>& registerNameList();

}  // namespace velm::pellam
