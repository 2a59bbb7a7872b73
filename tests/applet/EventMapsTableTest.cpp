// The event maps' own table: many names that differ in one place only, names
// assigned again, and names by bit; the texts stay with the maps when they move.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/EventMaps.h"

namespace velm {
namespace {

// Every name built here shares the same long prefix and suffix and differs only in the camera
// number, so a lookup has to compare the whole name and cannot stop at a common prefix.
std::string longName(int number) {
  return "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam" + std::to_string(number) + "_Override";
}

TEST(EventMapsTable, EveryNameFindsItsLastMaskAmongNamesThatDifferInOnePlace) {
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) {
    names.push_back(longName(i));
  }
  names.push_back("");
  names.push_back("E");
  names.push_back("E7");
  EventMaps::Builder builder;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Name i gets the mask 1 << (i % 64), so the masks wrap every 64 names: index 64 lands on bit
    // 0 again, and index 299 lands on bit 43 (299 - 256).
    builder.setMask(names[i], std::uint64_t{1} << (i % 64), EventMaps::hashOf(names[i]));
  }
  // Assigned again: the later mask stands.
  builder.setMask(names[5], 0x8000000000000000u, EventMaps::hashOf(names[5]));
  const EventMaps maps = builder.build();

  EXPECT_EQ(maps.maskOf(longName(0)), std::optional<std::uint64_t>(1));
  EXPECT_EQ(maps.maskOf(longName(5)), std::optional<std::uint64_t>(0x8000000000000000u));
  EXPECT_EQ(maps.maskOf(longName(64)), std::optional<std::uint64_t>(1));
  // The three short names come after the 300 long ones, so "" is index 300 (bit 44), "E" is 301
  // (bit 45) and "E7" is 302 (bit 46).
  EXPECT_EQ(maps.maskOf(longName(299)), std::optional<std::uint64_t>(std::uint64_t{1} << 43));
  EXPECT_EQ(maps.maskOf(""), std::optional<std::uint64_t>(std::uint64_t{1} << 44));
  EXPECT_EQ(maps.maskOf("E"), std::optional<std::uint64_t>(std::uint64_t{1} << 45));
  EXPECT_EQ(maps.maskOf("E7"), std::optional<std::uint64_t>(std::uint64_t{1} << 46));
  // These are near misses of stored names: one character more, one character less, a different
  // case, and a camera number one past the last.
  for (const char* absent : {"E8", "e", "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam300_Override",
                             "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam1_Overrid",
                             "device1_process4_trigger_monitoring_monitoringevents_cam1_override"}) {
    EXPECT_EQ(maps.maskOf(absent), std::nullopt) << absent;
  }
  std::size_t count = 0;
  maps.forEachName([&count](std::string_view, std::uint64_t) { ++count; });
  // There are 303 names (300 long and 3 short), and assigning names[5] a second time does not add
  // an entry.
  EXPECT_EQ(count, 303u);
}

TEST(EventMapsTable, NamesByBitTakeTheLastAssignmentAndOnlyOneBitMasks) {
  EventMaps::Builder builder;
  builder.setName(0, "First");
  builder.setName(63, "Top");
  builder.setName(0, "Again");
  EventMaps built = builder.build();
  // The maps are moved before any lookup, so the text pointers that nameOf returns must still be
  // valid in the new object.
  const EventMaps maps = std::move(built);

  EXPECT_STREQ(maps.nameOf(1), "Again");
  EXPECT_STREQ(maps.nameOf(0x8000000000000000u), "Top");
  // A zero mask, a mask for a bit that was never named, and a mask with two bits set all get
  // nullptr.
  EXPECT_EQ(maps.nameOf(0), nullptr);
  EXPECT_EQ(maps.nameOf(2), nullptr);
  EXPECT_EQ(maps.nameOf(0x8000000000000001u), nullptr);
  // A name set by bit is not found by maskOf, because the two lookups keep separate tables.
  EXPECT_EQ(maps.maskOf("Top"), std::nullopt);
}

TEST(EventMapsTable, EmptyMapsAnswerNothing) {
  const EventMaps maps = EventMaps::Builder().build();
  EXPECT_EQ(maps.maskOf(""), std::nullopt);
  EXPECT_EQ(maps.nameOf(1), nullptr);
  // Default-constructed maps must answer the same way as maps built empty.
  const EventMaps never;
  EXPECT_EQ(never.maskOf("A"), std::nullopt);
  EXPECT_EQ(never.nameOf(1), nullptr);
}

}  // namespace
}  // namespace velm
