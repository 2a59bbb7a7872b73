#pragma once

// The lookup table's part of an applet's views, written once for every
// applet with one (LookupTableRows.h): its tree nodes, each group under the
// category the applet names, its configuration keys and start-up defaults. The table's values
// are each applet's own nodes: their shape is its table's.

#include <array>
#include <cstdint>

#include "applets/common/ConfigValues.h"
#include "applets/common/ParameterViews.h"
#include "applets/common/PortNodes.h"

namespace velm::kit {

namespace nodes {

// What the applet's table is: fixed, read-only.
constexpr std::array<TreeNode, 3> lutProperties(std::int32_t category) {
  return {{
      {.category = category,
       .displayName = "LUT Implementation Type",
       .name = "FG_LUT_IMPLEMENTATION_TYPE",
       .access = access::readOnly,
       .level = 1},
      {.category = category,
       .displayName = "LUT In Bits",
       .name = "FG_LUT_IN_BITS",
       .access = access::readOnly,
       .level = 1,
       .unit = "bit",
       .range = {0, 0, 0}},
      {.category = category,
       .displayName = "LUT Out Bits",
       .name = "FG_LUT_OUT_BITS",
       .access = access::readOnly,
       .level = 1,
       .unit = "bit",
       .range = {0, 0, 0}},
  }};
}

constexpr std::array<TreeNode, 1> lutType(std::int32_t category) {
  return {{{.category = category,
            .displayName = "Type",
            .name = "FG_LUT_TYPE",
            .access = access::readWriteSdk,
            .level = 1}}};
}

// The file loaded while the type is custom, and the file each set writes.
constexpr std::array<TreeNode, 2> lutFiles(std::int32_t category) {
  return {{
      {.category = category,
       .displayName = "Load File",
       .name = "FG_LUT_CUSTOM_FILE",
       .access = access::readWriteSdk,
       .level = 1,
       .filter = "*.lut"},
      {.category = category,
       .displayName = "Save File",
       .name = "FG_LUT_SAVE_FILE",
       .access = access::readWriteSdk,
       .level = 1,
       .filter = "*.lut"},
  }};
}

// The processing curve.
constexpr std::array<TreeNode, 4> processing(std::int32_t category) {
  return {{
      {.category = category,
       .displayName = "Offset",
       .name = "FG_PROCESSING_OFFSET",
       .access = access::readWriteSdk,
       .level = 1,
       .increment = 0x1p-52},
      {.category = category,
       .displayName = "Gain",
       .name = "FG_PROCESSING_GAIN",
       .access = access::readWriteSdk,
       .level = 1,
       .increment = 0x1p-52},
      {.category = category,
       .displayName = "Gamma",
       .name = "FG_PROCESSING_GAMMA",
       .access = access::readWriteSdk,
       .level = 1,
       .increment = 0x1p-52},
      {.category = category,
       .displayName = "Invert",
       .name = "FG_PROCESSING_INVERT",
       .access = access::readWriteSdk,
       .level = 1},
  }};
}

}  // namespace nodes

// The type, the custom file's name and the processing values; not the
// table's entries nor its save file. The values reach the hardware through
// the type's set, so only the first pass of a load stores them, by their own
// checks.
inline constexpr ConfigKey lutConfigKeys[] = {
    {.name = "FG_LUT_TYPE"},
    {.name = "FG_LUT_CUSTOM_FILE", .secondPass = false},
    {.name = "FG_PROCESSING_OFFSET", .secondPass = false},
    {.name = "FG_PROCESSING_GAIN", .secondPass = false},
    {.name = "FG_PROCESSING_GAMMA", .secondPass = false},
    {.name = "FG_PROCESSING_INVERT", .secondPass = false},
};

// The type's start applies the table; the processing values reach it
// through the type.
inline constexpr const char* lutDefaults[] = {"FG_LUT_TYPE"};

}  // namespace velm::kit
