// Configuration files of every applet through Fg_saveConfig and
// Fg_loadConfig: the file of the start state byte for byte, and a changed
// state carried to a second object.

#include <string>

#include "tests/suites/SuiteSupport.h"

namespace velm::test {
namespace {

class ConfigSuite : public AppletSuite {
 protected:
  std::string path(const std::string& name) const { return directory.path() + "/" + name; }
  std::string savedBy(StartedApplet& object, const std::string& name) {
    EXPECT_EQ(object.save(path(name)), FGE_OK) << where("save of " + name);
    return readWholeFile(path(name));
  }

  TemporaryDirectory directory;
};

using ConfigFileSuite = ConfigSuite;
using ConfigRoundTripSuite = ConfigSuite;

// The file loads back with every key read.
TEST_P(ConfigFileSuite, TheStartStateSavesTheFileOfDefaultsAndLoadsItBack) {
  const std::string defaults =
      profile().defaultsFileText ? profile().defaultsFileText() : readWholeFile(profile().defaultsFile);
  for (const std::uint32_t flags : profile().defaultsFileFlags) {
    const std::string at = where("flags " + std::to_string(flags));
    StartedApplet& object = start(flags);
    EXPECT_EQ(savedBy(object, "start.mcf"), defaults) << at;
    EXPECT_EQ(object.load(path("start.mcf")), FGE_OK) << at;
    EXPECT_EQ(object.lastError(), FGE_OK) << at;
    EXPECT_EQ(savedBy(object, "again.mcf"), defaults) << at;
  }
}

TEST_P(ConfigRoundTripSuite, AChangedStateCarriesOverToASecondObject) {
  StartedApplet& first = start(0);
  for (const PortSet& change : profile().changedState) {
    ASSERT_EQ(change.isDouble ? first.setDouble(change.id, change.real, change.port)
                              : first.set(change.id, change.value, change.port),
              FGE_OK)
        << where(change.port, change.name);
  }
  const std::string saved = savedBy(first, "changed.mcf");

  StartedApplet second(profile().path, 0);
  velmsim_clearLog();
  ASSERT_EQ(second.load(path("changed.mcf")), FGE_OK) << profile().name;
  EXPECT_EQ(savedBy(second, "reloaded.mcf"), saved) << profile().name;
  for (const PortValue& expected : profile().changedReads) {
    expectValue(second, expected.port, expected, where(expected.port, expected.name));
  }
  for (const BoardValue& expected : profile().changedBoard) {
    EXPECT_EQ(second.designValue(expected.designName, expected.dma), expected.value)
        << where(static_cast<std::int32_t>(expected.dma), expected.designName);
  }
}

VELM_SUITE_OVER_PROFILES(ConfigFileSuite,
                         [](const AppletProfile& p) { return !p.defaultsFile.empty() || bool(p.defaultsFileText); });
VELM_SUITE_OVER_PROFILES(ConfigRoundTripSuite, [](const AppletProfile& p) {
  return !p.changedState.empty() && !p.changedReads.empty();
});

}  // namespace
}  // namespace velm::test
