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
  // One category with one parameter, both on port 1. Ports 0, 2 and 3 get nothing, which the port
  // test relies on.
  void SetUp() override {
    ParameterNode* roi = tree.addCategory(1, nullptr, "ROI");
    tree.addIntegerParameter(roi, "Width", "FG_WIDTH", 8, 8192, 4, 3, 1, 1, "", 100, 1);
  }

  // The length of this tree's port 1 document with model name "Ostrel", without a terminating
  // zero. Every size below is stated against it.
  static constexpr std::uint64_t documentSize = 1018;
  ParameterTree tree;
};

// With a null buffer, the length passed in (5 here) is ignored and replaced by the size a buffer
// needs: the document plus its terminating zero.
TEST_F(XmlRequest, WithoutBufferAsksForTheSize) {
  std::uint64_t length = 5;
  EXPECT_EQ(getParameterInfoXML(&tree, nullptr, "Ostrel", 1, nullptr, &length), FGE_OK);
  EXPECT_EQ(length, documentSize + 1);
}

// A buffer of exactly the reported size takes the document and its zero, and length stays at that
// size.
TEST_F(XmlRequest, BufferOfTheAskedSizeTakesDocumentAndZero) {
  std::vector<char> buffer(documentSize + 1, 'x');
  std::uint64_t length = buffer.size();
  EXPECT_EQ(getParameterInfoXML(&tree, nullptr, "Ostrel", 1, buffer.data(), &length), FGE_OK);
  EXPECT_EQ(length, documentSize + 1);
  // The string stops at the first zero, so the size check proves the zero sits right after the
  // document and nowhere inside it.
  const std::string text(buffer.data());
  EXPECT_EQ(text.size(), documentSize);
  EXPECT_EQ(text.substr(0, 39), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
  EXPECT_EQ(text.substr(text.size() - 23), "</RegisterDescription>\n");
}

// A buffer 39 bytes longer than needed: every byte from the document's end on is zeroed, yet
// length reports the needed size, not the buffer's size.
TEST_F(XmlRequest, LargerBufferIsZeroedToItsEnd) {
  std::vector<char> buffer(documentSize + 40, 'x');
  std::uint64_t length = buffer.size();
  EXPECT_EQ(getParameterInfoXML(&tree, nullptr, "Ostrel", 1, buffer.data(), &length), FGE_OK);
  EXPECT_EQ(length, documentSize + 1);
  for (std::size_t i = documentSize; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], '\0') << i;
}

// Zero bytes, one byte, and one byte short of room for the zero. Each is refused with
// FGE_BUFFER_TOO_SMALL, length keeps the given value instead of reporting the need, and no byte of
// the buffer changes.
TEST_F(XmlRequest, TooSmallBuffersAreRefusedUntouched) {
  for (const std::uint64_t given : {std::uint64_t{0}, std::uint64_t{1}, documentSize}) {
    std::vector<char> buffer(documentSize + 1, 'x');
    std::uint64_t length = given;
    EXPECT_EQ(getParameterInfoXML(&tree, nullptr, "Ostrel", 1, buffer.data(), &length), FGE_BUFFER_TOO_SMALL);
    EXPECT_EQ(length, given);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string(documentSize + 1, 'x'));
  }
}

// Ports 0, 2, 3, 4 and -1 hold none of this tree's parameters and give FGE_VALUE_NOT_SUPPORTED
// with length untouched. A null tree gives the same code. A null length pointer gives
// FGE_BAD_ARGUMENT with or without a buffer.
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

// The node is changed directly, without a setter. Both calls below see the change, so this request
// writes each document from the tree as it currently stands.
TEST_F(XmlRequest, LimitsChangedInPlaceShowInTheNextDocument) {
  ParameterNode* width = tree.treeRoot(1)->category.children[0];
  width->uintRange.max = 4096;
  width->access = PARAM_ACCESS_READ;
  std::uint64_t length = 0;
  // Ask for the size first, allocate exactly that, then fetch.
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
  // Only lock and unlock are logged; tryLock always answers true.
  void lock() override { events += "lock "; }
  bool tryLock() override { return true; }
  void unlock() override { events += "unlock "; }
  std::string events;
};

// The lock is taken once and released once per request, including when the port has no document.
// The base class then reports it as not held.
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

// The guard already holds the section on this thread, so the request's own entry is a nested one
// and ends in std::logic_error. Length is left at 0.
TEST_F(XmlRequest, RequestInsideAHeldCriticalSectionIsANestedEntry) {
  velm::templates::platform::CriticalSection section;
  velm::templates::platform::CriticalSectionGuard held(&section);
  std::uint64_t length = 0;
  EXPECT_THROW(getParameterInfoXML(&tree, &section, "Ostrel", 1, nullptr, &length), std::logic_error);
  EXPECT_EQ(length, 0u);
}

}  // namespace

namespace {

using velm::ParameterInfoXmlCache;

// Four ports built alike from constant texts, as an applet builds them: a
// category with an unsigned, a double and an enumeration.
class XmlCache : public ::testing::Test {
 protected:
  void SetUp() override { buildPorts(tree); }
  // Every text goes through Text::lasting. Ports built alike from such texts are the ones the
  // cache lets share one document. The method is also called alone to build a fresh tree per case.
  static void buildPorts(ParameterTree& tree) {
    for (std::int32_t port = 0; port < ParameterTree::portCount; ++port) {
      ParameterNode* roi = tree.addCategory(port, nullptr, ParameterTree::Text::lasting("ROI"));
      tree.addIntegerParameter(roi, lasting("Width"), lasting("FG_WIDTH"), 8, 8192, 4, 3, 1, 1, lasting(""), 100, port);
      tree.addDoubleParameter(roi, lasting("Gain"), lasting("FG_GAIN"), 0.5, 8.0, 0.0, 3, 1, 1, lasting(""), 200, port);
      ParameterNode* mode =
          tree.addEnumParameter(roi, lasting("Mode"), lasting("FG_MODE"), 2, 3, 1, 1, lasting(""), 300, port);
      tree.setEnumEntry(mode, 0, lasting("Free"), 0, lasting("FREE_RUN"));
      tree.setEnumEntry(mode, 1, lasting("Triggered"), 1, lasting("TRIGGERED"));
    }
  }
  static ParameterTree::Text lasting(const char* text) { return ParameterTree::Text::lasting(text); }
  // Children 0, 1 and 2 are the width, the gain and the mode, in the order buildPorts adds them.
  static ParameterNode* node(const ParameterTree& tree, std::int32_t port, std::int32_t child) {
    return tree.treeRoot(port)->category.children[child];
  }
  ParameterNode* node(std::int32_t port, std::int32_t child) { return node(tree, port, child); }
  // The cache returns a reference, so comparing data pointers tells whether two ports share one
  // string.
  const std::string& document(std::int32_t port) { return cache.document(tree, "Ostrel", port); }

  ParameterTree tree;
  ParameterInfoXmlCache cache;
};

// Each change is made in place on port 1 the way a set makes it, then the
// cache is told; port 1's next document shows it, port 2's stays as it was.
TEST_F(XmlCache, AChangedNodeShowsInItsPortsNextDocumentOnly) {
  struct Case {
    const char* change;
    void (*apply)(ParameterNode* width, ParameterNode* gain, ParameterNode* mode);
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"unsigned maximum", [](ParameterNode* w, ParameterNode*, ParameterNode*) { w->uintRange.max = 4096; },
       "<Max>8192</Max>\n", "<Max>4096</Max>\n"},
      {"unsigned increment", [](ParameterNode* w, ParameterNode*, ParameterNode*) { w->uintRange.inc = 16; },
       "<Inc>4</Inc>\n", "<Inc>16</Inc>\n"},
      {"access", [](ParameterNode* w, ParameterNode*, ParameterNode*) { w->access = PARAM_ACCESS_READ; },
       "<Address>100</Address>\n<Length>4</Length>\n<AccessMode>RW</AccessMode>\n",
       "<Address>100</Address>\n<Length>4</Length>\n<AccessMode>RO</AccessMode>\n"},
      {"double minimum", [](ParameterNode*, ParameterNode* g, ParameterNode*) { g->doubleRange.min = 1.25; },
       "<Min>0.5</Min>\n", "<Min>1.25</Min>\n"},
      {"entry value", [](ParameterNode*, ParameterNode*, ParameterNode* m) { m->enumeration.entryValues[1] = 7; },
       "<EnumEntry Name=\"TRIGGERED\">\n<Value>1</Value>\n", "<EnumEntry Name=\"TRIGGERED\">\n<Value>7</Value>\n"},
      {"entry text",
       [](ParameterNode*, ParameterNode*, ParameterNode* m) {
         static char renamed[] = "EXTERN";
         m->enumeration.entryTexts[1] = renamed;
       },
       "<EnumEntry Name=\"TRIGGERED\">", "<EnumEntry Name=\"EXTERN\">"},
      {"display name",
       [](ParameterNode* w, ParameterNode*, ParameterNode*) {
         static char renamed[] = "Image width";
         w->displayName = renamed;
       },
       "<Description>Width</Description>\n", "<Description>Image width</Description>\n"},
      {"export flag", [](ParameterNode*, ParameterNode* g, ParameterNode*) { g->exported = 0; },
       "<pFeature>FG_WIDTH</pFeature>\n<pFeature>FG_GAIN</pFeature>\n",
       "<pFeature>FG_WIDTH</pFeature>\n<pFeature>FG_MODE</pFeature>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // A fresh tree and cache per case, so one case's change never shows in the next.
    ParameterTree changedTree;
    buildPorts(changedTree);
    ParameterInfoXmlCache changedCache;
    const auto fetch = [&](std::int32_t port) { return changedCache.document(changedTree, "Ostrel", port); };
    // Every port is fetched before the change, so a cached document exists when port 1 is changed.
    for (std::int32_t port = 0; port < ParameterTree::portCount; ++port) fetch(port);
    c.apply(node(changedTree, 1, 0), node(changedTree, 1, 1), node(changedTree, 1, 2));
    // The cache is told only after the change. Port 1's next fetch shows the change, while ports 2
    // and 0 keep the earlier text.
    changedCache.forget();
    const std::string changed = fetch(1);
    const std::string other = fetch(2);
    EXPECT_NE(changed.find(c.after), std::string::npos);
    EXPECT_EQ(changed.find(c.before), std::string::npos);
    EXPECT_NE(other.find(c.before), std::string::npos);
    EXPECT_EQ(other.find(c.after), std::string::npos);
    // The kept parts of the document are those the writer gives afresh.
    EXPECT_EQ(changed, velm::ParameterInfoBuilderXML(changedTree, "Ostrel", 1).buildXml());
    EXPECT_EQ(fetch(0), other);
  }
}

TEST_F(XmlCache, AlikePortsShareOneDocumentAndAForgetWithoutChangeKeepsIt) {
  const std::string& first = document(0);
  // 1789 bytes for the three parameters. Ports 1 to 3 return the very same string, not just equal
  // text.
  EXPECT_EQ(first.size(), 1789u);
  for (std::int32_t port = 1; port < ParameterTree::portCount; ++port) {
    EXPECT_EQ(document(port).data(), first.data()) << port;
  }
  // What the document is not written from: no new document.
  node(0, 0)->level = 5;
  node(0, 1)->doubleRange.inc = 0.25;
  cache.forget();
  EXPECT_EQ(document(0).data(), first.data());
  EXPECT_EQ(document(3).data(), first.data());
}

// The texts are plain strings, not made through Text::lasting, so two ports with equal content get
// equal but separate documents of 1018 bytes each.
TEST_F(XmlCache, PortsWithTextsOfTheirOwnAreNotShared) {
  ParameterTree own;
  ParameterInfoXmlCache ownCache;
  for (std::int32_t port = 0; port < 2; ++port) {
    ParameterNode* roi = own.addCategory(port, nullptr, "ROI");
    own.addIntegerParameter(roi, "Width", "FG_WIDTH", 8, 8192, 4, 3, 1, 1, "", 100, port);
  }
  const std::string& port0 = ownCache.document(own, "Ostrel", 0);
  const std::string& port1 = ownCache.document(own, "Ostrel", 1);
  EXPECT_NE(port0.data(), port1.data());
  EXPECT_EQ(port0, port1);
  EXPECT_EQ(port0.size(), 1018u);
}

TEST_F(XmlCache, AClearedAndRebuiltPortGetsItsNewDocument) {
  for (std::int32_t port = 0; port < ParameterTree::portCount; ++port) document(port);
  // Port 2 is cleared and rebuilt with a maximum of 1024 and no gain. After forget, port 2 gets
  // its new document while port 1 keeps 8192.
  tree.clearTree(2);
  ParameterNode* roi = tree.addCategory(2, nullptr, lasting("ROI"));
  tree.addIntegerParameter(roi, lasting("Width"), lasting("FG_WIDTH"), 8, 1024, 4, 3, 1, 1, lasting(""), 100, 2);
  cache.forget();
  EXPECT_NE(document(2).find("<Max>1024</Max>\n"), std::string::npos);
  EXPECT_EQ(document(2).find("FG_GAIN"), std::string::npos);
  EXPECT_NE(document(1).find("<Max>8192</Max>\n"), std::string::npos);
}

}  // namespace
