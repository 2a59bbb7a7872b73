// The SDK stand-in's own parameter tree of the sample design, read the way
// the applets walk it: root chain newest first, children in image order.
#include "SimFixture.h"
#include "velm/ParameterNode.h"

namespace {

using SdkTree = SimTest;

// Returns the child at index in image order, after recording a failure if the node isn't a
// category or the index isn't below its child count.
ParameterNode* child(const ParameterNode* category, int index) {
  EXPECT_EQ(category->type, PARAM_NODE_CATEGORY);
  EXPECT_LT(index, category->category.childCount);
  return category->category.children[index];
}

TEST_F(SdkTree, RootChainAndCategories) {
  // The node returned for a port heads its root chain: the Trigger category comes first and its
  // next pointer leads to Process0, whose previous pointer leads back.
  const ParameterNode* trigger = sdk->parameterInfo(handle, 2);
  ASSERT_NE(trigger, nullptr);
  EXPECT_EQ(lastCall().function, VELMSIM_FN_GET_PARAMETER_INFO);
  EXPECT_EQ(lastCall().arguments[0], 2);
  EXPECT_EQ(trigger->type, PARAM_NODE_CATEGORY);
  EXPECT_STREQ(trigger->displayName, "Trigger");
  // A category can have a display name while its name is null.
  EXPECT_EQ(trigger->name, nullptr);
  EXPECT_EQ(trigger->port, 2);
  const ParameterNode* process = trigger->next;
  ASSERT_NE(process, nullptr);
  EXPECT_STREQ(process->displayName, "Process0");
  EXPECT_STREQ(process->name, "Device1_Process0");
  EXPECT_EQ(process->depth, 0);
  EXPECT_EQ(process->previous, trigger);
  EXPECT_EQ(process->next, nullptr);

  // Process0's three children, in order, are the Buffer category, the pixel-format node and the
  // lookup-table node.
  ASSERT_EQ(process->category.childCount, 3);
  const ParameterNode* buffer = child(process, 0);
  EXPECT_EQ(buffer->type, PARAM_NODE_CATEGORY);
  EXPECT_STREQ(buffer->displayName, "Buffer");
  EXPECT_EQ(buffer->depth, 1);
  EXPECT_STREQ(buffer->parentName, "Process0");
  EXPECT_EQ(buffer->category.childCount, 2);
  EXPECT_STREQ(child(process, 1)->name, "Device1_Process0_Cam_PixelFormat");
  EXPECT_STREQ(child(process, 2)->name, "Device1_Process0_LookupTable_LookupTable_LUTcontent");
  // The Trigger category's four children are checked one by one in ParameterNodes.
  ASSERT_EQ(trigger->category.childCount, 4);

  // Each port has its own nodes; asking again gives the same tree.
  const ParameterNode* port0 = sdk->parameterInfo(handle, 0);
  ASSERT_NE(port0, nullptr);
  EXPECT_NE(port0, trigger);
  EXPECT_EQ(port0->port, 0);
  // Asking again for the same handle and port returns the same pointer, not a rebuilt tree.
  EXPECT_EQ(sdk->parameterInfo(handle, 2), trigger);
  // Port 4, port -1 and a null handle all give null.
  EXPECT_EQ(sdk->parameterInfo(handle, 4), nullptr);
  EXPECT_EQ(sdk->parameterInfo(handle, -1), nullptr);
  EXPECT_EQ(sdk->parameterInfo(nullptr, 0), nullptr);
}

TEST_F(SdkTree, ParameterNodes) {
  // Port 1 is used here, and the nodes below it report port 1 too, so every node carries the port
  // of its root.
  const ParameterNode* trigger = sdk->parameterInfo(handle, 1);
  ASSERT_NE(trigger, nullptr);
  const ParameterNode* process = trigger->next;

  // This is the first child of Buffer. Its display name equals its name, unlike the pixel-format
  // node, which has a display name of its own.
  const ParameterNode* width = child(child(process, 0), 0);
  EXPECT_EQ(width->type, PARAM_NODE_UINT);
  EXPECT_STREQ(width->displayName, "Device1_Process0_Buffer_XLength");
  EXPECT_STREQ(width->name, "Device1_Process0_Buffer_XLength");
  // The id matches kXLength in SimFixture.h.
  EXPECT_EQ(width->id, 17);
  EXPECT_EQ(width->uintRange.min, 8u);
  EXPECT_EQ(width->uintRange.max, 8192u);
  EXPECT_EQ(width->uintRange.inc, 4u);
  EXPECT_STREQ(width->unit, "pixel");
  EXPECT_EQ(width->access, 7);
  EXPECT_EQ(width->level, 1);
  EXPECT_EQ(width->exported, 1);
  EXPECT_EQ(width->port, 1);
  EXPECT_EQ(width->indexInParent, 0);
  // Fill level is Buffer's second child: its index in its parent is 1, and its access is 1 where
  // XLength's is 7.
  const ParameterNode* fill = child(child(process, 0), 1);
  EXPECT_EQ(fill->access, 1);
  EXPECT_EQ(fill->indexInParent, 1);

  const ParameterNode* format = child(process, 1);
  EXPECT_EQ(format->type, PARAM_NODE_ENUM);
  EXPECT_STREQ(format->displayName, "Pixel Format");
  EXPECT_EQ(format->unit, nullptr);
  // Each of the three entries can lack parts: the second has no name, and the third has the value
  // -1 and no text.
  ASSERT_EQ(format->enumeration.entryCount, 3);
  EXPECT_STREQ(format->enumeration.entryNames[0], "Mono8");
  EXPECT_EQ(format->enumeration.entryValues[0], 0);
  EXPECT_STREQ(format->enumeration.entryTexts[0], "MONO8");
  EXPECT_EQ(format->enumeration.entryNames[1], nullptr);
  EXPECT_EQ(format->enumeration.entryValues[1], 2);
  EXPECT_STREQ(format->enumeration.entryTexts[1], "MONO10");
  EXPECT_EQ(format->enumeration.entryValues[2], -1);
  EXPECT_EQ(format->enumeration.entryTexts[2], nullptr);

  const ParameterNode* lut = child(process, 2);
  EXPECT_EQ(lut->type, PARAM_NODE_INT_ARRAY);
  EXPECT_EQ(lut->intArray.elementCount, 8);

  const ParameterNode* period = child(trigger, 0);
  EXPECT_EQ(period->type, PARAM_NODE_INT64);
  // This maximum is above the 32-bit range, so the check shows that int64Range keeps the full
  // value.
  EXPECT_EQ(period->int64Range.max, 0xFFFFFFFFFF);
  EXPECT_STREQ(period->unit, "\xB5s");
  EXPECT_EQ(period->level, 2);
  const ParameterNode* rate = child(trigger, 1);
  EXPECT_EQ(rate->type, PARAM_NODE_DOUBLE);
  EXPECT_EQ(rate->doubleRange.min, 0.5);
  EXPECT_EQ(rate->doubleRange.max, 1e6);
  EXPECT_EQ(rate->doubleRange.inc, 0.25);
  // Rate's unit is an empty string, not null as for the enumeration node.
  EXPECT_STREQ(rate->unit, "");
  EXPECT_EQ(rate->exported, 0);
  const ParameterNode* offset = child(trigger, 2);
  // The type-12 node keeps its bounds in int64Range, and here they are signed, from -5 to 5.
  EXPECT_EQ(offset->type, PARAM_NODE_TYPE_12);
  EXPECT_EQ(offset->int64Range.min, -5);
  EXPECT_EQ(offset->int64Range.max, 5);
  const ParameterNode* file = child(trigger, 3);
  EXPECT_EQ(file->type, PARAM_NODE_STRING);
  EXPECT_STREQ(file->string.filter, "*.lut");
  // The id matches kFile, the last id in SampleId.
  EXPECT_EQ(file->id, 24);
}

}  // namespace
