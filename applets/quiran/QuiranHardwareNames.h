#pragma once

// The hardware names of Quiran: the 250 design parameters reached through
// velmsdk5 and the kit's 32 camera simulator registers written through
// velm_hw. The design's blocks are Ostrel's without the lookup table, with
// the noise filter's boxes in a block of their own after the image buffer:
// Quiran filters red, green and blue in three boxes a port. An applet of
// Quiran's design with other boxes gives its own box rows (designBlocks).

#include <array>
#include <cstdint>
#include <span>

#include "applets/common/HardwareFamilies.h"
#include "applets/common/HardwareNames.h"
#include "applets/ostrel/OstrelHardwareNames.h"

namespace velm::quiran {

inline constexpr std::int32_t portCount = 4;

namespace names {

using kit::NameForm;
using kit::NameOrder;
using Design = kit::NameRow<kit::Family>;
using Block = kit::NameBlock<kit::Family>;
using F = kit::Family;

inline constexpr std::int32_t triggerProcess = ostrel::names::triggerProcess;

// Ostrel's port group leads with its lookup table, its camera-port block
// ends with its one median box: both are left out.
inline constexpr std::span<const Design> portGroup = std::span(ostrel::names::portGroup).subspan(1);
inline constexpr std::span<const Design> cameraPort = std::span(ostrel::names::cameraPort).first(7);
static_assert(ostrel::names::portGroup[0].family == F::LutContent);
static_assert(ostrel::names::cameraPort[7].family == F::MedianOff && std::size(ostrel::names::cameraPort) == 8);

// Red, green and blue box of each port in turn.
inline constexpr Design rgbMedianBoxes[] = {
    {.family = F::MedianOffRed, .form = NameForm::process, .element = "MedianBoxR_MedianOff_Value"},
    {.family = F::MedianOffGreen, .form = NameForm::process, .element = "MedianBoxG_MedianOff_Value"},
    {.family = F::MedianOffBlue, .form = NameForm::process, .element = "MedianBoxB_MedianOff_Value"},
};

// The resolution order: the port group, the image buffer, the median boxes,
// then Ostrel's trigger blocks as they stand.
consteval std::array<Block, 15> designBlocks(Block medianBoxes) {
  std::array<Block, 15> blocks{};
  blocks[0] = {.order = NameOrder::portByPort, .rows = portGroup};
  blocks[1] = {.order = NameOrder::elementByElement, .rows = cameraPort};
  blocks[2] = medianBoxes;
  for (std::size_t i = 2; i < std::size(ostrel::names::designBlocks); ++i) {
    blocks[i + 1] = ostrel::names::designBlocks[i];
  }
  return blocks;
}

inline constexpr auto quiranBlocks = designBlocks({.order = NameOrder::portByPort, .rows = rgbMedianBoxes});

}  // namespace names

static_assert(std::size(ostrel::names::designBlocks) == 14);
static_assert(kit::nameCount<kit::Family>(names::quiranBlocks, portCount) == 250);
static_assert(kit::namePosition<kit::Family>(names::quiranBlocks, portCount, kit::Family::CamPixelFormat, 0) == 47);
static_assert(kit::namePosition<kit::Family>(names::quiranBlocks, portCount, kit::Family::MedianOffRed, 0) == 75);
static_assert(kit::namePosition<kit::Family>(names::quiranBlocks, portCount, kit::Family::MedianOffBlue, 3) == 86);
static_assert(kit::namePosition<kit::Family>(names::quiranBlocks, portCount, kit::Family::GeneratorMinimumPeriod, 0) ==
              87);
static_assert(kit::namePosition<kit::Family>(names::quiranBlocks, portCount, kit::Family::OutputEventSelect, 3) ==
              249);

// The lists built from the blocks, once per process.
const kit::HardwareNameList<kit::Family>& designNameList();
const kit::HardwareNameList<kit::RegisterFamily>& registerNameList();

}  // namespace velm::quiran
