// What only the three line-scan applets publish, through their exports (the
// generic suites check the registry, the texts, the look-ups, the root
// categories and Info): the register and design-parameter blocks and the
// event masks of an image, the nodes of every port, the icons and images.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tests/linescan/LineScanSupport.h"
#include "velm/ParameterNode.h"

namespace velm::test {
namespace {

using LineScanTables = LineScanTest;

// Registers of 32, 33 and 64 bits, events of kinds 1, 2 and 1, two design
// parameters.
constexpr const char* blocksImage =
    "VELMHAP 1\n"
    "register Word 0x10 32 rw\n"
    "register Wide 0x14 33 ro\n"
    "register Long 0x20 64 rw\n"
    "event 0 E0 1\n"
    "event 1 E1 2\n"
    "event 2 E2 1\n"
    "category Outer name=Device1_Outer\n"
    "param 17 Gain int32 category=Outer\n"
    "param 18 Zeta uint32 category=Outer\n"
    "end 3 3 2\n";

// The applet started from that image (as <Name>.hap) in a directory of its
// own, from a copy of its library with an inspect.conf beside it that
// switches both design parameters on.
std::unique_ptr<AppletSession> startWithBlocks(const LineScanProfile& profile, const TemporaryDirectory& directory) {
  // The image and inspect.conf are written next to the library copy, and the conf's section header
  // is the profile's name. The copy keeps the original library's file name.
  const std::string name = profile.name;
  writeWholeFile(directory.path() + "/" + name + ".hap", blocksImage);
  writeWholeFile(directory.path() + "/inspect.conf", "[" + name + "]\nZeta = yes\nGain = TRUE\n");
  const std::string library = directory.path() + "/" + std::filesystem::path(profile.path).filename().string();
  // copy_file throws when the target already exists, so each call needs a directory that has not
  // been used; the test makes a fresh one for each profile.
  std::filesystem::copy_file(profile.path, library);
  // Both guards hold only until this function returns, which is after the session has been
  // constructed from the copy. The returned session outlives them.
  ScopedEnvironment force("__VELM_FORCE_EXTERNAL_HAP", "");
  ScopedWorkingDirectory here(directory.path());
  return std::make_unique<AppletSession>(library, 1);
}

// The register block appears with VELM_ENABLE_DRA set to "1". The design parameters appear here
// even though VELM_ENABLE_DKELA is unset.
TEST_F(LineScanTables, RegistersAndDesignParametersFollowAndComeFirstInTheTree) {
  ScopedEnvironment dra("VELM_ENABLE_DRA", "1");
  ScopedEnvironment dkela("VELM_ENABLE_DKELA", std::nullopt);
  for (const LineScanProfile& profile : lineScanProfiles) {
    SCOPED_TRACE(profile.name);
    TemporaryDirectory directory;
    const std::unique_ptr<AppletSession> session = startWithBlocks(profile, directory);
    ASSERT_NE(session->object(), nullptr);
    const AppletExports& exports = session->exports();
    VelmAppletObject** handle = session->handle();

    // 38 + 3 registers + 2 design parameters.
    ASSERT_EQ(exports.getNrOfParameter(handle), 43);
    std::vector<std::string> names;
    // Indices 38 to 42 are exactly the five added entries, so all 38 fixed parameters come before
    // them in the flat list.
    for (std::int32_t index = 38; index < 43; ++index) {
      names.emplace_back(exports.getParameterName(handle, index));
    }
    // Each block keeps the image's order (Word, Wide, Long, then Gain, Zeta) and puts its block's
    // prefix before every name.
    EXPECT_EQ(names, (std::vector<std::string>{"DRA_Word", "DRA_Wide", "DRA_Long", "DKELA_Gain", "DKELA_Zeta"}));
    // 1000016 is one million plus Word's address 0x10 (16).
    EXPECT_EQ(exports.getParameterIdByName(handle, "DRA_Word"), 1000016);

    // Kind 1 only, each on the bit of its position.
    EXPECT_EQ(exports.getEventMask(handle, "E0"), 1u);
    EXPECT_EQ(exports.getEventMask(handle, "E1"), 0u);
    EXPECT_EQ(exports.getEventMask(handle, "E2"), 4u);
    // The mapping also runs backwards, from a mask to a name. Mask 2 would be E1's bit, but E1 has
    // no mask because its kind is 2, so no name comes back.
    EXPECT_STREQ(exports.getEventName(handle, 4), "E2");
    EXPECT_EQ(exports.getEventName(handle, 2), nullptr);

    // The expected node type, maximum and access of each register, in the image's order.
    struct Register {
      std::int32_t type;
      std::uint64_t max;
      std::int32_t access;
    };
    // The 32-bit rw register becomes a UINT node with maximum 2^32-1 and access 7. The 33-bit ro
    // register becomes INT64 with maximum 2^33-1 and access 1. The 64-bit register stops at
    // 2^63-1, the largest signed 64-bit value.
    const Register registers[] = {{PARAM_NODE_UINT, 4294967295u, 7},
                                  {PARAM_NODE_INT64, 8589934591u, 1},
                                  {PARAM_NODE_INT64, 9223372036854775807u, 7}};
    for (std::int32_t port = 0; port < 4; ++port) {
      SCOPED_TRACE(port);
      const ParameterNode* root = exports.getParameterInfo(handle, port);
      ASSERT_NE(root, nullptr);
      // The design-parameter category comes first and the register category second, so root->next
      // is the register block.
      EXPECT_EQ(rootChain(root),
                (std::vector<std::string>{"Direct Kel Access", "Direct Register Access", "Miscellaneous",
                                          "Camera Simulator", "Output Format", "Digital I/O", "ROI", "Camera"}));
      const ParameterNode* block = root->next;
      ASSERT_EQ(block->category.childCount, 3);
      for (int i = 0; i < 3; ++i) {
        const ParameterNode* node = block->category.children[i];
        EXPECT_EQ(node->type, registers[i].type);
        EXPECT_EQ(node->access, registers[i].access);
        // UINT nodes keep their bound in uintRange and INT64 nodes in int64Range. Casting the
        // signed bound to 64 unsigned bits lets one expected column cover both.
        const std::uint64_t max =
            node->type == PARAM_NODE_UINT ? node->uintRange.max : static_cast<std::uint64_t>(node->int64Range.max);
        EXPECT_EQ(max, registers[i].max);
      }
    }
  }
}

// The EXPECT records an index beyond childCount as a test failure.
const ParameterNode& childAt(const ParameterNode* category, int index) {
  EXPECT_LT(index, category->category.childCount);
  return *category->category.children[index];
}

// One enumeration entry. The defaulted == lets whole vectors of entries be compared in one
// EXPECT_EQ.
struct EntryRow {
  std::string name;
  std::int32_t value;
  std::string symbol;
  bool operator==(const EntryRow&) const = default;
};

// Zips the node's three parallel arrays, up to entryCount, into rows.
std::vector<EntryRow> entriesOf(const ParameterNode& node) {
  std::vector<EntryRow> entries;
  for (std::int32_t i = 0; i < node.enumeration.entryCount; ++i) {
    entries.push_back(
        {node.enumeration.entryNames[i], node.enumeration.entryValues[i], node.enumeration.entryTexts[i]});
  }
  return entries;
}

// List order and values differ on purpose: Mono 14bit (7) comes before Mono 16bit (6), so both the
// order and the values are checked.
const std::vector<EntryRow> monoFormats = {{"Mono 8bit", 0, "MONO8"},   {"Mono 8bit signed", 1, "MONO8_SIGNED"},
                                           {"Mono 10bit", 2, "MONO10"}, {"Mono 10bit packed", 3, "MONO10_PACKED"},
                                           {"Mono 12bit", 4, "MONO12"}, {"Mono 12bit packed", 5, "MONO12_PACKED"},
                                           {"Mono 14bit", 7, "MONO14"}, {"Mono 16bit", 6, "MONO16"}};

// With both blocks unset the chain starts at Miscellaneous. One next reaches Camera Simulator, two
// Output Format, three Digital I/O, four ROI and five Camera.
TEST_F(LineScanTables, EveryPortHasItsFormatsDigitalLinesAndRegion) {
  ScopedEnvironment dra("VELM_ENABLE_DRA", std::nullopt);
  ScopedEnvironment dkela("VELM_ENABLE_DKELA", std::nullopt);
  struct Expected {
    const LineScanProfile& profile;
    std::vector<EntryRow> cameraFormats;
    std::vector<EntryRow> outputFormats;
  };
  const Expected expected[] = {
      {umbrel, monoFormats, {{"Gray 8bit", 3, "FG_GRAY"}}},
      {varnot, monoFormats, {{"Gray 16bit", 1, "FG_GRAY16"}}},
      {wendal,
       {{"RGB 8bit packed", 0, "RGB8_PACKED"},
        {"BGR 8bit packed", 1, "BGR8_PACKED"},
        {"RGBA 8bit packed", 2, "RGBA8_PACKED"},
        {"BGRA 8bit packed", 3, "BGRA8_PACKED"}},
       {{"Color 24bit", 2, "FG_COL24"}}},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.profile.name);
    AppletSession& session = start(e.profile).started();
    for (std::int32_t port = 0; port < 4; ++port) {
      SCOPED_TRACE(port);
      const ParameterNode* root = session.exports().getParameterInfo(session.handle(), port);
      ASSERT_NE(root, nullptr);
      // Five steps lead to Camera; its first child is the camera type, shown as "Input Format".
      const ParameterNode& cameraType = childAt(root->next->next->next->next->next, 0);
      EXPECT_STREQ(cameraType.displayName, "Input Format");
      EXPECT_EQ(entriesOf(cameraType), e.cameraFormats);
      // Output Format has one entry per applet. Its values 3, 1 and 2 match what FG_FORMAT reads
      // in the parameter tests.
      const ParameterNode& format = childAt(root->next->next, 0);
      EXPECT_EQ(format.access, 3);
      EXPECT_EQ(entriesOf(format), e.outputFormats);

      // Digital I/O lists the input first and the output second.
      const ParameterNode& input = childAt(root->next->next->next, 0);
      const ParameterNode& output = childAt(root->next->next->next, 1);
      EXPECT_STREQ(input.displayName, "Digital Input");
      EXPECT_EQ(input.id, 14010);
      EXPECT_EQ(input.access, 1);
      EXPECT_EQ(input.uintRange.max, 255u);
      EXPECT_STREQ(output.displayName, "Digital Output");
      EXPECT_EQ(output.id, 14020);
      EXPECT_EQ(output.access, 7);
      EXPECT_EQ(output.uintRange.min, 0u);
      // The output range 0 to 3 covers both lines' bits; the parameter tests refuse 4.
      EXPECT_EQ(output.uintRange.max, 3u);
      EXPECT_EQ(output.uintRange.inc, 1u);
      EXPECT_STREQ(output.unit, "");
      // Each port's tree carries its own port number in its nodes.
      EXPECT_EQ(output.port, port);

      // Children 0 and 1 carry 16384 and 65535, the bounds the parameter tests hit for FG_WIDTH
      // and FG_HEIGHT. Children 2 and 3 sit 8 and 1 below those bounds.
      const ParameterNode* roi = root->next->next->next->next;
      EXPECT_EQ(childAt(roi, 0).uintRange.max, 16384u);
      EXPECT_EQ(childAt(roi, 0).uintRange.inc, 4u);
      EXPECT_EQ(childAt(roi, 1).uintRange.max, 65535u);
      EXPECT_EQ(childAt(roi, 2).uintRange.max, 16376u);
      EXPECT_EQ(childAt(roi, 3).uintRange.max, 65534u);
    }
  }
}

// --- Info -----------------------------------------------------------------------

// The three libraries stay loaded while the texts they hand out are read.
class LineScanInfo : public ::testing::Test {
 protected:
  struct Answer {
    std::int32_t status;
    const char* text;
    std::uintptr_t value;
  };
  // Finds the library by path string rather than by object identity. The arrays are in
  // lineScanProfiles' order, so position i in one matches position i in the other.
  const AppletExports& exportsOf(const LineScanProfile& profile) {
    for (std::size_t i = 0; i < std::size(lineScanProfiles); ++i) {
      if (std::string_view(lineScanProfiles[i].path) == profile.path) {
        return exports[i];
      }
    }
    // Any profile whose path is not one of the three ends the test with an exception.
    throw std::runtime_error("not a line-scan profile");
  }
  // The status, with both outputs offered.
  Answer ask(const LineScanProfile& profile, std::int32_t key, std::uint32_t index = 0) {
    // Both outputs start as null, so an answer that fills neither shows up as null or zero in the
    // result.
    void* value = nullptr;
    const char* text = nullptr;
    const std::int32_t status = exportsOf(profile).info(key, index, 0, &value, &text);
    // The value pointer is kept as an integer because, for the keys asked here, it carries a byte
    // count.
    return {status, text, reinterpret_cast<std::uintptr_t>(value)};
  }

  // Members initialise in declaration order, so every library is loaded before the exports built
  // from it. All of them stay loaded until the fixture is destroyed.
  const Library libraries[3] = {Library(umbrel.path), Library(varnot.path), Library(wendal.path)};
  const AppletExports exports[3] = {AppletExports(libraries[0]), AppletExports(libraries[1]),
                                    AppletExports(libraries[2])};
};

// Each its own 32 x 32 icon, and the image linked into it, the bytes of
// <Name>.hap beside the library; all sizes are the linked bytes'.
TEST_F(LineScanInfo, IconAndImageAreEachAppletsOwn) {
  std::vector<std::vector<char>> icons;
  std::vector<std::vector<char>> images;
  for (const LineScanProfile& profile : lineScanProfiles) {
    SCOPED_TRACE(profile.name);
    const Answer icon = ask(profile, 0x411);
    ASSERT_EQ(icon.status, FGE_OK);
    // 4196 is the icon's byte count; the text pointer holds the bytes themselves.
    ASSERT_EQ(icon.value, 4196u);
    icons.emplace_back(icon.text, icon.text + 4196);
    // In a PNG, bytes 12 to 15 are the first chunk's name: the 8-byte signature and a 4-byte
    // length come first.
    EXPECT_EQ(std::string(icon.text + 12, 4), "IHDR");

    // The expected bytes are the <Name>.hap file in the directory of the library the profile
    // names.
    const std::filesystem::path hap =
        std::filesystem::path(profile.path).parent_path() / (std::string(profile.name) + ".hap");
    const std::string expected = readWholeFile(hap.string());
    const Answer image = ask(profile, 0x412);
    ASSERT_EQ(image.status, FGE_OK);
    // The reported size and the bytes must both equal the file's.
    ASSERT_EQ(image.value, expected.size());
    EXPECT_EQ(std::string(image.text, expected.size()), expected);
    images.emplace_back(image.text, image.text + expected.size());
  }
  EXPECT_NE(icons[0], icons[1]);
  EXPECT_NE(icons[0], icons[2]);
  EXPECT_NE(icons[1], icons[2]);
  EXPECT_NE(images[0], images[1]);
  EXPECT_NE(images[1], images[2]);
}

}  // namespace
}  // namespace velm::test
