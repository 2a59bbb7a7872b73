#pragma once

// The median layer of the four-port area-scan family: no lookup table, a
// noise filter of one box a port or of one box a colour. The current value
// of every writable FG_* parameter of one camera port (the kit's image-path
// and trigger values and the filter's switch), the kit's layer over these
// records, and what every applet of the layer builds its tables from: its
// rows as written, its design-name blocks, its tree and its configuration
// keys and start-up defaults (both the family's lists with the filter's
// switch right before the trigger mode and state). Quiran and Rostev are
// this layer with their own data (MedianApplet.h).

#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "applets/common/AppletLayer.h"
#include "applets/common/DependentLimits.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/HardwareNames.h"
#include "applets/common/ImagePathCache.h"
#include "applets/common/ImagePathEnums.h"
#include "applets/common/ImagePathNodes.h"
#include "applets/common/ImagePathRows.h"
#include "applets/common/ParameterRows.h"
#include "applets/common/TreeBuilder.h"
#include "applets/common/TriggerSystem.h"
#include "applets/family/areascan/AreaScanNames.h"
#include "applets/family/areascan/AreaScanRows.h"
#include "applets/family/areascan/AreaScanTree.h"
#include "applets/family/areascan/AreaScanValues.h"

namespace velm::areascan::median {

struct PortParameterCache : kit::ImagePathCache, kit::TriggerCache {
  // On or off for every box of the filter together.
  std::uint32_t median;
};

using Layer = kit::Layer<PortParameterCache>;

// An applet's rows as written, in index order: the family's image path, the
// noise filter (its off flag to each of the applet's boxes in turn), the
// trigger system.
consteval auto writtenRows(const ImagePath& path, kit::WriteTargets boxes) {
  return kit::rowList<Layer>(rows::imagePathRows<Layer>(path), kit::rows::median<Layer>(kit::onOff, boxes),
                             rows::triggerSystemRows<Layer>());
}

// The resolution order of an applet's design parameters: the family's, with
// the filter's boxes in a block of their own after the image buffer.
constexpr auto designBlocks(const kit::NameBlock<kit::Family>& medianBoxes) {
  return names::designBlocks(names::triggerSwitches, names::imageBuffer, std::array{medianBoxes});
}

namespace tree {

using enum areascan::tree::AreaCategories::Index;

// The layer's own categories, after the family's.
enum Category : std::int32_t {
  noiseFilter = areascan::tree::ownCategoriesFrom,
  outputFormat,
  cameraSimulator,
  miscellaneous,
  categoryCount
};

inline constexpr kit::TreeCategoryRow ownCategories[] = {
    {.name = "Noise Filter"},
    {.name = "Output Format"},
    {.name = "Camera Simulator"},
    {.name = "Miscellaneous"},
};

inline constexpr auto categories = kit::joined(areascan::tree::categories, std::to_array(ownCategories));

inline constexpr auto nodes =
    kit::joined(kit::nodes::cameraType(camera), kit::nodes::region(roi), areascan::tree::triggerNodes,
                kit::nodes::median(noiseFilter), kit::nodes::outputFormat(outputFormat),
                kit::nodes::cameraSimulator(cameraSimulator), kit::nodes::miscellaneous(miscellaneous));

static_assert(std::size(categories) == categoryCount && categoryCount == 19);

}  // namespace tree

namespace values {

using namespace areascan::values;

inline constexpr auto keys = kit::joined(std::to_array(imagePathKeys), std::to_array(medianKey), triggerKeys);
inline constexpr auto defaults =
    kit::joined(std::to_array(imagePathDefaults), std::to_array(medianDefault), triggerDefaults);

static_assert(std::size(keys) == 44 && std::size(defaults) == 44);
static_assert(std::string_view(keys[16].name) == "FG_MEDIAN" &&
              std::string_view(keys[17].name) == "FG_AREATRIGGERMODE");

}  // namespace values

}  // namespace velm::areascan::median
