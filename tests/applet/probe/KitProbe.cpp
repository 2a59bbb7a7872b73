// A two-port applet on the kit's applet template and the earlier framework
// revision, for the tests: a few image-path rows with a 4096 x 4096 region
// in steps of 8 (width from 16), no registers and no trigger system. Its
// tests show that two ports, the earlier revision and another applet's
// constants go through the same code as Ostrel.

#include <cstdint>
#include <iterator>
#include <span>
#include <string>

#include "applets/common/AppletObject.h"
#include "applets/common/ConfigValues.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/HardwareNames.h"
#include "applets/common/ImagePath.h"
#include "applets/common/ImagePathRows.h"
#include "applets/common/ParameterRows.h"
#include "applets/common/ParameterViews.h"
#include "framework/AppletDefinition.h"
#include "tests/applet/probe/TwoPortProbe.h"

namespace velm {

namespace kitprobe {

// Two ports. nameCount below multiplies each per-port name row by this count.
constexpr std::int32_t portCount = 2;
// Passed to the appletVersion and appletRevision rows, so both report the earlier framework
// revision.
constexpr FrameworkRevision revision = FrameworkRevision::earlier;
// The trigger block of the two-port designs is process 2.
constexpr std::int32_t triggerProcess = 2;

// Seven 32-bit values in the same order as the seven config keys and default names further down:
// timeout, the four region values, format and alignment. regionLimitRules is instantiated on this
// type.
struct Cache {
  std::uint32_t timeout;
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t xOffset;
  std::uint32_t yOffset;
  std::uint32_t format;
  std::uint32_t bitAlignment;
};

using Layer = kit::Layer<Cache>;
using F = kit::Family;
using kit::NameForm;

// The four region rows in written are paired with these buffer families. All four use
// NameForm::process and are listed element by element.
constexpr kit::NameRow<kit::Family> buffers[] = {
    {.family = F::BufferXLength, .form = NameForm::process, .element = "Buffer_0_DRAM_A_0_XLength"},
    {.family = F::BufferYLength, .form = NameForm::process, .element = "Buffer_0_DRAM_A_0_YLength"},
    {.family = F::BufferXOffset, .form = NameForm::process, .element = "Buffer_0_DRAM_A_0_XOffset"},
    {.family = F::BufferYOffset, .form = NameForm::process, .element = "Buffer_0_DRAM_A_0_YOffset"},
};
// Overflow and fill level, listed port by port, unlike the buffer block above.
constexpr kit::NameRow<kit::Family> status[] = {
    {.family = F::BufferOverflow, .form = NameForm::process, .element = "Overflow_OverflowOccurred"},
    {.family = F::BufferFillLevel, .form = NameForm::process, .element = "Buffer_0_DRAM_A_0_FillLevel"},
};
constexpr kit::NameBlock<kit::Family> designBlocks[] = {
    {.order = kit::NameOrder::elementByElement, .rows = buffers},
    {.order = kit::NameOrder::portByPort, .rows = status},
};
// Checked at compile time: 4 buffer rows plus 2 status rows, each named once per port, give 6 × 2
// = 12. Adding a row or changing the port count moves this number and stops the build.
static_assert(kit::nameCount<kit::Family>(designBlocks, portCount) == 12);

// Built on the first call and kept for the process's life. The trigger process 2 is passed even
// though this applet has no trigger system.
const kit::HardwareNameList<kit::Family>& designNames() {
  static const kit::HardwareNameList<kit::Family> list(designBlocks, portCount, triggerProcess);
  return list;
}
// An empty block list, since the probe has no registers, with the same port count and trigger
// process as the design names.
const kit::HardwareNameList<kit::RegisterFamily>& registerNames() {
  static const kit::HardwareNameList<kit::RegisterFamily> list({}, portCount, triggerProcess);
  return list;
}

// The same 4096 on all four sides, width and x offset in steps of 8.
constexpr kit::RegionGeometry region{
    .widthEdge = 4096,
    .xOffsetEdge = 4096,
    .heightEdge = 4096,
    .yOffsetEdge = 4096,
    .widthMinimum = 16,
    .heightMinimum = 2,
    .horizontalStep = 8,
};

// One format only, with value 2; the 2 given to outputFormat in written is that value.
constexpr EnumEntry outputFormats[] = {{.displayName = "Color 24bit", .value = 2, .symbolName = "FG_COL24"}};
// Left comes first with value 1, which is the 1 passed to bitAlignment below.
constexpr EnumEntry bitAlignments[] = {
    {.displayName = "Left Aligned", .value = 1, .symbolName = "FG_LEFT_ALIGNED"},
    {.displayName = "Right Aligned", .value = 0, .symbolName = "FG_RIGHT_ALIGNED"},
};

// Each region row takes the region, a number (1024 for width and height, 0 for the offsets) and
// the buffer family of its own axis, so width goes with BufferXLength and y offset with
// BufferYOffset. FG_NR_OF_DMAS is listed as answered by the SDK.
constexpr kit::Parameter<Layer> written[] = {
    kit::rows::timeout<Layer>(1000000),
    kit::rows::appletVersion<Layer>(revision),
    kit::rows::appletRevision<Layer>(revision),
    kit::rows::appletId<Layer>(),
    kit::rows::hapFile<Layer>(),
    kit::rows::dmaStatus<Layer>(),
    kit::rows::cameraStatus<Layer>(),
    kit::rows::camStatusExtended<Layer>(),
    kit::rows::answeredBySdk<Layer>("FG_NR_OF_DMAS"),
    kit::rows::regionWidth<Layer>(region, 1024, F::BufferXLength),
    kit::rows::regionHeight<Layer>(region, 1024, F::BufferYLength),
    kit::rows::regionXOffset<Layer>(region, 0, F::BufferXOffset),
    kit::rows::regionYOffset<Layer>(region, 0, F::BufferYOffset),
    kit::rows::fillLevel<Layer>(),
    kit::rows::overflow<Layer>(),
    kit::rows::outputFormat<Layer>(outputFormats, 2),
    kit::rows::bitAlignment<Layer>(bitAlignments, 1),
};
// The region's edges, minimums and step become limit rules over Cache. Both catalogued and the
// description take them.
constexpr auto limitRules = kit::regionLimitRules<Cache>(region);
// The registry, tree rows, config keys and defaults are all built from rows, not from written.
constexpr auto rows = kit::catalogued<Layer>(written, limitRules);
constexpr auto registry = kit::registryOf(rows);
// A malformed row list stops the build here instead of failing at run time.
static_assert(kit::isWellFormedRows<Layer>(rows));

// Values index categories: roi 0, outputFormat 1, miscellaneous 2, so the enum and the list must
// keep the same order.
enum Category : std::int32_t { roi, outputFormat, miscellaneous, categoryCount };
constexpr kit::TreeCategoryRow categories[] = {{.name = "ROI"}, {.name = "Output Format"}, {.name = "Miscellaneous"}};
// Nine nodes in the three categories. The four region nodes are level 2 and the rest level 1. Only
// the fill level carries an explicit range, 0 to 100 in steps of 1.
constexpr kit::TreeNode nodes[] = {
    {.category = roi,
     .displayName = "Width",
     .name = "FG_WIDTH",
     .access = kit::access::readWrite,
     .level = 2,
     .unit = "pixel"},
    {.category = roi,
     .displayName = "Height",
     .name = "FG_HEIGHT",
     .access = kit::access::readWrite,
     .level = 2,
     .unit = "pixel"},
    {.category = roi,
     .displayName = "XOffset",
     .name = "FG_XOFFSET",
     .access = kit::access::readWrite,
     .level = 2,
     .unit = "pixel"},
    {.category = roi,
     .displayName = "YOffset",
     .name = "FG_YOFFSET",
     .access = kit::access::readWrite,
     .level = 2,
     .unit = "pixel"},
    {.category = outputFormat,
     .displayName = "Output Format",
     .name = "FG_FORMAT",
     .access = kit::access::readWrite,
     .level = 1},
    {.category = outputFormat,
     .displayName = "Alignment",
     .name = "FG_BITALIGNMENT",
     .access = kit::access::readWriteSdk,
     .level = 1},
    {.category = miscellaneous,
     .displayName = "Timeout",
     .name = "FG_TIMEOUT",
     .access = kit::access::readWriteSdk,
     .level = 1,
     .unit = "seconds"},
    {.category = miscellaneous,
     .displayName = "HAP file",
     .name = "FG_HAP_FILE",
     .access = kit::access::readOnly,
     .level = 1,
     .filter = "*.hap"},
    {.category = miscellaneous,
     .displayName = "Buffer fill level",
     .name = "FG_FILLLEVEL",
     .access = kit::access::readOnly,
     .level = 1,
     .unit = "%",
     .range = {0, 100, 1}},
};
// Tree rows come from rows and nodes together; twoPortTree then joins them with the categories.
constexpr auto treeRows = kit::treeRows(rows, nodes);
constexpr kit::AppletTreeDefinition tree = probe::twoPortTree(categories, treeRows);

// The same seven names as defaultView and as Cache's fields. bindConfigKeys ties each name to its
// row in rows.
constexpr kit::ConfigKey keyView[] = {
    {.name = "FG_TIMEOUT"}, {.name = "FG_WIDTH"},  {.name = "FG_HEIGHT"},       {.name = "FG_XOFFSET"},
    {.name = "FG_YOFFSET"}, {.name = "FG_FORMAT"}, {.name = "FG_BITALIGNMENT"},
};
constexpr auto configKeys = kit::bindConfigKeys(rows, keyView);
// A compile-time check of the bound keys against Layer.
static_assert(kit::isWellFormedConfigKeys<Layer>(configKeys));

constexpr const char* defaultView[] = {"FG_TIMEOUT", "FG_WIDTH",  "FG_HEIGHT",      "FG_XOFFSET",
                                       "FG_YOFFSET", "FG_FORMAT", "FG_BITALIGNMENT"};
// The defaults cover the same seven names, in the order listed.
constexpr auto defaults = kit::defaultRows(rows, defaultView);

// A single event step with no aliases.
constexpr kit::EventStep eventSchedule[] = {{.aliases = {}}};

// No .trigger pointer is given here. The fill level uses FillLevelSource::overflowOrBuffer,
// matching the overflow and fill-level names in the status block.
constexpr kit::AppletData data{
    .portCount = portCount,
    .hapFile = "KitProbe.hap",
    .designNames = designNames,
    .registerNames = registerNames,
    .fillLevel = kit::FillLevelSource::overflowOrBuffer,
};

// Gathers every table above. It is a template argument of twoPortDefinition, which is why each
// piece must be constexpr.
constexpr kit::AppletDescription<Layer> description{
    .data = data,
    .rows = rows,
    .limitRules = limitRules,
    .registry = registry,
    .eventSchedule = eventSchedule,
    .tree = tree,
    .configKeys = configKeys,
    .defaults = defaults,
};

// An array with static storage, so its address can serve as a template argument of
// twoPortDefinition.
constexpr char name[] = "KitProbe";

}  // namespace kitprobe

// The applet's entry point: twoPortDefinition is instantiated with this file's name, Layer and
// description.
const AppletDefinition& appletDefinition() {
  return probe::twoPortDefinition<kitprobe::name, kitprobe::Layer, kitprobe::description>();
}

}  // namespace velm
