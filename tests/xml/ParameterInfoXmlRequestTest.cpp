// The buffer protocol of a port's document request and the lock it holds.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/ParameterInfoBuilderXML.h"
#include "framework/ParameterTree.h"
#include "framework/templates/PlatformLocks.h"
#include "velm/errors.h"

namespace {

using velm::getParameterInfoXML;
using velm::ParameterTree;

// A tree whose port 1 document is exactly 1018 bytes long.
class XmlRequest : public ::testing::Test {
 protected:
  void SetUp() override {
    ParameterNode* roi = tree.addCategory(1, nullptr, "ROI");
    tree.addIntegerParameter(roi, "Width", "FG_WIDTH", 8, 8192, 4, 3, 1, 1, "", 100, 1);
  }

  static constexpr std::uint64_t documentSize = 1018;
  ParameterTree tree;
};

TEST_F(XmlRequest, WithoutBufferAsksForTheSize) {
  std::uint64_t length = 5;
  EXPECT_EQ(getParameterInfoXML(&tree, nullptr, "Ostrel", 1, nullptr, &length), FGE_OK);
  EXPECT_EQ(length, documentSize + 1);
}

TEST_F(XmlRequest, BufferOfTheAskedSizeTakesDocumentAndZero) {
  std::vector<char> buffer(documentSize + 1, 'x');
  std::uint64_t length = buffer.size();
  EXPECT_EQ(getParameterInfoXML(&tree, nullptr, "Ostrel", 1, buffer.data(), &length), FGE_OK);
  EXPECT_EQ(length, documentSize + 1);
  const std::string text(buffer.data());
  EXPECT_EQ(text.size(), documentSize);
  EXPECT_EQ(text.substr(0, 39), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
  EXPECT_EQ(text.substr(text.size() - 23), "</RegisterDescription>\n");
}

TEST_F(XmlRequest, LargerBufferIsZeroedToItsEnd) {
  std::vector<char> buffer(documentSize + 40, 'x');
  std::uint64_t length = buffer.size();
  EXPECT_EQ(getParameterInfoXML(&tree, nullptr, "Ostrel", 1, buffer.data(), &length), FGE_OK);
  EXPECT_EQ(length, documentSize + 1);
  for (std::size_t i = documentSize; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], '\0') << i;
}

TEST_F(XmlRequest, TooSmallBuffersAreRefusedUntouched) {
  for (const std::uint64_t given : {std::uint64_t{0}, std::uint64_t{1}, documentSize}) {
    std::vector<char> buffer(documentSize + 1, 'x');
    std::uint64_t length = given;
    EXPECT_EQ(getParameterInfoXML(&tree, nullptr, "Ostrel", 1, buffer.data(), &length), FGE_BUFFER_TOO_SMALL);
    EXPECT_EQ(length, given);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string(documentSize + 1, 'x'));
  }
}

TEST_F(XmlRequest, PortsWithoutTreeAndMissingArguments) {
  char buffer[16] = {};
  std::uint64_t length = sizeof buffer;
  for (const std::int32_t port : {0, 2, 3, 4, -1}) {
    EXPECT_EQ(getParameterInfoXML(&tree, nullptr, "Ostrel", port, buffer, &length), FGE_VALUE_NOT_SUPPORTED) << port;
    EXPECT_EQ(length, sizeof buffer);
  }
  EXPECT_EQ(getParameterInfoXML(nullptr, nullptr, "Ostrel", 1, buffer, &length), FGE_VALUE_NOT_SUPPORTED);
  EXPECT_EQ(getParameterInfoXML(&tree, nullptr, "Ostrel", 1, buffer, nullptr), FGE_BAD_ARGUMENT);
  EXPECT_EQ(getParameterInfoXML(&tree, nullptr, "Ostrel", 1, nullptr, nullptr), FGE_BAD_ARGUMENT);
}

TEST_F(XmlRequest, LimitsChangedInPlaceShowInTheNextDocument) {
  ParameterNode* width = tree.treeRoot(1)->category.children[0];
  width->uintRange.max = 4096;
  width->access = PARAM_ACCESS_READ;
  std::uint64_t length = 0;
  ASSERT_EQ(getParameterInfoXML(&tree, nullptr, "Ostrel", 1, nullptr, &length), FGE_OK);
  std::vector<char> buffer(length);
  ASSERT_EQ(getParameterInfoXML(&tree, nullptr, "Ostrel", 1, buffer.data(), &length), FGE_OK);
  const std::string text(buffer.data());
  EXPECT_NE(text.find("<AccessMode>RO</AccessMode>\n"), std::string::npos);
  EXPECT_NE(text.find("<Max>4096</Max>\n"), std::string::npos);
}

// Records what the request does with the lock it is given.
class RecordingLock : public velm::templates::patterns::GenericLock {
 public:
  void lock() override { events += "lock "; }
  bool tryLock() override { return true; }
  void unlock() override { events += "unlock "; }
  std::string events;
};

TEST_F(XmlRequest, HoldsTheGivenLockWhileReadingTheTree) {
  RecordingLock lock;
  std::uint64_t length = 0;
  EXPECT_EQ(getParameterInfoXML(&tree, &lock, "Ostrel", 1, nullptr, &length), FGE_OK);
  EXPECT_EQ(lock.events, "lock unlock ");
  EXPECT_FALSE(lock.isHeld());

  lock.events.clear();
  EXPECT_EQ(getParameterInfoXML(&tree, &lock, "Ostrel", 0, nullptr, &length), FGE_VALUE_NOT_SUPPORTED);
  EXPECT_EQ(lock.events, "lock unlock ");
  EXPECT_FALSE(lock.isHeld());
}

TEST_F(XmlRequest, RequestInsideAHeldCriticalSectionIsANestedEntry) {
  velm::templates::platform::CriticalSection section;
  velm::templates::platform::CriticalSectionGuard held(&section);
  std::uint64_t length = 0;
  EXPECT_THROW(getParameterInfoXML(&tree, &section, "Ostrel", 1, nullptr, &length), std::logic_error);
  EXPECT_EQ(length, 0u);
}

}  // namespace
