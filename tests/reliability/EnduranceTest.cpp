// An applet (Ostrel, or the library VELM_ENDURANCE_APPLET names, so that a
// run can take any built applet) started and shut down ten thousand times,
// in the four ways a host
// starts it (with and without the start-up defaults, with direct register
// and design-parameter access off and on): every start succeeds, every image
// it opens is closed and every SDK handle it takes is freed again, and the
// process's resident memory stays flat once the first cycles have warmed the
// allocator. Built with LeakSanitizer (the asan preset) the process also ends
// without a leak.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "framework/os/Platform.h"
#include "tests/reliability/ReliabilitySupport.h"
#include "velm/errors.h"

namespace velm::test {
namespace {

// 10,000 starts in all. Under AddressSanitizer a start costs about ten times
// as much (a wide one a tenth of a second); its leak check already sees what
// a single start leaks, so there 2,000 starts prove as much in CI time.
#if defined(__SANITIZE_ADDRESS__)
constexpr int cyclesPerWay = 500;
#else
constexpr int cyclesPerWay = 2500;
#endif
// The resident size is first taken after this many cycles, when what the
// allocator keeps for reuse has grown to its working size.
constexpr int warmUpCycles = cyclesPerWay / 5;
// What the resident size may grow by from then on: an allocator's working
// set moves a little; a start that kept even 1 KiB would pass it long
// before the last cycle.
constexpr std::uint64_t residentGrowthAllowed = 1024 * 1024;
constexpr std::uint32_t withDefaults = 0;
constexpr std::uint32_t withoutDefaults = 1;

struct StartWay {
  std::string name;
  std::uint32_t flags;
  bool wideAccess;
};

class Endurance : public ::testing::TestWithParam<StartWay> {};

// The library under the loop.
std::string appletPath() {
  const std::optional<std::string> named = os::environmentVariable("VELM_ENDURANCE_APPLET");
  return named && !named->empty() ? *named : std::string(OSTREL_PATH);
}

// What a start without the register and design-parameter blocks publishes.
std::int32_t plainParameterCount(const std::string& path) {
  const ScopedEnvironment registers("VELM_ENABLE_DRA", std::nullopt);
  const ScopedEnvironment design("VELM_ENABLE_DKELA", std::nullopt);
  AppletSession session(path, 1);
  return session.object() != nullptr ? session.exports().getNrOfParameter(session.handle()) : -1;
}

TEST_P(Endurance, StartsAndStopsWithoutKeepingAnythingOpen) {
  const StartWay& way = GetParam();
  velmsim_reset();
  const std::string path = appletPath();
  SCOPED_TRACE(path);
  const std::int32_t plainCount = plainParameterCount(path);
  if (path == OSTREL_PATH) {
    EXPECT_EQ(plainCount, 93);
  }
  velmsim_reset();
  const std::optional<std::string> on = way.wideAccess ? std::optional<std::string>("1") : std::nullopt;
  const ScopedEnvironment registers("VELM_ENABLE_DRA", on);
  const ScopedEnvironment design("VELM_ENABLE_DKELA", on);
  // Kept loaded, so that each cycle is the applet's start and shut-down and
  // not the loader's.
  loadProcessSdk();
  const Library applet(path);
  ASSERT_TRUE(applet.loaded());
  const std::int32_t boards = velmsim_boardCount();
  std::int32_t parameterCount = 0;
  std::optional<std::uint64_t> residentAfterWarmUp;
  for (int cycle = 0; cycle < cyclesPerWay; ++cycle) {
    if (cycle == warmUpCycles) {
      residentAfterWarmUp = os::residentMemoryBytes();
    }
    {
      AppletSession session(path, way.flags);
      ASSERT_EQ(session.startError(), FGE_OK) << "cycle " << cycle;
      ASSERT_EQ(velmsim_openImageCount(), 1) << "cycle " << cycle;
      ASSERT_EQ(velmsim_openSdkHandleCount(), 1) << "cycle " << cycle;
      const std::int32_t count = session.exports().getNrOfParameter(session.handle());
      if (cycle == 0) {
        parameterCount = count;
      }
      ASSERT_EQ(count, parameterCount) << "cycle " << cycle;
    }
    ASSERT_EQ(velmsim_openImageCount(), 0) << "cycle " << cycle;
    ASSERT_EQ(velmsim_openSdkHandleCount(), 0) << "cycle " << cycle;
    ASSERT_EQ(velmsim_boardCount(), boards) << "cycle " << cycle;
    // The stand-ins' call log would otherwise grow with every start.
    velmsim_clearLog();
  }
  const std::optional<std::uint64_t> residentAtEnd = os::residentMemoryBytes();
  ASSERT_TRUE(residentAfterWarmUp.has_value() && residentAtEnd.has_value()) << "no resident size on this system";
  // The sanitizers' allocators hold freed memory back in a quarantine that
  // grows by design; their leak check stands in for this one there.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  EXPECT_LE(*residentAtEnd, *residentAfterWarmUp + residentGrowthAllowed)
      << "resident size " << *residentAfterWarmUp << " after " << warmUpCycles << " cycles, " << *residentAtEnd
      << " after " << cyclesPerWay;
#endif
  // The wide start publishes the registers and design parameters too.
  EXPECT_EQ(parameterCount > plainCount, way.wideAccess);
  velmsim_reset();
}

INSTANTIATE_TEST_SUITE_P(FourWays, Endurance,
                         ::testing::Values(StartWay{"Defaults", withDefaults, false},
                                           StartWay{"NoDefaults", withoutDefaults, false},
                                           StartWay{"DefaultsWideAccess", withDefaults, true},
                                           StartWay{"NoDefaultsWideAccess", withoutDefaults, true}),
                         [](const ::testing::TestParamInfo<StartWay>& info) { return info.param.name; });

}  // namespace
}  // namespace velm::test
