// The kit's two probe applets, for the suites their data reaches: KitProbe
// (two ports, the earlier revision) and TriggerProbe (two ports, four pulse
// form generators). They prove that the generic code takes a port count and
// a revision other than Ostrel's.

#include "tests/suites/Profiles.h"
#include "tests/suites/TriggerProfile.h"

namespace velm::test {
namespace {

AppletProfile makeKitProbe() {
  AppletProfile p;
  p.name = "KitProbe";
  p.path = KIT_PROBE_PATH;
  p.portCount = 2;
  p.startValues = {{"FG_WIDTH", 100, 1024}, {"FG_TIMEOUT", 600, 1000000}};
  p.valuesWithoutDefaults = {{"FG_WIDTH", 100, 1024},
                             {"FG_APPLET_VERSION", 24020, 2},
                             {"FG_APPLET_REVISION", 24030, 4},
                             {"FG_APPLET_ID", 24010, 0}};
  p.changedState = {{1, "FG_WIDTH", 100, 2048}};
  p.changedReads = {{0, "FG_WIDTH", 100, 1024}, {1, "FG_WIDTH", 100, 2048}};
  return p;
}

AppletProfile makeTriggerProbe() {
  AppletProfile p;
  p.name = "TriggerProbe";
  p.path = TRIGGER_PROBE_PATH;
  p.portCount = 2;
  p.startValues = {{"FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE", 300224, 1},
                   {"FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE", 300228, 1}};
  p.valuesWithoutDefaults = p.startValues;
  // The probe's configuration file holds no generator values: no round trip.
  p.trigger = &triggerProbeTrigger();
  return p;
}

}  // namespace

const AppletProfile& kitProbeProfile() {
  static const AppletProfile profile = makeKitProbe();
  return profile;
}

const AppletProfile& triggerProbeProfile() {
  static const AppletProfile profile = makeTriggerProbe();
  return profile;
}

}  // namespace velm::test
