// One Ostrel object used from several threads at once, as a host's
// acquisition threads and its user interface do: four threads set and get
// parameters of every port while a fifth saves and loads configurations and
// builds the GenICam description of each port. Every request succeeds and
// every value read is one that some thread wrote (or the start value). Run
// under ThreadSanitizer (the tsan preset) this also proves there is no data
// race.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/reliability/ReliabilitySupport.h"
#include "velm/errors.h"
#include "tests/support/ParameterIds.h"

namespace velm::test {
namespace {

using namespace id;

constexpr int requestRounds = 150;
constexpr int configurationRounds = 20;

// What the setters write, start values included; a read outside these is a
// torn or stray value.
const std::vector<std::uint32_t> widths = {1024, 264, 520, 1032};
const std::vector<std::uint32_t> heights = {1024, 300, 700};
const std::vector<std::uint32_t> sources = {0, 3, 5, 7};
const std::vector<double> gains = {1.0, 1.5, 2.25, 3.75};

template <typename T>
bool oneOf(const std::vector<T>& values, T value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

std::uint32_t readUInt32(AppletSession& session, std::int32_t id, std::uint32_t dma, std::atomic<int>& failures) {
  std::uint32_t value = 0xFFFFFFFF;
  if (session.exports().getParameterWithType(session.handle(), id, &value, dma, PARAM_TYPE_UINT32) != FGE_OK) {
    ++failures;
  }
  return value;
}

// Sets on its own port, reads every port.
void requestLoop(AppletSession& session, std::uint32_t port, std::atomic<int>& failures, std::atomic<int>& strays) {
  const AppletExports& exports = session.exports();
  for (int round = 0; round < requestRounds; ++round) {
    const std::size_t pick = static_cast<std::size_t>(round) + port;
    std::uint32_t width = widths[pick % widths.size()];
    std::uint32_t height = heights[pick % heights.size()];
    std::uint32_t source = sources[pick % sources.size()];
    double gain = gains[pick % gains.size()];
    TableParameterEntry entry{.value = static_cast<std::uint32_t>(round % 256), .index = port};
    const bool accepted =
        exports.setParameterWithType(session.handle(), FG_WIDTH, &width, port, PARAM_TYPE_UINT32) == FGE_OK &&
        exports.setParameterWithType(session.handle(), FG_HEIGHT, &height, port, PARAM_TYPE_UINT32) == FGE_OK &&
        exports.setParameterWithType(session.handle(), FG_TRIGGERIN_SRC, &source, port, PARAM_TYPE_UINT32) ==
            FGE_OK &&
        exports.setParameterWithType(session.handle(), FG_PROCESSING_GAIN, &gain, port, PARAM_TYPE_DOUBLE) ==
            FGE_OK &&
        exports.setParameterWithType(session.handle(), FG_LUT_VALUE, &entry, port, PARAM_TYPE_TABLE_ENTRY) == FGE_OK;
    if (!accepted) {
      ++failures;
    }
    // The last error is the object's one integer, shared by every thread:
    // whatever it reads, it is one of the statuses the requests gave.
    if (session.lastError() != FGE_OK) {
      ++failures;
    }
    for (std::uint32_t dma = 0; dma < 4; ++dma) {
      strays += oneOf(widths, readUInt32(session, FG_WIDTH, dma, failures)) ? 0 : 1;
      strays += oneOf(heights, readUInt32(session, FG_HEIGHT, dma, failures)) ? 0 : 1;
      strays += oneOf(sources, readUInt32(session, FG_TRIGGERIN_SRC, dma, failures)) ? 0 : 1;
      double readGain = -1.0;
      if (exports.getParameterWithType(session.handle(), FG_PROCESSING_GAIN, &readGain, dma, PARAM_TYPE_DOUBLE) !=
          FGE_OK) {
        ++failures;
      }
      strays += oneOf(gains, readGain) ? 0 : 1;
    }
  }
}

// Saves, loads back and describes every port, over and over.
void configurationLoop(AppletSession& session, const std::string& directory, std::atomic<int>& failures) {
  const AppletExports& exports = session.exports();
  for (int round = 0; round < configurationRounds; ++round) {
    const std::string path = directory + "/round" + std::to_string(round % 2) + ".mcf";
    if (exports.saveConfig(session.handle(), path.c_str()) != FGE_OK ||
        exports.loadConfig(session.handle(), path.c_str()) != FGE_OK) {
      ++failures;
    }
    for (std::int32_t port = 0; port < 4; ++port) {
      std::uint64_t length = 0;
      if (exports.getParameterInfoXML(session.handle(), port, nullptr, &length) != FGE_OK) {
        ++failures;
        continue;
      }
      std::vector<char> document(length + 4096);
      length = document.size();
      if (exports.getParameterInfoXML(session.handle(), port, document.data(), &length) != FGE_OK) {
        ++failures;
      }
    }
  }
}

TEST(Concurrency, RequestsOnEveryPortWhileConfigurationsAreSavedLoadedAndDescribed) {
  velmsim_reset();
  const TemporaryDirectory directory;
  {
    AppletSession session(OSTREL_PATH, 0);
    ASSERT_EQ(session.startError(), FGE_OK);
    std::atomic<int> failures = 0;
    std::atomic<int> strays = 0;
    std::vector<std::thread> threads;
    for (std::uint32_t port = 0; port < 4; ++port) {
      threads.emplace_back([&, port] { requestLoop(session, port, failures, strays); });
    }
    threads.emplace_back([&] { configurationLoop(session, directory.path(), failures); });
    for (std::thread& thread : threads) {
      thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(strays.load(), 0);

    // Each port ends with values its own thread wrote last, or values a load
    // put back from a file saved meanwhile: all of them written values.
    for (std::uint32_t dma = 0; dma < 4; ++dma) {
      std::atomic<int> ignored = 0;
      EXPECT_TRUE(oneOf(widths, readUInt32(session, FG_WIDTH, dma, ignored)));
      EXPECT_TRUE(oneOf(sources, readUInt32(session, FG_TRIGGERIN_SRC, dma, ignored)));
    }
  }
  EXPECT_EQ(velmsim_openImageCount(), 0);
  EXPECT_EQ(velmsim_openSdkHandleCount(), 0);
  velmsim_reset();
}

constexpr std::int32_t INFO_DEVICE_HANDLE = 0x1030;
constexpr std::int32_t INFO_APPLET_HANDLE = 0x1040;
constexpr std::int32_t INFO_ENUM_VALUE = 0x1100;
constexpr int startRounds = 6;
constexpr int infoRounds = 400;

// Start-ups on three threads record the handles that Info hands out, while
// two more threads ask Info for them: every start succeeds and every device
// handle read is one that some start-up recorded.
TEST(Concurrency, InfoReadsTheLastHandlesWhileAppletsStartOnOtherThreads) {
  velmsim_reset();
  {
    // Started first, on this thread: it loads the SDK and the library once
    // and records the handles every reader may see from the beginning.
    AppletSession first(OSTREL_PATH, 1);
    ASSERT_EQ(first.startError(), FGE_OK);
    const AppletExports& exports = first.exports();

    std::mutex boardsLock;
    std::vector<VelmDeviceHandle*> boards = {first.board()};
    std::atomic<int> failures = 0;
    std::vector<std::thread> threads;
    for (int starter = 0; starter < 3; ++starter) {
      threads.emplace_back([&] {
        for (int round = 0; round < startRounds; ++round) {
          AppletSession session(OSTREL_PATH, 1);
          if (session.startError() != FGE_OK) {
            ++failures;
          }
          const std::lock_guard hold(boardsLock);
          boards.push_back(session.board());
        }
      });
    }
    std::vector<std::vector<void*>> seen(2);
    for (std::vector<void*>& devices : seen) {
      threads.emplace_back([&exports, &devices, &failures] {
        for (int round = 0; round < infoRounds; ++round) {
          void* device = nullptr;
          void* image = nullptr;
          if (exports.info(INFO_DEVICE_HANDLE, 0, 0, &device, nullptr) != FGE_OK ||
              exports.info(INFO_APPLET_HANDLE, 0, 0, &image, nullptr) != FGE_OK || image == nullptr ||
              exports.info(INFO_ENUM_VALUE, 0, 0, const_cast<char*>("MONO16"), nullptr) != 6) {
            ++failures;
          }
          devices.push_back(device);
        }
      });
    }
    for (std::thread& thread : threads) {
      thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(boards.size(), 19u);
    for (const std::vector<void*>& devices : seen) {
      for (void* device : devices) {
        EXPECT_TRUE(oneOf(boards, static_cast<VelmDeviceHandle*>(device))) << device;
      }
    }
  }
  EXPECT_EQ(velmsim_openImageCount(), 0);
  EXPECT_EQ(velmsim_openSdkHandleCount(), 0);
  velmsim_reset();
}

}  // namespace
}  // namespace velm::test
