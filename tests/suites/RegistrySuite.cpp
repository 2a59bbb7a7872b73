// The registry of every applet through its exports: parameters by index,
// name and id, names no parameter has, and the design parameters the
// start-up looks up in order.

#include <string>
#include <vector>

#include "tests/suites/SuiteSupport.h"

namespace velm::test {
namespace {

using RegistrySuite = AppletSuite;

// Both variables are held absent for this test, so the count and rows compared below are those of
// an applet started without them.
TEST_P(RegistrySuite, ParametersByIndexNameAndId) {
  ScopedEnvironment dra("VELM_ENABLE_DRA", std::nullopt);
  ScopedEnvironment dkela("VELM_ENABLE_DKELA", std::nullopt);
  AppletSession& session = start().started();
  const AppletExports& call = session.exports();
  VelmAppletObject** handle = session.handle();

  // Asserted first, since the index probes below, and the one just past the end, are only
  // meaningful against this count.
  ASSERT_EQ(call.getNrOfParameter(handle), profile().parameterCount) << profile().name;
  for (const IndexedParameter& row : profile().parameters) {
    const std::string at = where("index " + std::to_string(row.index) + " " + row.name);
    // A negative index marks a row that is checked by name only.
    if (row.index >= 0) {
      EXPECT_STREQ(call.getParameterName(handle, row.index), row.name.c_str()) << at;
      EXPECT_EQ(call.getParameterId(handle, row.index), row.id) << at;
    }
    EXPECT_EQ(call.getParameterIdByName(handle, row.name.c_str()), row.id) << at;
    EXPECT_EQ(session.lastError(), FGE_OK) << at;
  }
  // The index equal to the count is the first past the end. There the name comes back null with
  // FGE_BAD_ARGUMENT as the last error, while the id call returns the error code itself, as it
  // also does for -1.
  EXPECT_EQ(call.getParameterName(handle, profile().parameterCount), nullptr) << profile().name;
  EXPECT_EQ(session.lastError(), FGE_BAD_ARGUMENT) << profile().name;
  EXPECT_EQ(call.getParameterId(handle, profile().parameterCount), FGE_BAD_ARGUMENT) << profile().name;
  EXPECT_EQ(call.getParameterId(handle, -1), FGE_BAD_ARGUMENT) << profile().name;
  for (const std::string& unknown : profile().unknownNames) {
    EXPECT_EQ(call.getParameterIdByName(handle, unknown.c_str()), FGE_BAD_ARGUMENT) << where(unknown);
  }
}

// Resets the simulator before starting, so the log holds only this start-up's lookups. The size is
// asserted before names[position] is read, and each lookup must have found a nonzero id.
TEST_P(RegistrySuite, StartUpLooksTheDesignParametersUpInOrder) {
  velmsim_reset();
  applet = std::make_unique<StartedApplet>(profile().path, 1);
  std::vector<std::string> names;
  for (const VelmsimCall& lookup : callsOf(VELMSIM_FN_GET_PARAMETER_ID_BY_NAME)) {
    names.push_back(lookup.name);
    EXPECT_NE(lookup.id, 0) << where(std::string(lookup.name) + " is unknown to the image");
  }
  ASSERT_EQ(names.size(), profile().designLookupCount) << profile().name;
  for (const auto& [position, name] : profile().designLookups) {
    EXPECT_EQ(names[position], name) << where("look-up " + std::to_string(position));
  }
}

VELM_SUITE_OVER_PROFILES(RegistrySuite, [](const AppletProfile& p) { return p.parameterCount > 0; });

}  // namespace
}  // namespace velm::test
