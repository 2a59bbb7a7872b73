#pragma once

// An applet's own setter against a failing board: the set is made once with
// its writes recorded; then, afresh each time, each of those writes fails
// once. The set gives that status, the getter the value from before, the
// board holds again what it held before, and the same set then succeeds.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/applet/AppletSessionSupport.h"

namespace velm::test {

struct SetFault {
  const char* name;
  std::int32_t id;
  std::uint32_t value;
  bool real = false;
  // Sets made first on the same port, so that the set reaches every write.
  std::vector<std::pair<std::int32_t, std::uint32_t>> before = {};
};

namespace detail {

inline std::int32_t setFaultCase(StartedApplet& applet, const SetFault& c) {
  return c.real ? applet.setDouble(c.id, c.value, 0) : applet.set(c.id, c.value, 0);
}

inline std::uint32_t faultCaseValue(StartedApplet& applet, const SetFault& c) {
  return c.real ? static_cast<std::uint32_t>(applet.getDouble(c.id, 0)) : applet.get(c.id, 0);
}

struct BoardCell {
  std::int32_t status;
  std::uint64_t value;
  bool operator==(const BoardCell&) const = default;
};

inline std::vector<BoardCell> boardCells(StartedApplet& applet, const std::vector<std::string>& names) {
  std::vector<BoardCell> cells;
  for (const std::string& name : names) {
    BoardCell cell{0, 0};
    cell.status = velmsim_designValue(applet.started().board(), name.c_str(), 0, &cell.value, nullptr);
    cells.push_back(cell);
  }
  return cells;
}

}  // namespace detail

// Port 0's set of the case, walked through its writes; `start` gives a fresh
// applet with the start-up defaults written and the log cleared.
template <typename Start>
void expectEachFailingWritePutsBack(Start start, const SetFault& c) {
  SCOPED_TRACE(c.name);
  std::vector<std::string> written;
  {
    StartedApplet& applet = start();
    for (const auto& [id, value] : c.before) {
      ASSERT_EQ(applet.set(id, value, 0), FGE_OK);
    }
    velmsim_clearLog();
    ASSERT_EQ(detail::setFaultCase(applet, c), FGE_OK);
    for (const VelmsimCall& call : callsOf(VELMSIM_FN_SET_PARAMETER_WITH_TYPE)) {
      written.emplace_back(call.name);
    }
  }
  ASSERT_FALSE(written.empty());
  for (std::size_t k = 0; k < written.size(); ++k) {
    SCOPED_TRACE(written[k]);
    StartedApplet& applet = start();
    for (const auto& [id, value] : c.before) {
      ASSERT_EQ(applet.set(id, value, 0), FGE_OK);
    }
    const std::uint32_t kept = detail::faultCaseValue(applet, c);
    const std::vector<detail::BoardCell> boardBefore = detail::boardCells(applet, written);
    std::uint32_t nth = 1;
    for (std::size_t i = 0; i < k; ++i) {
      nth += written[i] == written[k] ? 1 : 0;
    }
    failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, written[k], nth);
    EXPECT_EQ(detail::setFaultCase(applet, c), injectedStatus);
    EXPECT_EQ(detail::faultCaseValue(applet, c), kept);
    EXPECT_EQ(detail::boardCells(applet, written), boardBefore);
    EXPECT_EQ(detail::setFaultCase(applet, c), FGE_OK);
  }
}

}  // namespace velm::test
