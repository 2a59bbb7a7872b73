// What Sablon and Tirsk share through their exports, one table over both:
// node rows beyond the generic suites, the icon and the image's GUID, the
// status getters over one buffer (Sablon) or two (Tirsk), and each setter's
// writes failing in turn. Tirsk's rows are Sablon's with its differences,
// replaced by id or name.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/applet/SetFaultWalk.h"
#include "tests/applet/StartedAppletTest.h"
#include "velm/ParameterNode.h"
#include "velm/errors.h"

namespace velm::test {
namespace {

struct UIntRow {
  std::int32_t id;
  const char* displayName;
  std::uint32_t min;
  std::uint32_t max;
  std::uint32_t inc;
  std::int32_t access;
  std::int32_t level;
  const char* unit;
};

struct DoubleRow {
  std::int32_t id;
  const char* displayName;
  double min;
  double max;
  double inc;
  const char* unit;
};

struct EnumRow {
  std::int32_t id;
  std::int32_t access;
  std::vector<std::string> names;
  std::vector<std::int32_t> values;
  std::vector<std::string> symbols;
};

struct Applet {
  std::string name;
  std::string path;
  std::string guid;
  std::vector<UIntRow> uints;
  std::vector<DoubleRow> doubles;
  std::vector<EnumRow> enums;
  // The table nodes: id, display name, entries, largest value.
  std::vector<std::tuple<std::int32_t, std::string, std::int32_t, std::int32_t>> tables;
  std::vector<std::string> lookupTableChildren;
  // The buffers whose fill levels a port reads.
  std::vector<std::string> buffers;
  std::vector<SetFault> faults;
};

void PrintTo(const Applet& applet, std::ostream* out) { *out << applet.name; }

Applet sablon() {
  Applet a;
  a.name = "Sablon";
  a.path = SABLON_PATH;
  a.guid = "5a3c9e17-2b84-4f6d-a0c1-7d93e4b2f658";
  a.uints = {
      {200351, "MTU size", 44, 9036, 4, 3, 2, "byte"},
      {110133, "Camera Width", 16, 4096, 8, 3, 1, "pixel"},
      {100, "Width", 16, 4096, 8, 3, 2, "pixel"},
      {200, "Height", 2, 4096, 1, 3, 2, "pixel"},
      {300, "XOffset", 0, 4080, 8, 3, 2, "pixel"},
      {400, "YOffset", 0, 4095, 1, 3, 2, "pixel"},
      {300205, "Input Downscale", 1, 4294967295u, 1, 7, 2, ""},
      {300228, "Downscale", 1, 7, 1, 7, 2, ""},
      {110086, "Buffer fill level", 0, 100, 1, 1, 1, "%"},
      {110087, "Buffer overflow", 0, 1, 1, 1, 1, ""},
      {300007, "LUT In Bits", 0, 0, 0, 1, 1, "bit"},
      {600, "Timeout", 2, 2147483646, 1, 7, 1, "seconds"},
      {24092, "DMA Status", 0, 0, 0, 1, 1, ""},
  };
  a.doubles = {
      {300204, "Input Debounce", 0.096, 3.024, 0.048, "\xB5s"},
      {300231, "Signal Width", 1.0, 68000000.0, 0.016, "\xB5s"},
      {13000, "Red Gain", 0.0, 4.0, 0.0009765625, ""},
      {300002, "Gain", 0.0, 256.0, 2.220446049250313e-16, ""},
  };
  a.enums = {
      {13020,
       3,
       {"Green Followed By Red", "Green Followed By Blue", "Red Followed By Green", "Blue Followed By Green"},
       {3, 0, 2, 1},
       {"GreenFollowedByRed", "GreenFollowedByBlue", "RedFollowedByGreen", "BlueFollowedByGreen"}},
      {700, 3, {"Color 24bit"}, {2}, {"FG_COL24"}},
  };
  a.tables = {{300009, "Red LUT Values", 256, 255},
              {300010, "Green LUT Values", 256, 255},
              {300011, "Blue LUT Values", 256, 255}};
  a.lookupTableChildren = {"Applet Properties", "Type",      "Red LUT Values", "Green LUT Values",
                           "Blue LUT Values",   "Load File", "Save File"};
  a.buffers = {"Buffer_0_DRAM_A_0_FillLevel"};
  // Each offset also writes the Bayer pattern; a pattern or a colour table
  // reaches the board in two or three writes.
  a.faults = {
      {"camera type", 11011, 2},
      {"MTU", 200351, 9036},
      {"swap", 200350, 0},
      {"camera width", 110133, 2048},
      {"width", 100, 512},
      {"height", 200, 480},
      {"x offset", 300, 16},
      {"y offset", 400, 2},
      {"processing gain", 300002, 2, true},
      {"x offset in a step of 8", 300, 8},
      {"y offset on an odd line", 400, 1, false, {{13020, 3}}},
      {"pattern", 13020, 1, false, {{400, 1}}},
      {"green gain", 13030, 2, true},
  };
  return a;
}

// Steps of 16, a larger gain, one gray table, two gray formats, two buffers.
Applet tirsk() {
  Applet a = sablon();
  a.name = "Tirsk";
  a.path = TIRSK_PATH;
  a.guid = "8e1f47c2-6d3b-4a95-b720-c54e09d1a3f6";
  for (UIntRow& row : a.uints) {
    if (row.id == 110133 || row.id == 100 || row.id == 300) {
      row.inc = 16;
    }
  }
  std::erase_if(a.doubles, [](const DoubleRow& row) { return row.id == 13000; });
  for (DoubleRow& row : a.doubles) {
    if (row.id == 300002) {
      row.max = 4096.0;
    }
  }
  a.enums = {{700, 3, {"Gray 8bit", "Gray 16bit"}, {3, 1}, {"FG_GRAY", "FG_GRAY16"}}};
  a.tables = {{300001, "LUT Values", 4096, 4095}};
  a.lookupTableChildren = {"Applet Properties", "Type", "LUT Values", "Load File", "Save File"};
  a.buffers.push_back("Buffer_0_DRAM_A_1_FillLevel");
  // No Bayer pattern, no white balance; x-offsets in steps of 16; the output
  // format's two switches reach the board.
  std::erase_if(a.faults, [](const SetFault& row) {
    const std::string name = row.name;
    return name == "x offset in a step of 8" || name == "y offset on an odd line" || name == "pattern" ||
           name == "green gain";
  });
  a.faults.push_back({"format", 700, 1});
  a.faults.push_back({"bit alignment", 4010, 0});
  return a;
}

class SablonLayer : public StartedAppletTest, public ::testing::WithParamInterface<Applet> {
 protected:
  SablonLayer() : StartedAppletTest(GetParam().path) {}
};

TEST_P(SablonLayer, NodesCarryTheirTypesLimitsAndUnits) {
  const Applet& a = GetParam();
  StartedApplet& started = start();
  for (std::int32_t port = 0; port < 2; ++port) {
    SCOPED_TRACE(a.name + " port " + std::to_string(port));
    for (const UIntRow& c : a.uints) {
      SCOPED_TRACE(c.displayName);
      const ParameterNode& node = started.node(port, c.id);
      EXPECT_EQ(node.type, PARAM_NODE_UINT);
      EXPECT_STREQ(node.displayName, c.displayName);
      EXPECT_EQ(node.uintRange.min, c.min);
      EXPECT_EQ(node.uintRange.max, c.max);
      EXPECT_EQ(node.uintRange.inc, c.inc);
      EXPECT_EQ(node.access, c.access);
      EXPECT_EQ(node.level, c.level);
      EXPECT_STREQ(node.unit, c.unit);
    }
    for (const DoubleRow& c : a.doubles) {
      SCOPED_TRACE(c.displayName);
      const ParameterNode& node = started.node(port, c.id);
      EXPECT_EQ(node.type, PARAM_NODE_DOUBLE);
      EXPECT_STREQ(node.displayName, c.displayName);
      EXPECT_EQ(node.doubleRange.min, c.min);
      EXPECT_EQ(node.doubleRange.max, c.max);
      EXPECT_EQ(node.doubleRange.inc, c.inc);
      EXPECT_STREQ(node.unit, c.unit);
    }
    for (const EnumRow& c : a.enums) {
      SCOPED_TRACE(c.id);
      const ParameterNode& node = started.node(port, c.id);
      EXPECT_EQ(node.type, PARAM_NODE_ENUM);
      EXPECT_EQ(node.access, c.access);
      ASSERT_EQ(node.enumeration.entryCount, static_cast<std::int32_t>(c.values.size()));
      for (std::size_t i = 0; i < c.values.size(); ++i) {
        EXPECT_STREQ(node.enumeration.entryNames[i], c.names[i].c_str()) << i;
        EXPECT_EQ(node.enumeration.entryValues[i], c.values[i]) << i;
        EXPECT_STREQ(node.enumeration.entryTexts[i], c.symbols[i].c_str()) << i;
      }
    }
    for (const auto& [id, displayName, entries, largest] : a.tables) {
      SCOPED_TRACE(displayName);
      const ParameterNode& node = started.node(port, id);
      EXPECT_EQ(node.type, PARAM_NODE_INT_ARRAY);
      EXPECT_STREQ(node.displayName, displayName.c_str());
      EXPECT_EQ(node.intArray.elementCount, entries);
      EXPECT_EQ(node.intArray.min, 0);
      EXPECT_EQ(node.intArray.max, largest);
    }
    const ParameterNode& select3 = started.node(port, 300235);
    EXPECT_STREQ(select3.displayName, "Output 3");
    EXPECT_EQ(select3.enumeration.entryCount, 12);
    EXPECT_EQ(started.node(port, 300242).enumeration.entryCount, 4);
    EXPECT_EQ(started.node(port, 300200).enumeration.entryCount, port == 0 ? 3 : 4);

    const ParameterNode* lookupTable = nullptr;
    for (const ParameterNode* category = started.started().exports().getParameterInfo(started.started().handle(), port);
         category != nullptr; category = category->next) {
      if (std::string(category->displayName) == "Lookup Table") {
        lookupTable = category;
      }
    }
    ASSERT_NE(lookupTable, nullptr);
    std::vector<std::string> children;
    for (std::int32_t i = 0; i < lookupTable->category.childCount; ++i) {
      children.push_back(lookupTable->category.children[i]->displayName);
    }
    EXPECT_EQ(children, a.lookupTableChildren);
  }
}

// The icon with any index and sub, and not the other applet's; four zero
// bytes for 0x900; the image linked in holds the GUID Info gives.
TEST_P(SablonLayer, IconZeroWordAndTheImagesGuid) {
  const Applet& a = GetParam();
  const Library library{a.path};
  const AppletExports exports{library};
  void* size = nullptr;
  const char* icon = nullptr;
  ASSERT_EQ(exports.info(0x411, 5, 5, &size, &icon), FGE_OK);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(std::string(icon + 12, 4), "IHDR");
  const std::string own(icon, reinterpret_cast<std::uintptr_t>(size));

  const Applet other = a.name == "Sablon" ? tirsk() : sablon();
  const Library otherLibrary{other.path};
  const AppletExports otherExports{otherLibrary};
  ASSERT_EQ(otherExports.info(0x411, 0, 0, &size, &icon), FGE_OK);
  EXPECT_NE(own, std::string(icon, reinterpret_cast<std::uintptr_t>(size)));

  std::uint32_t word = 0xFFFFFFFF;
  EXPECT_EQ(exports.info(0x900, 0, 0, reinterpret_cast<void**>(&word), nullptr), FGE_OK);
  EXPECT_EQ(word, 0u);
  const std::string hap = readWholeFile(std::filesystem::path(a.path).parent_path().string() + "/" + a.name + ".hap");
  EXPECT_NE(hap.find(a.guid), std::string::npos);
}

// Only an overflow of exactly 1 fills the buffer; else the fuller buffer.
// Bit 5 of the extended status is the overflow flag as read (a 2 lands on
// bit 6), bits 6 and 7 the class of the fill level.
TEST_P(SablonLayer, FillLevelIsFullOnOverflowAndTheFullerBufferElse) {
  struct Case {
    std::uint32_t overflow;
    std::uint32_t first;
    std::uint32_t second;
    std::uint32_t fill[2];  // Sablon, Tirsk
    std::uint32_t ownBits[2];
  };
  const Case cases[] = {
      {1, 10, 0, {100, 100}, {0xE0, 0xE0}},  {2, 24, 0, {24, 24}, {0x40, 0x40}},  {0, 25, 0, {25, 25}, {0x40, 0x40}},
      {0, 49, 0, {49, 49}, {0x40, 0x40}},    {0, 50, 0, {50, 50}, {0x80, 0x80}},  {0, 74, 0, {74, 74}, {0x80, 0x80}},
      {0, 75, 0, {75, 75}, {0xC0, 0xC0}},    {0, 20, 60, {20, 60}, {0x00, 0x80}}, {0, 60, 20, {60, 60}, {0x80, 0x80}},
      {1, 20, 60, {100, 100}, {0xE0, 0xE0}}, {2, 30, 10, {30, 30}, {0x40, 0x40}},
  };
  const Applet& a = GetParam();
  const std::size_t which = a.name == "Sablon" ? 0 : 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.overflow) + " " + std::to_string(c.first) + " " + std::to_string(c.second));
    StartedApplet& started = start();
    for (std::int32_t port = 0; port < 2; ++port) {
      const auto dma = static_cast<std::uint32_t>(port);
      preset(processName(port, "Overflow_OverflowOccurred"), dma, c.overflow);
      preset(processName(port, "Buffer_0_DRAM_A_0_FillLevel"), dma, c.first);
      preset(processName(port, "Buffer_0_DRAM_A_1_FillLevel"), dma, c.second);
      EXPECT_EQ(started.get(110086, port), c.fill[which]) << port;
      EXPECT_EQ(started.get(2050, port) & 0xE0u, c.ownBits[which]) << port;
    }
  }
}

TEST_P(SablonLayer, StatusWordsAndTheirFailures) {
  StartedApplet& started = start();
  // velmsdk5's own word with every bit set, no overflow, empty buffers: the
  // applet's three bits replace velmsdk5's.
  ASSERT_EQ(velmsim_presetValueById(2050, 1, 0xFFFFFFFF), 0);
  preset(processName(1, "Overflow_OverflowOccurred"), 1, 0);
  for (const std::string& buffer : GetParam().buffers) {
    preset(processName(1, buffer), 1, 0);
  }
  EXPECT_EQ(started.get(2050, 1), 0xFFFFFF1Fu);
  EXPECT_EQ(started.get(2000, 1), 1u);
  std::uint32_t value = 0;
  EXPECT_EQ(started.get(600, 2, value), FGE_BAD_ARGUMENT);
  // Each buffer's failed read gives its code and leaves the caller's memory.
  for (const std::string& buffer : GetParam().buffers) {
    SCOPED_TRACE(buffer);
    preset(processName(0, "Overflow_OverflowOccurred"), 0, 0);
    failOnce(VELMSIM_FN_GET_PARAMETER_WITH_TYPE, processName(0, buffer));
    EXPECT_EQ(started.get(110086, 0, value), injectedStatus);
    EXPECT_EQ(value, 0xDEADBEEFu);
  }
}

// Port 0's own setters after the start-up defaults, each write failing in
// turn: the status, the old value, the board as before.
TEST_P(SablonLayer, EachFailingWriteGivesItsStatusAndPutsBackTheBoard) {
  for (const SetFault& c : GetParam().faults) {
    expectEachFailingWritePutsBack([this]() -> StartedApplet& { return start(0); }, c);
  }
}

INSTANTIATE_TEST_SUITE_P(Applets, SablonLayer, ::testing::Values(sablon(), tirsk()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace velm::test
