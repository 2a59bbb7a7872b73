#pragma once

// The first categories of an area applet's tree: camera, region and the
// trigger system's, with one category per pulse form generator. Every area
// applet with a trigger system starts its tree with them, at these indices;
// its own categories follow from `count`.

#include <array>
#include <cstddef>
#include <cstdint>

#include "applets/common/TreeBuilder.h"

namespace velm::kit {

inline constexpr const char* pulseFormGeneratorCategoryNames[] = {
    "Pulse Form Generator 0",
    "Pulse Form Generator 1",
    "Pulse Form Generator 2",
    "Pulse Form Generator 3",
};

template <std::int32_t Generators>
struct AreaCategories {
  static_assert(Generators >= 2 && Generators <= std::size(pulseFormGeneratorCategoryNames));

  enum Index : std::int32_t {
    camera,
    roi,
    trigger,
    triggerInput,
    triggerInputExternal,
    softwareTrigger,
    triggerInputStatistics,
    sequencer,
    queue,
    pulseFormGenerator0,
    pulseFormGenerator1,
    cameraActionCommand = pulseFormGenerator0 + Generators,
    digitalOutput,
    digitalOutputStatistics,
    outputEvent,
    count
  };

  static constexpr std::array<TreeCategoryRow, count> makeRows() {
    std::array<TreeCategoryRow, count> rows{{
        {.name = "Camera"},
        {.name = "ROI"},
        {.name = "Trigger"},
        {.name = "Trigger Input", .parent = trigger},
        {.name = "External", .parent = triggerInput},
        {.name = "Software Trigger", .parent = triggerInput},
        {.name = "Statistics", .parent = triggerInput},
        {.name = "Sequencer", .parent = trigger},
        {.name = "Queue", .parent = trigger},
    }};
    for (std::int32_t g = 0; g < Generators; ++g) {
      rows[static_cast<std::size_t>(pulseFormGenerator0 + g)] = {.name = pulseFormGeneratorCategoryNames[g],
                                                                 .parent = trigger};
    }
    rows[cameraActionCommand] = {.name = "Camera Action Command", .parent = trigger};
    rows[digitalOutput] = {.name = "Digital Output", .parent = trigger};
    rows[digitalOutputStatistics] = {.name = "Statistics", .parent = digitalOutput};
    rows[outputEvent] = {.name = "Output Event", .parent = trigger};
    return rows;
  }

  static constexpr std::array<TreeCategoryRow, count> rows = makeRows();
};

}  // namespace velm::kit
