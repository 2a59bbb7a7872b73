// The Ostrel parameter tree of every camera port, compared node by node with
// the published table of the applet's parameters.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "applets/common/TreeBuilder.h"
#include "applets/ostrel/OstrelTree.h"
#include "framework/ParameterTree.h"

namespace {

using velm::ParameterTree;
namespace kit = velm::kit;

// One row of the published table: where a parameter sits, and every field the test compares on its
// node.
struct ExpectedNode {
  const char* path;  // categories from the root level, joined by '/'
  const char* displayName;
  const char* name;
  // id, type and access hold raw integer codes compared directly with the node's fields.
  int id;
  int type;
  int access;
  int level;
  // For UINT rows min, max and inc are cast to uint32, and for the int array row min and max are
  // cast to int. For double rows the bit patterns must match, so 0.016 must be the very double the
  // tree stores.
  double min;  // for integer nodes their exact integer value
  double max;
  double inc;
  // Compared as a string against a unit that must not be null; "" means an empty unit.
  const char* unit;
  // Listed in node order. For FG_AREATRIGGERMODE the test replaces this with {1, 2, 4, 3} on ports
  // 1 to 3.
  std::vector<int> entryValues;  // port 0's entries
  // The filter is checked only for string nodes and is null in every other row; elementCount is
  // checked only for the array row, 256 for FG_LUT_VALUE.
  const char* filter;
  int elementCount;
};

// Creation order, which is also the order of a depth-first walk.
const ExpectedNode expectedNodes[] = {
    {"Camera", "Input Format", "FG_GBE_CAMTYPE", 11011, 3, 7, 1, 0, 0, 0, "", {0, 1, 2, 3, 4, 5, 7, 6}, nullptr, 0},
    {"ROI", "Width", "FG_WIDTH", 100, 1, 3, 2, 8, 8192, 4, "pixel", {}, nullptr, 0},
    {"ROI", "Height", "FG_HEIGHT", 200, 1, 3, 2, 2, 65535, 1, "pixel", {}, nullptr, 0},
    {"ROI", "XOffset", "FG_XOFFSET", 300, 1, 3, 2, 0, 8184, 4, "pixel", {}, nullptr, 0},
    {"ROI", "YOffset", "FG_YOFFSET", 400, 1, 3, 2, 0, 65534, 1, "pixel", {}, nullptr, 0},
    {"Trigger/Trigger Input/External",
     "Input Debounce",
     "FG_TRIGGERIN_DEBOUNCE",
     300204,
     6,
     7,
     1,
     0.096,
     3.024,
     0.048,
     "\xB5\x73",
     {},
     nullptr,
     0},
    {"Trigger/Trigger Input/External",
     "Digital Input",
     "FG_DIGIO_INPUT",
     14010,
     1,
     1,
     1,
     0,
     255,
     1,
     "",
     {},
     nullptr,
     0},
    {"Trigger/Trigger Input/External",
     "Source",
     "FG_TRIGGERIN_SRC",
     8110,
     3,
     7,
     1,
     0,
     0,
     0,
     "",
     {0, 1, 2, 3, 4, 5, 6, 7},
     nullptr,
     0},
    {"Trigger/Trigger Input/External",
     "Polarity",
     "FG_TRIGGERIN_POLARITY",
     8116,
     3,
     7,
     1,
     0,
     0,
     0,
     "",
     {1, 0},
     nullptr,
     0},
    {"Trigger/Trigger Input/External",
     "Input Downscale",
     "FG_TRIGGERIN_DOWNSCALE",
     300205,
     1,
     7,
     2,
     1,
     2147483647,
     1,
     "",
     {},
     nullptr,
     0},
    {"Trigger/Trigger Input/External",
     "Downscale Phase",
     "FG_TRIGGERIN_DOWNSCALE_PHASE",
     300206,
     1,
     7,
     2,
     0,
     4294967294,
     1,
     "",
     {},
     nullptr,
     0},
    {"Trigger/Trigger Input/External",
     "Bypass Source",
     "FG_TRIGGERIN_BYPASS_SRC",
     300243,
     3,
     7,
     1,
     0,
     0,
     0,
     "",
     {0, 1, 2, 3, 4, 5, 6, 7},
     nullptr,
     0},
    {"Trigger/Trigger Input/Software Trigger",
     "Send Pulses",
     "FG_SENDSOFTWARETRIGGER",
     8800,
     1,
     7,
     2,
     1,
     1,
     1,
     "pulses",
     {},
     nullptr,
     0},
    {"Trigger/Trigger Input/Software Trigger",
     "Software Trigger Busy",
     "FG_SOFTWARETRIGGER_IS_BUSY",
     110075,
     3,
     1,
     1,
     0,
     0,
     0,
     "",
     {1, 0},
     nullptr,
     0},
    {"Trigger/Trigger Input/Software Trigger",
     "Software Trigger Queue Filllevel",
     "FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL",
     8802,
     1,
     1,
     2,
     0,
     2040,
     1,
     "pulses",
     {},
     nullptr,
     0},
    {"Trigger/Trigger Input/Statistics",
     "Input Pulses",
     "FG_TRIGGERIN_STATS_PULSECOUNT",
     300207,
     1,
     1,
     1,
     0,
     65535,
     1,
     "pulses",
     {},
     nullptr,
     0},
    {"Trigger/Trigger Input/Statistics",
     "Clear Pulse Count",
     "FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR",
     300208,
     3,
     7,
     1,
     0,
     0,
     0,
     "",
     {1},
     nullptr,
     0},
    {"Trigger/Trigger Input/Statistics",
     "Current Frequency",
     "FG_TRIGGERIN_STATS_FREQUENCY",
     300209,
     6,
     1,
     1,
     0.0,
     62500000.0,
     2.220446049250313e-16,
     "Hz",
     {},
     nullptr,
     0},
    {"Trigger/Trigger Input/Statistics",
     "Minimum Frequency",
     "FG_TRIGGERIN_STATS_MINFREQUENCY",
     300210,
     6,
     1,
     1,
     0.0,
     62500000.0,
     2.220446049250313e-16,
     "Hz",
     {},
     nullptr,
     0},
    {"Trigger/Trigger Input/Statistics",
     "Maximum Frequency",
     "FG_TRIGGERIN_STATS_MAXFREQUENCY",
     300211,
     6,
     1,
     1,
     0.0,
     62500000.0,
     2.220446049250313e-16,
     "Hz",
     {},
     nullptr,
     0},
    {"Trigger/Trigger Input/Statistics",
     "Clear MinMax Frequency",
     "FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR",
     300212,
     3,
     7,
     1,
     0,
     0,
     0,
     "",
     {1},
     nullptr,
     0},
    {"Trigger/Sequencer",
     "Upscale Trigger Pulses",
     "FG_TRIGGER_MULTIPLY_PULSES",
     300213,
     1,
     7,
     1,
     1,
     65535,
     1,
     "",
     {},
     nullptr,
     0},
    {"Trigger/Queue", "Queue Mode", "FG_TRIGGERQUEUE_MODE", 300214, 3, 7, 1, 0, 0, 0, "", {1, 0}, nullptr, 0},
    {"Trigger/Queue", "Filllevel", "FG_TRIGGERQUEUE_FILLLEVEL", 300215, 1, 1, 1, 0, 2040, 1, "pulses", {}, nullptr, 0},
    {"Trigger/Queue",
     "Queue Fill Level Event On Threshold",
     "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD",
     300240,
     1,
     7,
     1,
     2,
     2047,
     1,
     "pulses",
     {},
     nullptr,
     0},
    {"Trigger/Queue",
     "Queue Fill Level Event Off Threshold",
     "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD",
     300241,
     1,
     7,
     1,
     2,
     2047,
     1,
     "pulses",
     {},
     nullptr,
     0},
    {"Trigger/Pulse Form Generator 0",
     "Downscale",
     "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE",
     300216,
     1,
     7,
     2,
     1,
     7,
     1,
     "",
     {},
     nullptr,
     0},
    {"Trigger/Pulse Form Generator 0",
     "Phase",
     "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE",
     300217,
     1,
     7,
     2,
     0,
     6,
     1,
     "",
     {},
     nullptr,
     0},
    {"Trigger/Pulse Form Generator 0",
     "Delay",
     "FG_TRIGGER_PULSEFORMGEN0_DELAY",
     300218,
     6,
     7,
     1,
     0.0,
     34000000.0,
     0.016,
     "\xB5\x73",
     {},
     nullptr,
     0},
    {"Trigger/Pulse Form Generator 0",
     "Signal Width",
     "FG_TRIGGER_PULSEFORMGEN0_WIDTH",
     300219,
     6,
     7,
     1,
     1.0,
     68000000.0,
     0.016,
     "\xB5\x73",
     {},
     nullptr,
     0},
    {"Trigger/Pulse Form Generator 1",
     "Downscale",
     "FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE",
     300220,
     1,
     7,
     2,
     1,
     7,
     1,
     "",
     {},
     nullptr,
     0},
    {"Trigger/Pulse Form Generator 1",
     "Phase",
     "FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE",
     300221,
     1,
     7,
     2,
     0,
     6,
     1,
     "",
     {},
     nullptr,
     0},
    {"Trigger/Pulse Form Generator 1",
     "Delay",
     "FG_TRIGGER_PULSEFORMGEN1_DELAY",
     300222,
     6,
     7,
     1,
     0.0,
     34000000.0,
     0.016,
     "\xB5\x73",
     {},
     nullptr,
     0},
    {"Trigger/Pulse Form Generator 1",
     "Signal Width",
     "FG_TRIGGER_PULSEFORMGEN1_WIDTH",
     300223,
     6,
     7,
     1,
     1.0,
     68000000.0,
     0.016,
     "\xB5\x73",
     {},
     nullptr,
     0},
    {"Trigger/Camera Action Command",
     "Camera Action Command Source",
     "FG_CAMERA_ACTION_COMMAND_SOURCE",
     200394,
     3,
     7,
     1,
     0,
     0,
     0,
     "",
     {0, 1, 4, 5, 6, 7, 10, 11},
     nullptr,
     0},
    {"Trigger/Camera Action Command",
     "Pending Camera Action Command",
     "FG_CAMERA_ACTION_COMMAND_PENDING_COUNT",
     200395,
     1,
     1,
     1,
     0,
     65535,
     1,
     "pulses",
     {},
     nullptr,
     0},
    {"Trigger/Digital Output/Statistics",
     "Trigger Exceeded Period Limits",
     "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS",
     300202,
     3,
     1,
     1,
     0,
     0,
     0,
     "",
     {1, 0},
     nullptr,
     0},
    {"Trigger/Digital Output/Statistics",
     "Clear Exceeded Period Limits Register",
     "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR",
     300203,
     3,
     7,
     1,
     0,
     0,
     0,
     "",
     {1},
     nullptr,
     0},
    {"Trigger/Digital Output/Statistics",
     "Source",
     "FG_TRIGGEROUT_STATS_SOURCE",
     300236,
     3,
     7,
     1,
     0,
     0,
     0,
     "",
     {0, 1},
     nullptr,
     0},
    {"Trigger/Digital Output/Statistics",
     "Pulse Count",
     "FG_TRIGGEROUT_STATS_PULSECOUNT",
     300237,
     1,
     1,
     1,
     0,
     65535,
     1,
     "pulses",
     {},
     nullptr,
     0},
    {"Trigger/Digital Output/Statistics",
     "Clear pulse counter",
     "FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR",
     300238,
     3,
     7,
     1,
     0,
     0,
     0,
     "",
     {1},
     nullptr,
     0},
    {"Trigger/Digital Output/Statistics",
     "Missing Camera Frame Response",
     "FG_MISSING_CAMERA_FRAME_RESPONSE",
     300248,
     3,
     1,
     1,
     0,
     0,
     0,
     "",
     {1, 0},
     nullptr,
     0},
    {"Trigger/Digital Output/Statistics",
     "Clear Frame Response Register",
     "FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR",
     300249,
     3,
     7,
     1,
     0,
     0,
     0,
     "",
     {1},
     nullptr,
     0},
    {"Trigger/Digital Output",
     "Output 0",
     "FG_TRIGGEROUT_SELECT0",
     300232,
     3,
     7,
     1,
     0,
     0,
     0,
     "",
     {0, 1, 4, 5, 6, 7, 10, 11},
     nullptr,
     0},
    {"Trigger/Digital Output",
     "Output 1",
     "FG_TRIGGEROUT_SELECT1",
     300233,
     3,
     7,
     1,
     0,
     0,
     0,
     "",
     {0, 1, 4, 5, 6, 7, 10, 11},
     nullptr,
     0},
    {"Trigger/Digital Output", "FG_DIGIO_OUTPUT", "FG_DIGIO_OUTPUT", 14020, 1, 7, 1, 0, 3, 1, "", {}, nullptr, 0},
    {"Trigger/Output Event",
     "Output Event Select",
     "FG_TRIGGER_OUTPUT_EVENT_SELECT",
     300242,
     3,
     7,
     1,
     0,
     0,
     0,
     "",
     {0, 1},
     nullptr,
     0},
    {"Trigger", "Area Trigger Mode", "FG_AREATRIGGERMODE", 300200, 3, 7, 1, 0, 0, 0, "", {1, 2, 4}, nullptr, 0},
    {"Trigger", "Trigger State", "FG_TRIGGERSTATE", 300201, 3, 7, 1, 0, 0, 0, "", {0, 1, 2}, nullptr, 0},
    {"Trigger",
     "Frames/Sec",
     "FG_TRIGGER_FRAMESPERSECOND",
     90,
     6,
     7,
     2,
     0.01455191522836685,
     6250000.0,
     2.220446049250313e-16,
     "Hz",
     {},
     nullptr,
     0},
    {"Noise Filter", "Median", "FG_MEDIAN", 12200, 3, 7, 1, 0, 0, 0, "", {1, 0}, nullptr, 0},
    {"Lookup Table/Applet Properties",
     "LUT Implementation Type",
     "FG_LUT_IMPLEMENTATION_TYPE",
     300006,
     3,
     1,
     1,
     0,
     0,
     0,
     "",
     {0, 1},
     nullptr,
     0},
    {"Lookup Table/Applet Properties",
     "LUT In Bits",
     "FG_LUT_IN_BITS",
     300007,
     1,
     1,
     1,
     0,
     0,
     0,
     "bit",
     {},
     nullptr,
     0},
    {"Lookup Table/Applet Properties",
     "LUT Out Bits",
     "FG_LUT_OUT_BITS",
     300008,
     1,
     1,
     1,
     0,
     0,
     0,
     "bit",
     {},
     nullptr,
     0},
    {"Lookup Table", "Type", "FG_LUT_TYPE", 110017, 3, 7, 1, 0, 0, 0, "", {3, 0}, nullptr, 0},
    {"Lookup Table", "LUT Values", "FG_LUT_VALUE", 300001, 7, 7, 1, 0, 255, 1, "", {}, nullptr, 256},
    {"Lookup Table", "Load File", "FG_LUT_CUSTOM_FILE", 300000, 5, 7, 1, 0, 0, 0, "", {}, "*.lut", 0},
    {"Lookup Table", "Save File", "FG_LUT_SAVE_FILE", 110021, 5, 7, 1, 0, 0, 0, "", {}, "*.lut", 0},
    {"Processing",
     "Offset",
     "FG_PROCESSING_OFFSET",
     300004,
     6,
     7,
     1,
     -1.0,
     1.0,
     2.220446049250313e-16,
     "",
     {},
     nullptr,
     0},
    {"Processing",
     "Gain",
     "FG_PROCESSING_GAIN",
     300002,
     6,
     7,
     1,
     0.0,
     256.0,
     2.220446049250313e-16,
     "",
     {},
     nullptr,
     0},
    {"Processing",
     "Gamma",
     "FG_PROCESSING_GAMMA",
     300003,
     6,
     7,
     1,
     -1000.0,
     1000.0,
     2.220446049250313e-16,
     "",
     {},
     nullptr,
     0},
    {"Processing", "Invert", "FG_PROCESSING_INVERT", 300005, 3, 7, 1, 0, 0, 0, "", {1, 0}, nullptr, 0},
    {"Output Format", "Output Format", "FG_FORMAT", 700, 3, 3, 1, 0, 0, 0, "", {3}, nullptr, 0},
    {"Output Format", "Alignment", "FG_BITALIGNMENT", 4010, 3, 7, 1, 0, 0, 0, "", {1, 0}, nullptr, 0},
    {"Output Format", "Pixel Depth", "FG_PIXELDEPTH", 4000, 1, 1, 1, 0, 128, 1, "bit", {}, nullptr, 0},
    {"Camera Simulator", "Image Source", "FG_GEN_ENABLE", 30099, 3, 7, 1, 0, 0, 0, "", {0, 1}, nullptr, 0},
    {"Camera Simulator", "Image Start", "FG_GEN_START", 30113, 3, 7, 1, 0, 0, 0, "", {1, 0}, nullptr, 0},
    {"Camera Simulator", "Width", "FG_GEN_WIDTH", 30102, 1, 7, 1, 0, 65535, 1, "pixel", {}, nullptr, 0},
    {"Camera Simulator", "Height", "FG_GEN_HEIGHT", 30104, 1, 7, 1, 0, 65535, 1, "pixel", {}, nullptr, 0},
    {"Camera Simulator", "Line Gap", "FG_GEN_LINE_GAP", 30105, 1, 7, 1, 0, 65535, 1, "pixel", {}, nullptr, 0},
    {"Camera Simulator", "Frequency", "FG_GEN_FREQ", 30106, 6, 7, 2, 3.0, 125.0, 1.0, "MHz", {}, nullptr, 0},
    {"Camera Simulator", "Accuracy", "FG_GEN_ACCURACY", 30107, 1, 7, 2, 1, 65535, 1, "", {}, nullptr, 0},
    {"Camera Simulator", "Roll", "FG_GEN_ROLL", 30112, 1, 7, 1, 0, 255, 1, "", {}, nullptr, 0},
    {"Camera Simulator", "Active", "FG_GEN_ACTIVE", 30101, 1, 1, 1, 0, 65535, 1, "", {}, nullptr, 0},
    {"Camera Simulator", "Passive", "FG_GEN_PASSIVE", 30100, 1, 1, 1, 0, 65535, 1, "", {}, nullptr, 0},
    {"Camera Simulator", "Line Width", "FG_GEN_LINE_WIDTH", 30103, 1, 1, 1, 0, 65535, 1, "pixel", {}, nullptr, 0},
    {"Miscellaneous", "Timeout", "FG_TIMEOUT", 600, 1, 7, 1, 2, 2147483646, 1, "seconds", {}, nullptr, 0},
    {"Miscellaneous", "Applet version", "FG_APPLET_VERSION", 24020, 1, 1, 1, 0, 0, 0, "", {}, nullptr, 0},
    {"Miscellaneous", "Applet revision", "FG_APPLET_REVISION", 24030, 1, 1, 1, 0, 0, 0, "", {}, nullptr, 0},
    {"Miscellaneous", "Applet Id", "FG_APPLET_ID", 24010, 1, 1, 1, 0, 0, 0, "", {}, nullptr, 0},
    {"Miscellaneous", "HAP file", "FG_HAP_FILE", 24108, 5, 1, 1, 0, 0, 0, "", {}, "*.hap", 0},
    {"Miscellaneous", "DMA Status", "FG_DMASTATUS", 24092, 1, 1, 1, 0, 0, 0, "", {}, nullptr, 0},
    {"Miscellaneous", "Camera Status", "FG_CAMSTATUS", 2000, 1, 1, 1, 0, 1, 1, "", {}, nullptr, 0},
    {"Miscellaneous", "Camera Status Extended", "FG_CAMSTATUS_EXTENDED", 2050, 1, 1, 1, 0, 255, 1, "", {}, nullptr, 0},
    {"Miscellaneous", "Buffer fill level", "FG_FILLLEVEL", 110086, 1, 1, 1, 0, 0, 0, "", {}, nullptr, 0},
    {"Miscellaneous", "Buffer overflow", "FG_OVERFLOW", 110087, 1, 1, 1, 0, 0, 0, "", {}, nullptr, 0},
};

// A category as the walk meets it: its path, its depth (0 at root level) and a childCount that
// counts subcategories and parameters alike. Trigger's 11 are eight subcategories plus three
// parameters.
struct ExpectedCategory {
  const char* path;
  int depth;
  int childCount;
};

// Pre-order, since walk records each category before visiting its children, so "Trigger" precedes
// "Trigger/Trigger Input".
const ExpectedCategory expectedCategories[] = {
    {"Camera", 0, 1},
    {"ROI", 0, 4},
    {"Trigger", 0, 11},
    {"Trigger/Trigger Input", 1, 3},
    {"Trigger/Trigger Input/External", 2, 7},
    {"Trigger/Trigger Input/Software Trigger", 2, 3},
    {"Trigger/Trigger Input/Statistics", 2, 6},
    {"Trigger/Sequencer", 1, 1},
    {"Trigger/Queue", 1, 4},
    {"Trigger/Pulse Form Generator 0", 1, 4},
    {"Trigger/Pulse Form Generator 1", 1, 4},
    {"Trigger/Camera Action Command", 1, 2},
    {"Trigger/Digital Output", 1, 4},
    {"Trigger/Digital Output/Statistics", 2, 7},
    {"Trigger/Output Event", 1, 1},
    {"Noise Filter", 0, 1},
    {"Lookup Table", 0, 5},
    {"Lookup Table/Applet Properties", 1, 3},
    {"Processing", 0, 4},
    {"Output Format", 0, 3},
    {"Camera Simulator", 0, 11},
    {"Miscellaneous", 0, 10},
};

// The chain as read from treeRoot along next. Camera, at the end, is the oldest root category, so
// walking the chain in reverse gives creation order.
const std::vector<std::string> ostrelRootChain = {"Miscellaneous", "Camera Simulator", "Output Format", "Processing",
                                                  "Lookup Table",  "Noise Filter",     "Trigger",       "ROI",
                                                  "Camera"};

struct Visited {
  // For a category, its own path; for a parameter, the path of the category holding it.
  std::string path;  // of the node's category
  const ParameterNode* node;
};

// Depth first, root-level categories oldest first, children in index order.
void walk(const ParameterNode* category, const std::string& path, std::vector<Visited>& categories,
          std::vector<Visited>& parameters) {
  // Pushing the category before its children yields the pre-order that expectedCategories lists.
  categories.push_back({path, category});
  for (int i = 0; i < category->category.childCount; ++i) {
    const ParameterNode* child = category->category.children[i];
    // Every child must record its own position in the parent's children array.
    EXPECT_EQ(child->indexInParent, i);
    if (child->type == PARAM_NODE_CATEGORY) {
      // A subcategory extends the path with '/' and its displayName, e.g. "Trigger" becomes
      // "Trigger/Trigger Input"; any other node type is collected as a parameter.
      walk(child, path + "/" + child->displayName, categories, parameters);
    } else {
      parameters.push_back({path, child});
    }
  }
}

std::vector<const ParameterNode*> rootLevel(const ParameterTree& tree, int port) {
  std::vector<const ParameterNode*> chain;
  // Follows next from the port's root until nullptr; a null root gives an empty vector.
  for (const ParameterNode* node = tree.treeRoot(port); node != nullptr; node = node->next) {
    chain.push_back(node);
  }
  return chain;
}

// The display names of that chain, for comparison with ostrelRootChain.
std::vector<std::string> rootNames(const ParameterTree& tree, int port) {
  std::vector<std::string> names;
  for (const ParameterNode* node : rootLevel(tree, port)) {
    names.emplace_back(node->displayName);
  }
  return names;
}

// Builds the trees of all ports from the Ostrel definition with empty sources, so neither register
// nor design-parameter block is added; nodes then maps each port's parameter ids to their nodes.
struct OstrelTrees {
  ParameterTree tree;
  kit::PortNodes nodes;
  OstrelTrees() { kit::buildParameterTrees(tree, velm::ostrel::tree::definition, {}, nodes); }
};

// Copies entryCount values out of the node's array; zero entries give an empty vector.
std::vector<int> entryValues(const ParameterNode* node) {
  return {node->enumeration.entryValues, node->enumeration.entryValues + node->enumeration.entryCount};
}

TEST(OstrelTree, EveryNodeOfEveryPortAsPublished) {
  OstrelTrees trees;
  for (int port = 0; port < 4; ++port) {
    SCOPED_TRACE("port " + std::to_string(port));
    std::vector<Visited> categories;
    std::vector<Visited> parameters;
    const auto chain = rootLevel(trees.tree, port);
    // Walking the reversed chain starts at Camera, so parameters come out in the order of
    // expectedNodes.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      walk(*it, (*it)->displayName, categories, parameters);
    }
    // 86 parameters: 1 Camera, 4 ROI, 45 in Trigger and its subcategories, 1 Noise Filter, 7
    // Lookup Table, 4 Processing, 3 Output Format, 11 Camera Simulator and 10 Miscellaneous.
    ASSERT_EQ(parameters.size(), std::size(expectedNodes));
    // The id map holds the same 86, so no two parameters share an id; the count and at checks
    // below tie each id to the node the walk found.
    EXPECT_EQ(trees.nodes.of(port).size(), 86u);

    for (std::size_t i = 0; i < parameters.size(); ++i) {
      const ExpectedNode& e = expectedNodes[i];
      const ParameterNode* node = parameters[i].node;
      SCOPED_TRACE(e.name);
      EXPECT_EQ(parameters[i].path, e.path);
      EXPECT_STREQ(node->name, e.name);
      EXPECT_STREQ(node->displayName, e.displayName);
      EXPECT_EQ(node->id, e.id);
      EXPECT_EQ(node->type, e.type);
      EXPECT_EQ(node->access, e.access);
      EXPECT_EQ(node->level, e.level);
      EXPECT_EQ(node->exported, 1);
      EXPECT_EQ(node->port, port);
      // Every applet parameter has a non-null unit, which is empty where the table shows "".
      ASSERT_NE(node->unit, nullptr);
      EXPECT_EQ(std::string(node->unit), std::string(e.unit));
      // Only root-level categories are linked through next; parameters have neither next nor
      // parentName.
      EXPECT_EQ(node->next, nullptr);
      EXPECT_EQ(node->parentName, nullptr);
      ASSERT_EQ(trees.nodes.of(port).count(e.id), 1u);
      EXPECT_EQ(trees.nodes.of(port).at(e.id), node);

      switch (e.type) {
        case PARAM_NODE_UINT:
          // The table stores integers in doubles; a value such as 4294967294 for Downscale Phase
          // converts to uint32 exactly.
          EXPECT_EQ(node->uintRange.min, static_cast<std::uint32_t>(e.min));
          EXPECT_EQ(node->uintRange.max, static_cast<std::uint32_t>(e.max));
          EXPECT_EQ(node->uintRange.inc, static_cast<std::uint32_t>(e.inc));
          break;
        case PARAM_NODE_DOUBLE:
          // bit_cast compares exact bit patterns, so 62500000.0 or an inc of 2.220446049250313e-16
          // must be the identical double, not merely close; this also separates +0.0 from -0.0.
          EXPECT_EQ(std::bit_cast<std::uint64_t>(node->doubleRange.min), std::bit_cast<std::uint64_t>(e.min));
          EXPECT_EQ(std::bit_cast<std::uint64_t>(node->doubleRange.max), std::bit_cast<std::uint64_t>(e.max));
          EXPECT_EQ(std::bit_cast<std::uint64_t>(node->doubleRange.inc), std::bit_cast<std::uint64_t>(e.inc));
          break;
        case PARAM_NODE_ENUM: {
          std::vector<int> expected = e.entryValues;
          // Port 0's Area Trigger Mode has three entries; the other ports append value 3 as a
          // fourth.
          if (std::string(e.name) == "FG_AREATRIGGERMODE" && port != 0) {
            expected = {1, 2, 4, 3};
          }
          EXPECT_EQ(entryValues(node), expected);
          // Every applet enumeration entry carries both a name and a text, unlike design-parameter
          // entries, which may be null.
          for (int j = 0; j < node->enumeration.entryCount; ++j) {
            EXPECT_NE(node->enumeration.entryNames[j], nullptr);
            EXPECT_NE(node->enumeration.entryTexts[j], nullptr);
          }
          break;
        }
        case PARAM_NODE_STRING:
          EXPECT_STREQ(node->string.filter, e.filter);
          break;
        case PARAM_NODE_INT_ARRAY:
          EXPECT_EQ(node->intArray.elementCount, e.elementCount);
          EXPECT_EQ(node->intArray.min, static_cast<int>(e.min));
          EXPECT_EQ(node->intArray.max, static_cast<int>(e.max));
          break;
        // A row whose type code matches none of the five handled cases fails here instead of
        // passing unchecked.
        default:
          ADD_FAILURE() << "unexpected node type " << e.type;
      }
    }

    ASSERT_EQ(categories.size(), std::size(expectedCategories));
    for (std::size_t i = 0; i < categories.size(); ++i) {
      const ExpectedCategory& e = expectedCategories[i];
      const ParameterNode* category = categories[i].node;
      SCOPED_TRACE(e.path);
      EXPECT_EQ(categories[i].path, e.path);
      EXPECT_EQ(category->depth, e.depth);
      EXPECT_EQ(category->category.childCount, e.childCount);
      // Categories carry only a displayName; their name stays null.
      EXPECT_EQ(category->name, nullptr);
      EXPECT_EQ(category->port, port);
      const std::string path = e.path;
      // parentName is the last segment of the parent path. "Trigger/Trigger Input/External" has
      // parent "Trigger/Trigger Input", giving "Trigger Input". For "Trigger/Sequencer", rfind
      // finds no '/', npos + 1 wraps to 0, and the whole "Trigger" is used. Root-level categories
      // have no parent.
      const auto slash = path.rfind('/');
      if (slash == std::string::npos) {
        EXPECT_EQ(category->parentName, nullptr);
      } else {
        const std::string parent = path.substr(0, slash);
        EXPECT_STREQ(category->parentName, parent.substr(parent.rfind('/') + 1).c_str());
      }
    }
  }
}

TEST(OstrelTree, RootChainRunsFromMiscellaneousToCamera) {
  OstrelTrees trees;
  for (int port = 0; port < 4; ++port) {
    // Every port must show the same nine root categories in the same order.
    EXPECT_EQ(rootNames(trees.tree, port), ostrelRootChain);
  }
}

TEST(OstrelTree, ParametersAnsweredElsewhereHaveNoNode) {
  OstrelTrees trees;
  for (int port = 0; port < 4; ++port) {
    // None of these ids may have a node on any port.
    for (int id : {601, 3050, 3060, 3070, 3080, 3090, 5210}) {
      EXPECT_EQ(trees.nodes.of(port).count(id), 0u) << "id " << id << " port " << port;
    }
  }
}

TEST(OstrelTree, EnumerationEntriesCarryNameValueAndSymbol) {
  OstrelTrees trees;
  // One spot-checked entry: port, parameter id, entry index, and the expected name, value and
  // text.
  struct Entry {
    int port;
    int id;
    int index;
    const char* name;
    int value;
    const char* text;
  };
  // Indices 6 and 7 of 11011 check the swapped values 7 and 6 from the table; port 1's index 3 is
  // the Synchronized entry that port 0 lacks.
  const Entry entries[] = {
      {0, 700, 0, "Gray 8bit", 3, "FG_GRAY"},
      {2, 11011, 6, "Mono 14bit", 7, "MONO14"},
      {2, 11011, 7, "Mono 16bit", 6, "MONO16"},
      {0, 300200, 2, "Software", 4, "ATM_SOFTWARE"},
      {1, 300200, 3, "Synchronized", 3, "ATM_SYNCHRONIZED"},
      {3, 300200, 0, "Generator", 1, "ATM_GENERATOR"},
      {1, 30099, 1, "Generator", 1, "FG_GENERATOR"},
      {3, 300232, 7, "Not Input Bypass", 11, "NOT_INPUT_BYPASS"},
      {0, 110075, 1, "Busy Flag is not set", 0, "IS_NOT_BUSY"},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.text);
    const ParameterNode* node = trees.nodes.of(e.port).at(e.id);
    // The index must lie below entryCount before the arrays are read.
    ASSERT_LT(e.index, node->enumeration.entryCount);
    EXPECT_STREQ(node->enumeration.entryNames[e.index], e.name);
    EXPECT_EQ(node->enumeration.entryValues[e.index], e.value);
    EXPECT_STREQ(node->enumeration.entryTexts[e.index], e.text);
  }
}

TEST(OstrelTree, ExactDoublesAndTheMicrosecondsUnit) {
  OstrelTrees trees;
  const ParameterNode* frameRate = trees.nodes.of(1).at(90);
  // Checked as bit patterns; the inc pattern is 2^-52, the same double as the table's
  // 2.220446049250313e-16.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(frameRate->doubleRange.min), 0x3F8DCD64FFFFFFFFu);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(frameRate->doubleRange.inc), 0x3CB0000000000000u);
  const ParameterNode* debounce = trees.nodes.of(0).at(300204);
  // The unit is exactly two bytes; casting to unsigned char stops the 0xB5 byte from comparing as
  // a negative char.
  ASSERT_EQ(std::strlen(debounce->unit), 2u);
  EXPECT_EQ(static_cast<unsigned char>(debounce->unit[0]), 0xB5);
  EXPECT_EQ(static_cast<unsigned char>(debounce->unit[1]), 0x73);
}

// --- with the register and design-parameter blocks ---------------------------

class TwoRegisters final : public kit::RegisterCatalogue {
 public:
  // Two registers. Index 1 is Control and any other index is Status. Control sits at 0x10 and any
  // other name at 0x14. Width is 32 at 0x10 and 64 elsewhere, and only 0x10 is writable.
  std::int32_t count() override { return 2; }
  const char* name(std::uint32_t index) override { return index == 1 ? "Control" : "Status"; }
  std::uint32_t address(const char* name) override { return std::string(name) == "Control" ? 0x10 : 0x14; }
  std::uint32_t width(std::uint32_t address) override { return address == 0x10 ? 32 : 64; }
  bool writable(std::uint32_t address) override { return address == 0x10; }
};

TEST(OstrelTree, BothBlocksStandInFrontOfTheAppletsCategories) {
  ParameterTree sdk;
  // An SDK-side tree holding one Design category with one integer parameter, Gain; designIds gives
  // DKELA_Gain the id 2000042.
  ParameterNode* sdkCategory = sdk.addCategory(0, nullptr, "Design");
  sdk.addIntegerParameter(sdkCategory, "Gain", "Gain", 0, 15, 1, 7, 1, 1, "", 42, 0);
  const std::map<std::string, std::int32_t> designIds = {{"DKELA_Gain", 2000042}};
  TwoRegisters registers;
  // Designated initializers pass the catalogue, the id map and a callback that returns port 0's
  // root of the sdk tree.
  const kit::TreeSources sources{
      .registers = &registers, .designParameterIds = &designIds, .sdkRoot = [&] { return sdk.treeRoot(0); }};

  ParameterTree tree;
  kit::PortNodes nodes;
  kit::buildParameterTrees(tree, velm::ostrel::tree::definition, sources, nodes);

  std::vector<std::string> expected = {"Direct Kel Access", "Direct Register Access"};
  expected.insert(expected.end(), ostrelRootChain.begin(), ostrelRootChain.end());
  for (int port = 0; port < 4; ++port) {
    SCOPED_TRACE(port);
    EXPECT_EQ(rootNames(tree, port), expected);
    // 89 = the 86 applet parameters, plus Control and Status, plus DKELA_Gain.
    EXPECT_EQ(nodes.of(port).size(), 89u);
    // Control at 0x10 gets id 1000016. At 32 bits it is UINT with max 0xFFFFFFFF, writable gives
    // access 7, and its display name carries the width.
    const ParameterNode* control = nodes.of(port).at(1000016);
    EXPECT_STREQ(control->displayName, "Control (32)");
    EXPECT_EQ(control->uintRange.max, 0xFFFFFFFFu);
    EXPECT_EQ(control->access, 7);
    // Status at 0x14 gets id 1000020. At 64 bits it becomes INT64 capped at the signed maximum,
    // and read-only gives access 1.
    const ParameterNode* status = nodes.of(port).at(1000020);
    EXPECT_EQ(status->type, PARAM_NODE_INT64);
    EXPECT_EQ(status->int64Range.max, 0x7FFFFFFFFFFFFFFF);
    EXPECT_EQ(status->access, 1);
    // The design parameter is found under the id from designIds and carries the DKELA_ prefix in
    // its name.
    EXPECT_STREQ(nodes.of(port).at(2000042)->name, "DKELA_Gain");
  }
}

}  // namespace
