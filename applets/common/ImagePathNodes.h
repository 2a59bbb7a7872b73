#pragma once

// The tree nodes of the image-path families, written once for every applet
// that publishes them: groups of the tree view (ParameterViews.h) that an
// applet places among its own nodes, each under the category it names by
// its index. The nodes take their enumerations and the limits they enforce
// from the applet's rows.

#include <array>
#include <cstdint>

#include "applets/common/DependentLimits.h"
#include "applets/common/ParameterViews.h"

namespace velm::kit::nodes {

// The camera's pixel format.
constexpr std::array<TreeNode, 1> cameraType(std::int32_t category) {
  return {{{.category = category,
            .displayName = "Input Format",
            .name = "FG_GBE_CAMTYPE",
            .access = access::readWriteSdk,
            .level = 1}}};
}

// The limits the offsets' nodes start with, where they are not the rows'
// own. By default the y offset's node starts one line above what the setter
// admits (65533 less the height); the first set of the height publishes the
// setter's bound.
struct RegionOffsetStarts {
  PublishedLimits<UIntRange, std::uint32_t> xOffset = {};
  PublishedLimits<UIntRange, std::uint32_t> yOffset = {0, 65534, 1};
};

// The region of interest.
constexpr std::array<TreeNode, 4> region(std::int32_t category, const RegionOffsetStarts& starts = {}) {
  return {{
      {.category = category,
       .displayName = "Width",
       .name = "FG_WIDTH",
       .access = access::readWrite,
       .level = 2,
       .unit = "pixel"},
      {.category = category,
       .displayName = "Height",
       .name = "FG_HEIGHT",
       .access = access::readWrite,
       .level = 2,
       .unit = "pixel"},
      {.category = category,
       .displayName = "XOffset",
       .name = "FG_XOFFSET",
       .access = access::readWrite,
       .level = 2,
       .unit = "pixel",
       .range = starts.xOffset},
      {.category = category,
       .displayName = "YOffset",
       .name = "FG_YOFFSET",
       .access = access::readWrite,
       .level = 2,
       .unit = "pixel",
       .range = starts.yOffset},
  }};
}

// The output format, its alignment and the processing depth.
constexpr std::array<TreeNode, 3> outputFormat(std::int32_t category) {
  return {{
      {.category = category,
       .displayName = "Output Format",
       .name = "FG_FORMAT",
       .access = access::readWrite,
       .level = 1},
      {.category = category,
       .displayName = "Alignment",
       .name = "FG_BITALIGNMENT",
       .access = access::readWriteSdk,
       .level = 1},
      {.category = category,
       .displayName = "Pixel Depth",
       .name = "FG_PIXELDEPTH",
       .access = access::readOnly,
       .level = 1,
       .unit = "bit",
       .range = {0, 128, 1}},
  }};
}

// The camera simulator: what is set, then the three values read back.
constexpr std::array<TreeNode, 11> cameraSimulator(std::int32_t category) {
  return {{
      {.category = category,
       .displayName = "Image Source",
       .name = "FG_GEN_ENABLE",
       .access = access::readWriteSdk,
       .level = 1},
      {.category = category,
       .displayName = "Image Start",
       .name = "FG_GEN_START",
       .access = access::readWriteSdk,
       .level = 1},
      {.category = category,
       .displayName = "Width",
       .name = "FG_GEN_WIDTH",
       .access = access::readWriteSdk,
       .level = 1,
       .unit = "pixel"},
      {.category = category,
       .displayName = "Height",
       .name = "FG_GEN_HEIGHT",
       .access = access::readWriteSdk,
       .level = 1,
       .unit = "pixel"},
      {.category = category,
       .displayName = "Line Gap",
       .name = "FG_GEN_LINE_GAP",
       .access = access::readWriteSdk,
       .level = 1,
       .unit = "pixel"},
      {.category = category,
       .displayName = "Frequency",
       .name = "FG_GEN_FREQ",
       .access = access::readWriteSdk,
       .level = 2,
       .unit = "MHz",
       .realRange = {3.0, 125.0, 1.0}},
      {.category = category,
       .displayName = "Accuracy",
       .name = "FG_GEN_ACCURACY",
       .access = access::readWriteSdk,
       .level = 2,
       .range = {1, 65535, 1}},
      {.category = category, .displayName = "Roll", .name = "FG_GEN_ROLL", .access = access::readWriteSdk, .level = 1},
      {.category = category,
       .displayName = "Active",
       .name = "FG_GEN_ACTIVE",
       .access = access::readOnly,
       .level = 1,
       .range = {0, 65535, 1}},
      {.category = category,
       .displayName = "Passive",
       .name = "FG_GEN_PASSIVE",
       .access = access::readOnly,
       .level = 1,
       .range = {0, 65535, 1}},
      {.category = category,
       .displayName = "Line Width",
       .name = "FG_GEN_LINE_WIDTH",
       .access = access::readOnly,
       .level = 1,
       .unit = "pixel",
       .range = {0, 65535, 1}},
  }};
}

// The noise filter's switch.
constexpr std::array<TreeNode, 1> median(std::int32_t category) {
  return {{{.category = category,
            .displayName = "Median",
            .name = "FG_MEDIAN",
            .access = access::readWriteSdk,
            .level = 1}}};
}

// The timeout, the applet's identity and the status of the port.
constexpr std::array<TreeNode, 8> identityAndStatus(std::int32_t category) {
  return {{
      {.category = category,
       .displayName = "Timeout",
       .name = "FG_TIMEOUT",
       .access = access::readWriteSdk,
       .level = 1,
       .unit = "seconds"},
      {.category = category,
       .displayName = "Applet version",
       .name = "FG_APPLET_VERSION",
       .access = access::readOnly,
       .level = 1,
       .range = {0, 0, 0}},
      {.category = category,
       .displayName = "Applet revision",
       .name = "FG_APPLET_REVISION",
       .access = access::readOnly,
       .level = 1,
       .range = {0, 0, 0}},
      {.category = category,
       .displayName = "Applet Id",
       .name = "FG_APPLET_ID",
       .access = access::readOnly,
       .level = 1,
       .range = {0, 0, 0}},
      {.category = category,
       .displayName = "HAP file",
       .name = "FG_HAP_FILE",
       .access = access::readOnly,
       .level = 1,
       .filter = "*.hap"},
      {.category = category,
       .displayName = "DMA Status",
       .name = "FG_DMASTATUS",
       .access = access::readOnly,
       .level = 1,
       .range = {0, 0, 0}},
      {.category = category,
       .displayName = "Camera Status",
       .name = "FG_CAMSTATUS",
       .access = access::readOnly,
       .level = 1,
       .range = {0, 1, 1}},
      {.category = category,
       .displayName = "Camera Status Extended",
       .name = "FG_CAMSTATUS_EXTENDED",
       .access = access::readOnly,
       .level = 1,
       .range = {0, 255, 1}},
  }};
}

// The buffer's fill level and overflow.
constexpr std::array<TreeNode, 2> bufferStatus(std::int32_t category) {
  return {{
      {.category = category,
       .displayName = "Buffer fill level",
       .name = "FG_FILLLEVEL",
       .access = access::readOnly,
       .level = 1,
       .range = {0, 0, 0}},
      {.category = category,
       .displayName = "Buffer overflow",
       .name = "FG_OVERFLOW",
       .access = access::readOnly,
       .level = 1,
       .range = {0, 0, 0}},
  }};
}

// The timeout, the applet's identity, the status of the port and of its
// buffer.
constexpr std::array<TreeNode, 10> miscellaneous(std::int32_t category) {
  return joined(identityAndStatus(category), bufferStatus(category));
}

}  // namespace velm::kit::nodes
