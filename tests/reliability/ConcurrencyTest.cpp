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
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/reliability/ReliabilitySupport.h"
#include "velm/ParameterNode.h"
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
        exports.setParameterWithType(session.handle(), FG_TRIGGERIN_SRC, &source, port, PARAM_TYPE_UINT32) == FGE_OK &&
        exports.setParameterWithType(session.handle(), FG_PROCESSING_GAIN, &gain, port, PARAM_TYPE_DOUBLE) == FGE_OK &&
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

// A host holds the trees Fg_getParameterInfo hands out and reads them on a
// thread of its own, while sets on other threads rewrite access flags and
// limits of their nodes. The readers here read those fields as a careful
// host does, with relaxed atomic loads; under ThreadSanitizer this proves
// that every store on the applet's side is atomic too.

constexpr int setRounds = 50;

// A set a writer thread repeats on each of its ports, taking the values in
// turn: unsigned values, or doubles where `reals` holds them.
struct RepeatedSet {
  std::int32_t id;
  std::vector<std::uint32_t> values;
  std::vector<double> reals = {};
};

enum class NodeField { access, minimum, maximum };

// A published field of every port's node of `id`, and each value a reader
// may find in it: the start value and those the sets give it.
struct WatchedField {
  std::int32_t id;
  NodeField field;
  std::vector<double> values;
};

struct TreeUnderSets {
  std::string applet;
  std::string path;
  std::int32_t portCount;
  std::vector<RepeatedSet> sets;
  std::vector<WatchedField> watched;
};

template <typename Field>
double loadRelaxed(Field& field) {
  return static_cast<double>(std::atomic_ref<Field>(field).load(std::memory_order_relaxed));
}

// The field as the reader finds it; nothing for a field the node's type lacks.
std::optional<double> readField(ParameterNode& node, NodeField field) {
  if (field == NodeField::access) {
    return loadRelaxed(node.access);
  }
  const bool minimum = field == NodeField::minimum;
  switch (node.type) {
    case PARAM_NODE_UINT:
      return loadRelaxed(minimum ? node.uintRange.min : node.uintRange.max);
    case PARAM_NODE_INT:
      return loadRelaxed(minimum ? node.intRange.min : node.intRange.max);
    case PARAM_NODE_INT64:
    case PARAM_NODE_TYPE_12:
      return loadRelaxed(minimum ? node.int64Range.min : node.int64Range.max);
    case PARAM_NODE_DOUBLE:
      return loadRelaxed(minimum ? node.doubleRange.min : node.doubleRange.max);
    default:
      return std::nullopt;
  }
}

// What the readers found: fields outside their watched values, and watched
// nodes missing from a port's tree in a walk.
struct WalkFindings {
  std::atomic<int> strays = 0;
  std::atomic<int> missing = 0;
  std::atomic<int> walks = 0;
};

// Every node of the port, categories followed from the root chain down; the
// fields of every parameter node are read, the watched ones checked.
void walkPort(ParameterNode* root, const TreeUnderSets& row, WalkFindings& findings) {
  std::vector<int> seen(row.watched.size(), 0);
  std::vector<ParameterNode*> pending;
  for (ParameterNode* node = root; node != nullptr; node = node->next) {
    pending.push_back(node);
  }
  while (!pending.empty()) {
    ParameterNode* node = pending.back();
    pending.pop_back();
    if (node->type == PARAM_NODE_CATEGORY) {
      for (std::int32_t child = 0; child < node->category.childCount; ++child) {
        pending.push_back(node->category.children[child]);
      }
      continue;
    }
    for (const NodeField field : {NodeField::access, NodeField::minimum, NodeField::maximum}) {
      const std::optional<double> value = readField(*node, field);
      for (std::size_t i = 0; i < row.watched.size(); ++i) {
        const WatchedField& watched = row.watched[i];
        if (watched.id == node->id && watched.field == field) {
          ++seen[i];
          findings.strays += value && oneOf(watched.values, *value) ? 0 : 1;
        }
      }
    }
  }
  findings.missing += static_cast<int>(std::count(seen.begin(), seen.end(), 0));
}

// One port's sets, round after round; the values start at a different place
// on each port.
void repeatSets(AppletSession& session, const TreeUnderSets& row, std::uint32_t port, std::atomic<int>& failures) {
  for (int round = 0; round < setRounds; ++round) {
    for (const RepeatedSet& set : row.sets) {
      const std::size_t pick = static_cast<std::size_t>(round) + port;
      std::int32_t status = FGE_OK;
      if (set.reals.empty()) {
        std::uint32_t value = set.values[pick % set.values.size()];
        status = session.exports().setParameterWithType(session.handle(), set.id, &value, port, PARAM_TYPE_UINT32);
      } else {
        double value = set.reals[pick % set.reals.size()];
        status = session.exports().setParameterWithType(session.handle(), set.id, &value, port, PARAM_TYPE_DOUBLE);
      }
      if (status != FGE_OK) {
        ADD_FAILURE() << row.applet << " port " << port << " set " << set.id << ": " << status;
        ++failures;
      }
    }
  }
}

template <typename Item>
std::vector<Item> joined(std::initializer_list<std::vector<Item>> parts) {
  std::vector<Item> all;
  for (const std::vector<Item>& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// Per applet, written out by hand: the sets that rewrite its nodes and the
// values those nodes may show meanwhile.
const std::vector<TreeUnderSets>& treesUnderSets() {
  constexpr auto access = NodeField::access;
  constexpr auto minimum = NodeField::minimum;
  constexpr auto maximum = NodeField::maximum;
  // The trigger mode makes the software trigger read-only in external mode
  // only, the queue sets its maximum; the downscale bounds its phase.
  const std::vector<RepeatedSet> triggerSets = {
      {FG_AREATRIGGERMODE, {2, 4, 1}},
      {FG_TRIGGERQUEUE_MODE, {1, 0}},
      {FG_TRIGGERIN_DOWNSCALE, {8, 1}},
  };
  const std::vector<WatchedField> triggerFields = {
      {FG_SENDSOFTWARETRIGGER, access, {7, 1}},
      {FG_SENDSOFTWARETRIGGER, maximum, {1, 2040}},
      {FG_TRIGGERIN_DOWNSCALE_PHASE, maximum, {0, 7}},
  };
  // The camera simulator's accuracy and frequency bound each other.
  const std::vector<RepeatedSet> generatorSets = {
      {FG_GEN_ACCURACY, {10, 25}},
      {FG_GEN_FREQ, {}, {62.5, 40.0}},
  };
  const std::vector<WatchedField> generatorFields = {
      {FG_GEN_FREQ, minimum, {3.0, 7.0}},
      {FG_GEN_ACCURACY, minimum, {2, 1}},
  };
  // The lookup table's type switches the nodes of the other type.
  const std::vector<RepeatedSet> lutSets = {{FG_LUT_TYPE, {0, 3}}};
  const std::vector<WatchedField> lutFields = {
      {FG_PROCESSING_GAIN, access, {7, 1}},
      {FG_LUT_CUSTOM_FILE, access, {1, 7}},
  };
  // The width moves the x offset's maximum.
  const std::vector<RepeatedSet> widthSets = {{FG_WIDTH, {2048, 1024}}};

  // Line-scan applets: no trigger; the height moves the y offset's maximum,
  // the generator pair each other's minimum.
  const std::vector<RepeatedSet> lineScanSets = {
      {FG_HEIGHT, {60000, 1024}},
      {FG_GEN_ACCURACY, {100, 25}},
      {FG_GEN_FREQ, {}, {62.5, 40.0}},
  };
  const std::vector<WatchedField> lineScanFields = {
      {FG_YOFFSET, maximum, {64509, 5533}},
      {FG_GEN_FREQ, minimum, {3.0, 1.0}},
      {FG_GEN_ACCURACY, minimum, {2, 1}},
  };

  static const std::vector<TreeUnderSets> rows = {
      {"Ostrel", OSTREL_PATH, 4, joined({triggerSets, generatorSets, widthSets, lutSets}),
       joined({triggerFields, generatorFields, lutFields, {{FG_XOFFSET, maximum, {7160, 6136}}}})},
      {"Pellam", PELLAM_PATH, 4, joined({triggerSets, generatorSets, widthSets}),
       joined({triggerFields, generatorFields, {{FG_XOFFSET, maximum, {7160, 6136}}}})},
      {"Quiran", QUIRAN_PATH, 4, joined({triggerSets, generatorSets, widthSets}),
       joined({triggerFields, generatorFields, {{FG_XOFFSET, maximum, {3064, 2040}}}})},
      {"Rostev", ROSTEV_PATH, 4, joined({triggerSets, generatorSets, widthSets}),
       joined({triggerFields, generatorFields, {{FG_XOFFSET, maximum, {7160, 6136}}}})},
      {"Sablon", SABLON_PATH, 2, joined({triggerSets, widthSets, lutSets}),
       joined({triggerFields, lutFields, {{FG_XOFFSET, maximum, {3072, 2048}}}})},
      {"Tirsk", TIRSK_PATH, 2, joined({triggerSets, widthSets, lutSets}),
       joined({triggerFields, lutFields, {{FG_XOFFSET, maximum, {3072, 2048}}}})},
      {"Umbrel", UMBREL_PATH, 4, lineScanSets, lineScanFields},
      {"Varnot", VARNOT_PATH, 4, lineScanSets, lineScanFields},
      {"Wendal", WENDAL_PATH, 4, lineScanSets, lineScanFields},
  };
  return rows;
}

TEST(Concurrency, PublishedTreesReadWhileSetsOnOtherThreadsRewriteTheirNodes) {
  constexpr int readerCount = 2;
  for (const TreeUnderSets& row : treesUnderSets()) {
    SCOPED_TRACE(row.applet);
    velmsim_reset();
    {
      AppletSession session(row.path, 0);
      ASSERT_EQ(session.startError(), FGE_OK);
      std::vector<ParameterNode*> roots;
      for (std::int32_t port = 0; port < row.portCount; ++port) {
        roots.push_back(session.exports().getParameterInfo(session.handle(), port));
        ASSERT_NE(roots.back(), nullptr) << "port " << port;
      }
      std::atomic<int> failures = 0;
      std::atomic<bool> setsDone = false;
      WalkFindings findings;
      std::vector<std::thread> readers;
      for (int reader = 0; reader < readerCount; ++reader) {
        readers.emplace_back([&] {
          // One walk at least, however soon the sets end.
          do {
            for (ParameterNode* root : roots) {
              walkPort(root, row, findings);
            }
            ++findings.walks;
          } while (!setsDone.load());
        });
      }
      std::vector<std::thread> writers;
      for (std::int32_t port = 0; port < row.portCount; ++port) {
        writers.emplace_back([&, port] { repeatSets(session, row, static_cast<std::uint32_t>(port), failures); });
      }
      for (std::thread& writer : writers) {
        writer.join();
      }
      setsDone = true;
      for (std::thread& reader : readers) {
        reader.join();
      }
      EXPECT_EQ(failures.load(), 0);
      EXPECT_EQ(findings.strays.load(), 0);
      EXPECT_EQ(findings.missing.load(), 0);
      EXPECT_GE(findings.walks.load(), readerCount);
    }
    EXPECT_EQ(velmsim_openImageCount(), 0);
    EXPECT_EQ(velmsim_openSdkHandleCount(), 0);
  }
  velmsim_reset();
}

}  // namespace
}  // namespace velm::test
