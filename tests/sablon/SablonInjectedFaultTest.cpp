// Sablon's own setters against a failing board: each set is made once with
// its writes recorded; then, afresh each time, each of those writes fails
// once. The set gives that status, the getter the value from before, the
// board holds again what it held before, and the same set then succeeds.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/sablon/SablonSupport.h"

namespace velm::test {
namespace {

struct FaultCase {
  const char* name;
  std::int32_t id;
  std::uint32_t value;
  bool real = false;
  // Sets made first, so that the set reaches every write.
  std::vector<std::pair<std::int32_t, std::uint32_t>> before = {};
};

const FaultCase cases[] = {
    {"camera type", id::FG_GBE_CAMTYPE, 2},
    {"MTU", id::FG_MTU_SIZE, 9036},
    {"swap", id::FG_SWAP_CHANNELS, 0},
    {"camera width", id::FG_CAMERA_WIDTH, 2048},
    {"width", id::FG_WIDTH, 512},
    {"x offset", id::FG_XOFFSET, 8},
    {"y offset", id::FG_YOFFSET, 1, false, {{id::FG_BAYERINIT, 3}}},
    {"pattern", id::FG_BAYERINIT, 1, false, {{id::FG_YOFFSET, 1}}},
    {"green gain", id::FG_SCALINGFACTOR_GREEN, 2, true},
};

using SablonInjectedFault = SablonTest;

std::int32_t setCase(StartedApplet& sablon, const FaultCase& c, std::uint32_t value) {
  return c.real ? sablon.setDouble(c.id, value, 0) : sablon.set(c.id, value, 0);
}

struct Cell {
  std::int32_t status;
  std::uint64_t value;
  bool operator==(const Cell&) const = default;
};

std::vector<Cell> boardCells(StartedApplet& sablon, const std::vector<std::string>& names) {
  std::vector<Cell> cells;
  for (const std::string& name : names) {
    Cell cell{0, 0};
    cell.status = velmsim_designValue(sablon.started().board(), name.c_str(), 0, &cell.value, nullptr);
    cells.push_back(cell);
  }
  return cells;
}

TEST_F(SablonInjectedFault, EachFailingWriteGivesItsStatusAndPutsBackTheBoard) {
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> written;
    {
      StartedApplet& sablon = start(0);
      for (const auto& [id, value] : c.before) {
        ASSERT_EQ(sablon.set(id, value, 0), FGE_OK);
      }
      velmsim_clearLog();
      ASSERT_EQ(setCase(sablon, c, c.value), FGE_OK);
      for (const VelmsimCall& call : callsOf(VELMSIM_FN_SET_PARAMETER_WITH_TYPE)) {
        written.emplace_back(call.name);
      }
    }
    ASSERT_FALSE(written.empty());
    for (std::size_t k = 0; k < written.size(); ++k) {
      SCOPED_TRACE(written[k]);
      StartedApplet& sablon = start(0);
      for (const auto& [id, value] : c.before) {
        ASSERT_EQ(sablon.set(id, value, 0), FGE_OK);
      }
      const std::uint32_t kept = c.real ? static_cast<std::uint32_t>(sablon.getDouble(c.id, 0)) : sablon.get(c.id, 0);
      const std::vector<Cell> boardBefore = boardCells(sablon, written);
      std::uint32_t nth = 1;
      for (std::size_t i = 0; i < k; ++i) {
        nth += written[i] == written[k] ? 1 : 0;
      }
      failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, written[k], nth);
      EXPECT_EQ(setCase(sablon, c, c.value), injectedStatus);
      const std::uint32_t now = c.real ? static_cast<std::uint32_t>(sablon.getDouble(c.id, 0)) : sablon.get(c.id, 0);
      EXPECT_EQ(now, kept);
      EXPECT_EQ(boardCells(sablon, written), boardBefore);
      EXPECT_EQ(setCase(sablon, c, c.value), FGE_OK);
    }
  }
}

}  // namespace
}  // namespace velm::test
