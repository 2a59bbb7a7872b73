// What every applet's dispatch by id refuses, and the answers it gives
// without the board: read-only parameters, ids that are no parameter, DMA
// indices without a port, the image name and the description query.

#include <cstring>
#include <string>
#include <vector>

#include "tests/suites/SuiteSupport.h"
#include "tests/support/ParameterIds.h"

namespace velm::test {
namespace {

using DispatchSuite = AppletSuite;
using NamedDispatchSuite = AppletSuite;

TEST_P(NamedDispatchSuite, ReadOnlyParametersRefuseASetWithoutAHardwareCall) {
  StartedApplet& started = start();
  for (std::int32_t port = 0; port < profile().portCount; ++port) {
    for (const auto& [id, name] : profile().readOnly) {
      velmsim_clearLog();
      EXPECT_EQ(started.set(id, 1, port), FGE_UNAVAILABLE) << where(port, name);
      EXPECT_EQ(callCount(), 0u) << where(port, name);
    }
  }
}

TEST_P(DispatchSuite, UnknownIdsAndDmaIndicesWithoutAPortAreBadArguments) {
  StartedApplet& started = start();
  AppletSession& session = started.started();
  std::uint32_t value = 0;
  for (const std::int32_t id : profile().unknownIds) {
    const std::string at = where(0, "id " + std::to_string(id));
    EXPECT_EQ(started.set(id, 1, 0), FGE_BAD_ARGUMENT) << at;
    EXPECT_EQ(started.lastError(), FGE_BAD_ARGUMENT) << at;
    EXPECT_EQ(started.get(id, 0, value), FGE_BAD_ARGUMENT) << at;
  }
  // FG_WIDTH, FG_NR_OF_DMAS (velmsdk5 answers it) and the unknown ids; the
  // caller's value stays.
  std::vector<std::int32_t> ids = {id::FG_WIDTH, id::FG_NR_OF_DMAS};
  ids.insert(ids.end(), profile().unknownIds.begin(), profile().unknownIds.end());
  for (const std::int32_t id : ids) {
    for (const std::uint32_t dma : {static_cast<std::uint32_t>(profile().portCount), 0xFFFFFFFFu}) {
      const std::string at = where(static_cast<std::int32_t>(dma), "id " + std::to_string(id));
      value = 1024;
      EXPECT_EQ(session.exports().setParameterWithType(session.handle(), id, &value, dma, PARAM_TYPE_UINT32),
                FGE_BAD_ARGUMENT)
          << at;
      EXPECT_EQ(session.exports().getParameterWithType(session.handle(), id, &value, dma, PARAM_TYPE_UINT32),
                FGE_BAD_ARGUMENT)
          << at;
      EXPECT_EQ(value, 1024u) << at;
    }
  }
  EXPECT_TRUE(hardwareCalls().empty()) << profile().name;
}

TEST_P(NamedDispatchSuite, TheImageNameIsTheAppletsOwn) {
  StartedApplet& started = start();
  for (std::int32_t port = 0; port < profile().portCount; ++port) {
    char name[PARAM_HAP_FILE_BUFFER_SIZE + 4];
    std::memset(name, 'x', sizeof name);
    EXPECT_EQ(started.started().exports().getParameterWithType(started.started().handle(), id::FG_HAP_FILE, name,
                                                               static_cast<std::uint32_t>(port), PARAM_TYPE_UINT32),
              FGE_OK)
        << where(port, "FG_HAP_FILE");
    EXPECT_STREQ(name, profile().hapFile.c_str()) << where(port, "FG_HAP_FILE");
    // Exactly the name and its NUL.
    EXPECT_EQ(name[profile().hapFile.size() + 1], 'x') << where(port, "FG_HAP_FILE");
  }
}

// The query writes the text over the name the buffer holds, the same on
// every port; a refused name stays.
TEST_P(NamedDispatchSuite, TheDescriptionQueryAnswersTheNamesText) {
  StartedApplet& started = start();
  for (std::int32_t port = 0; port < profile().portCount; ++port) {
    for (const DescriptionCase& c : profile().descriptions) {
      const std::string at = where(port, "description of \"" + c.name + "\"");
      char buffer[PARAM_DESCRIPTION_BUFFER_SIZE];
      std::memset(buffer, 'x', sizeof buffer);
      std::strcpy(buffer, c.name.c_str());
      EXPECT_EQ(
          started.started().exports().getParameterWithType(started.started().handle(), PARAM_ID_DESCRIPTION, buffer,
                                                           static_cast<std::uint32_t>(port), PARAM_TYPE_UINT32),
          c.status)
          << at;
      if (c.length != 0) {
        EXPECT_EQ(std::strlen(buffer), c.length) << at;
      } else {
        EXPECT_STREQ(buffer, c.text.c_str()) << at;
      }
    }
  }
}

// Every profile: the ports are all a profile needs.
VELM_SUITE_OVER_PROFILES(DispatchSuite, [](const AppletProfile&) { return true; });
VELM_SUITE_OVER_PROFILES(NamedDispatchSuite, [](const AppletProfile& p) { return !p.hapFile.empty(); });

}  // namespace
}  // namespace velm::test
