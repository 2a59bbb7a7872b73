/*
 * Checks how buildEventMaps turns runtime events, read from fake registry sources one index at a
 * time, and a schedule of alias steps into two maps: name to mask and mask to name. An event's bit
 * is one shifted left by its position in the list, whether or not it gets a name. Only kind-1
 * events enter the maps under their runtime name. An alias takes the bit of the first event whose
 * runtime name equals it and replaces that bit's name. Before each step, a name pass writes the
 * runtime names back, so in these schedules a bit keeps an alias as its name only when the last
 * step registers that alias.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "RegistrySupport.h"
#include "applets/common/ParameterRegistry.h"
#include "applets/family/areascan/AreaScanEvents.h"

namespace {

using velm::testing::FakeEvent;
using velm::testing::FakeRegistrySources;
using Masks = std::map<std::string, std::uint64_t, std::less<>>;
using Names = std::map<std::uint64_t, std::string>;

// Runtime names that areascan::eventSchedule aliases, as the tests show: pin0 to
// FG_TRIGGER_INPUT0_RISING, frameStart0 to FG_START_OF_FRAME_CAM_PORT_0, and override3 to
// FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CAM3.
constexpr const char* frameStart0 = "Device1_Process4_Trigger_Monitoring_FVALEvents_Cam0_FrameStart";
constexpr const char* pin0 = "Device1_Process4_Trigger_TriggerInput_InputEvents_InputEvents_Pin0";
constexpr const char* override3 = "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam3Override";

// Both directions are held as ordered maps, so EXPECT_EQ compares whole contents whatever order
// the built maps visit their entries in.
struct EventMaps {
  Masks masks;
  Names names;
};

// "E0", "E1", ...
std::string numbered(int index) {
  // Inserting 'E' in front of the digits turns 9 into "E9" and 63 into "E63".
  std::string name = std::to_string(index);
  name.insert(name.begin(), 'E');
  return name;
}

// The built maps as two ordered maps, to compare whole.
EventMaps build(FakeRegistrySources& sources, std::span<const velm::kit::EventStep> schedule) {
  const velm::EventMaps built = velm::kit::buildEventMaps(schedule, sources);
  EventMaps maps;
  // emplace keeps the first value for a key, so a key visited twice keeps its first value; the
  // expectations list each name and each mask once.
  built.forEachName([&maps](std::string_view name, std::uint64_t mask) { maps.masks.emplace(name, mask); });
  built.forEachMask([&maps](std::uint64_t mask, std::string_view name) { maps.names.emplace(mask, name); });
  return maps;
}

// A at 0 gets 1; B at 1 would get 2 but is kind 2 and is left out; C at 2 gets 4. The bit follows
// the position, not the count of named events.
TEST(OstrelEvents, OnlyKindOneEventsGetTheirOwnNameAndBitsArePositional) {
  FakeRegistrySources sources;
  sources.events = {FakeEvent{"A", 1}, FakeEvent{"B", 2}, FakeEvent{"C", 1}};

  const EventMaps maps = build(sources, velm::areascan::eventSchedule);

  EXPECT_EQ(maps.masks, (Masks{{"A", 1}, {"C", 4}}));
  EXPECT_EQ(maps.names, (Names{{1, "A"}, {4, "C"}}));
}

// Other 0 gives 1, pin0 1 gives 2, frameStart0 2 gives 4, and the lower-case name 3 gives 8.
// frameStart0 is kind 3 and has no name entry, yet its alias still takes bit 4. The lower-case
// name matches no alias because matching is case-sensitive.
TEST(OstrelEvents, AliasesShareTheBitOfTheirRuntimeEventWhateverItsKind) {
  FakeRegistrySources sources;
  sources.events = {FakeEvent{"Other", 1}, FakeEvent{pin0, 1}, FakeEvent{frameStart0, 3},
                    FakeEvent{"device1_process4_trigger_monitoring_monitoringevents_cam3override", 1}};

  const EventMaps maps = build(sources, velm::areascan::eventSchedule);

  EXPECT_EQ(maps.masks, (Masks{{"Other", 1},
                               {pin0, 2},
                               {"FG_TRIGGER_INPUT0_RISING", 2},
                               {"FG_START_OF_FRAME_CAM_PORT_0", 4},
                               {"device1_process4_trigger_monitoring_monitoringevents_cam3override", 8}}));
  // The alias replaces the runtime name of its bit; names match with case only.
  EXPECT_EQ(maps.names, (Names{{1, "Other"},
                               {2, "FG_TRIGGER_INPUT0_RISING"},
                               {4, "FG_START_OF_FRAME_CAM_PORT_0"},
                               {8, "device1_process4_trigger_monitoring_monitoringevents_cam3override"}}));
}

// override3 sits at 2 (bit 4) and at 5 (bit 32). Its name entry is overwritten to 32, while the
// alias binds to the first match, bit 4, and takes over that bit's name. X, Y, Z and W are kind 2
// and absent.
TEST(OstrelEvents, RepeatedRuntimeNameKeepsItsLaterBitWhileTheAliasTakesTheFirst) {
  FakeRegistrySources sources;
  sources.events = {FakeEvent{"X", 2}, FakeEvent{"Y", 2}, FakeEvent{override3, 1},
                    FakeEvent{"Z", 2}, FakeEvent{"W", 2}, FakeEvent{override3, 1}};

  const EventMaps maps = build(sources, velm::areascan::eventSchedule);

  EXPECT_EQ(maps.masks, (Masks{{override3, 32}, {"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CAM3", 4}}));
  EXPECT_EQ(maps.names, (Names{{4, "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CAM3"}, {32, override3}}));
}

// A null entry at 10 ends the list, so After is never read and index 10 is the last one asked.
// With 70 events, reading stops after index 63, because a 64-bit mask has no bit for E64.
TEST(OstrelEvents, ListEndsAtTheFirstGapAndAfterSixtyFourEvents) {
  FakeRegistrySources gap;
  for (int i = 0; i < 10; ++i) {
    gap.events.push_back(FakeEvent{numbered(i), 1});
  }
  gap.events.push_back(std::nullopt);
  gap.events.push_back(FakeEvent{"After", 1});
  const EventMaps gapMaps = build(gap, velm::areascan::eventSchedule);
  EXPECT_EQ(gapMaps.masks.size(), 10u);
  EXPECT_EQ(gapMaps.masks.at("E9"), 512u);
  EXPECT_EQ(gap.highestEventAsked, 10);

  FakeRegistrySources many;
  for (int i = 0; i < 70; ++i) {
    many.events.push_back(FakeEvent{numbered(i), 1});
  }
  const EventMaps manyMaps = build(many, velm::areascan::eventSchedule);
  EXPECT_EQ(manyMaps.masks.size(), 64u);
  EXPECT_EQ(manyMaps.masks.at("E63"), 0x8000000000000000u);
  EXPECT_FALSE(manyMaps.masks.contains("E64"));
  EXPECT_EQ(many.highestEventAsked, 63);
}

// An empty source list yields no entries in either map.
TEST(OstrelEvents, WithoutEventsBothMapsStayEmpty) {
  FakeRegistrySources sources;
  const EventMaps maps = build(sources, velm::areascan::eventSchedule);
  EXPECT_TRUE(maps.masks.empty());
  EXPECT_TRUE(maps.names.empty());
}

// An applet that repeats the name pass before each port's aliases: the
// earlier port's kind-1 event gets its runtime name back.
TEST(EventSchedule, ANamePassBeforeEachStepRewritesRuntimeNames) {
  // Step 0 aliases Start0 (bit 1) and step 1 aliases Start1 (bit 2). The name pass before step 1
  // gives bit 1 its runtime name back, while both alias keys stay in the masks.
  static constexpr velm::kit::EventAlias port0[] = {{.alias = "FG_START_OF_FRAME_CAM_PORT_0", .runtimeName = "Start0"}};
  static constexpr velm::kit::EventAlias port1[] = {{.alias = "FG_START_OF_FRAME_CAM_PORT_1", .runtimeName = "Start1"}};
  static constexpr velm::kit::EventStep perPort[] = {{.aliases = port0}, {.aliases = port1}};
  FakeRegistrySources sources;
  sources.events = {FakeEvent{"Start0", 1}, FakeEvent{"Start1", 1}};

  const EventMaps maps = build(sources, perPort);

  EXPECT_EQ(maps.names, (Names{{1, "Start0"}, {2, "FG_START_OF_FRAME_CAM_PORT_1"}}));
  EXPECT_EQ(
      maps.masks,
      (Masks{{"Start0", 1}, {"Start1", 2}, {"FG_START_OF_FRAME_CAM_PORT_0", 1}, {"FG_START_OF_FRAME_CAM_PORT_1", 2}}));
}

// Two ports, one step each, whose lists are the port's own aliases, the
// trigger inputs' edges that both steps share, and the port's monitoring
// alias: the shared list is registered again by the second step and keeps
// its aliases; port 0's own kind-1 events get their runtime names back.
TEST(EventSchedule, AStepRegistersItsListsInOrderAndAListMayServeSeveralSteps) {
  static constexpr velm::kit::EventAlias own0[] = {{.alias = "FG_OVERFLOW_CAM0", .runtimeName = "Overflow0"}};
  static constexpr velm::kit::EventAlias own1[] = {{.alias = "FG_OVERFLOW_CAM1", .runtimeName = "Overflow1"}};
  // inputs appears in both steps, so the second step registers its aliases again after the name
  // pass. NotPin0 is kind 2, so FALLING names bit 8 although NotPin0 itself never appears.
  static constexpr velm::kit::EventAlias inputs[] = {
      {.alias = "FG_TRIGGER_INPUT0_RISING", .runtimeName = "Pin0"},
      {.alias = "FG_TRIGGER_INPUT0_FALLING", .runtimeName = "NotPin0"},
  };
  static constexpr velm::kit::EventAlias monitoring0[] = {{.alias = "FG_TRIGGER_OUTPUT_CAM0", .runtimeName = "Out0"}};
  static constexpr velm::kit::EventAlias monitoring1[] = {{.alias = "FG_TRIGGER_OUTPUT_CAM1", .runtimeName = "Out1"}};
  static constexpr velm::kit::EventStep perPort[] = {{.aliases = {own0, inputs, monitoring0}},
                                                     {.aliases = {own1, inputs, monitoring1}}};
  FakeRegistrySources sources;
  sources.events = {FakeEvent{"Overflow0", 1}, FakeEvent{"Overflow1", 1}, FakeEvent{"Pin0", 1},
                    FakeEvent{"NotPin0", 2},   FakeEvent{"Out0", 1},      FakeEvent{"Out1", 1}};

  const EventMaps maps = build(sources, perPort);

  EXPECT_EQ(maps.names, (Names{{1, "Overflow0"},
                               {2, "FG_OVERFLOW_CAM1"},
                               {4, "FG_TRIGGER_INPUT0_RISING"},
                               {8, "FG_TRIGGER_INPUT0_FALLING"},
                               {16, "Out0"},
                               {32, "FG_TRIGGER_OUTPUT_CAM1"}}));
  EXPECT_EQ(maps.masks, (Masks{{"Overflow0", 1},
                               {"Overflow1", 2},
                               {"Pin0", 4},
                               {"Out0", 16},
                               {"Out1", 32},
                               {"FG_OVERFLOW_CAM0", 1},
                               {"FG_OVERFLOW_CAM1", 2},
                               {"FG_TRIGGER_INPUT0_RISING", 4},
                               {"FG_TRIGGER_INPUT0_FALLING", 8},
                               {"FG_TRIGGER_OUTPUT_CAM0", 16},
                               {"FG_TRIGGER_OUTPUT_CAM1", 32}}));
}

}  // namespace
