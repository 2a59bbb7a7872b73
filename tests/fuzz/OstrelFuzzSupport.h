#pragma once

// What the harnesses that start Ostrel share, all of it through the exports
// and the stand-ins' controls: the library kept loaded, the parameters it
// publishes, the state a host can read of an object, one object kept across
// inputs and brought back to its start state before each, and the injected
// hardware faults of the fault mode.

#include <cstdint>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/applet/AppletHarness.h"
#include "velm/ParameterNode.h"
#include "velm/errors.h"
#include "velmsim/velmsim.h"

namespace velm::fuzz {

// Loads the library once for the whole run, so that the start-up of each
// input finds it resident instead of loading and unloading it every time.
void keepLoaded(const std::string& libraryPath);

// One FG_* parameter as the object publishes it: its id, its name and the
// type of its node (which tells the value type a get takes).
struct PublishedParameter {
  std::int32_t id = 0;
  std::string name;
  std::int32_t nodeType = PARAM_NODE_UINT;
  // Entries of a table parameter; 0 for the others.
  std::int32_t tableSize = 0;
};
std::vector<PublishedParameter> publishedParameters(test::AppletSession& session);

// What the hardware-applet image beside the library holds: register
// addresses and design parameters, in image order.
struct ImageIds {
  std::vector<std::uint32_t> registerAddresses;
  std::vector<std::int32_t> designIds;
  std::vector<std::string> designNames;
  // Each design parameter's value type (a PARAM_TYPE_* code; tables 0x1000).
  std::vector<std::int32_t> designKinds;
  // Each design parameter's element count (tables; 0 for the others).
  std::vector<std::uint32_t> designCounts;
};
ImageIds imageIdsBeside(const std::string& libraryPath, const std::string& imageFileName);

// Reads every FG_* parameter of every port into buffers large enough for
// any of them; fails the run when a read gives a status that is not one of
// the system's codes or that differs from the last error.
void readEveryParameter(test::AppletSession& session);

// Visits every node of a port's tree, root categories in order, children
// depth first; fails the run when the tree's structure is broken.
void walkTree(const ParameterNode* root, std::int32_t port, const std::function<void(const ParameterNode&)>& visit);

// Everything a host can read of the object: the status and value of every
// FG_* parameter of every port (a table parameter whole when withTables),
// and the access and limits of every node of every port's tree. Two equal
// texts mean the host sees the same object.
std::string objectState(test::AppletSession& session, bool withTables = true);
std::string objectState(test::AppletSession& session, const std::vector<PublishedParameter>& parameters,
                        bool withTables);
// objectState without the tables, each double as a configuration file keeps
// it (12 significant digits): what a saved configuration loads back.
std::string savedObjectState(test::AppletSession& session, const std::vector<PublishedParameter>& parameters);

// The document of a port, or of every port, through the size query and a
// buffer of that size; fails the run when one is refused, empty or not ended.
void describePort(test::AppletSession& session, std::int32_t port);

// The camera ports of the applet under test (two or four), known once it has
// started.
std::uint32_t appletPortCount();
void describeEveryPort(test::AppletSession& session);

// One Ostrel object started once and used by input after input. Its start
// state is what it holds after its start and a load of the configuration
// saved right after the start, repeated until loading changes nothing more.
// At the end of each input it is brought back to that state: the board (its
// registers and what its SDK handle stores) is put back from a snapshot of
// the start, and when what a host reads of the object then differs, the
// values that differ are set back to their start values (tables included),
// or else the configuration is loaded again and the values no configuration
// file holds are set again.
// When the object still differs, or that load left the board otherwise than
// at the start, the object is shut down and a fresh one started, so every
// input meets the same object and board; a start that differs from the first
// fails the run, and so does an image or SDK handle left open by a shut-down.
class ReusedOstrel {
 public:
  // environment: variables set for the start-ups (name, value).
  ReusedOstrel(std::string libraryPath, std::uint32_t flags,
               std::vector<std::pair<std::string, std::string>> environment = {});
  ~ReusedOstrel();

  // The object in its start state, for one input; the call log is empty.
  test::AppletSession& begin();
  // Proves what readEveryParameter proves of what the input left so far;
  // whether the object then reads as in its start state and the board holds
  // what it held then. A finish() right after reuses this reading.
  bool readsAsStarted();
  // Ends an input: proves what readEveryParameter proves and puts the object
  // and the board back now, so that what that takes, or finds broken, is
  // charged to this input. Without it the next begin() puts them back.
  void finish();
  // Changes every value a host can set that it can, puts the object back
  // and starts a fresh one; fails the run unless the two read alike and
  // their boards hold the same. Proves that putting back gives a fresh start.
  void checkPutBackIsFresh();

  // What the input touched: a parameter by id, or every one, as a load
  // does. Reading what an input left reads the touched parameters and a
  // sample of the others that rolls on from input to input, on every port,
  // with the limits and access of their nodes; each parameter is read at
  // least every rollingInputs inputs, and whenever an input leaves a
  // difference, all of them are read before the object is put back.
  static constexpr std::size_t rollingInputs = 8;
  void touch(std::int32_t id);
  void touchAll();
  // What a host reads of the parameters touched by id and the sampled ones,
  // and of every node (all of them); two equal texts mean the host sees the
  // same of these.
  std::string watchedState();
  // Where a reading watchedState() gave earlier first differs from what it
  // gives now ("the value of FG_X on port 1", "node FG_X of port 0"), for a
  // failure to name.
  std::string difference(const std::string& earlier);

  // Object starts so far, the first included.
  std::uint64_t starts() const { return startCount; }
  // Inputs after which values had to be set back, and those after which
  // the start values had to be loaded whole.
  std::uint64_t setBacks() const { return setBackCount; }
  std::uint64_t reloads() const { return reloadCount; }
  // What objectState() gives of the object in its start state.
  const std::string& startState() const { return startObjectState; }
  const std::vector<PublishedParameter>& published() const { return parameters; }
  const ImageIds& imageIds() const { return image; }

 private:
  struct SnapshotDeleter {
    void operator()(VelmsimSnapshot* snapshot) const;
  };
  using Snapshot = std::unique_ptr<VelmsimSnapshot, SnapshotDeleter>;

  void start();
  // Loads the configuration saved at the start and sets the values it does
  // not hold; false when the load fails.
  bool applyStartValues();
  struct StateReading;
  // Sets back the values that read otherwise than at the start.
  void setBackValues(const StateReading& now);
  // left: what the input left, when read already.
  bool putBack(std::unique_ptr<StateReading> left = nullptr);
  // Puts back the object and the board unless known to be as started.
  void putBackNow(bool asStarted);

  std::string libraryPath;
  std::uint32_t flags;
  std::vector<std::pair<std::string, std::string>> environment;
  test::TemporaryDirectory startDirectory;
  std::unique_ptr<test::AppletSession> session;
  std::string startFile;
  std::string startObjectState;
  // Where each parameter's value on each port ends in startObjectState.
  std::vector<std::size_t> startValueEnds;
  // startObjectState with where each value and node ends.
  std::unique_ptr<StateReading> startReading;
  // Each published parameter's index by its id.
  std::map<std::int32_t, std::size_t> indexOfId;
  std::vector<PublishedParameter> parameters;
  ImageIds image;
  // What the board holds in the start state.
  Snapshot startBoard;
  // Loads of the start values after which loading changes nothing more.
  int startLoads = 0;
  // Values of the parameters that a configuration file does not hold, port
  // by port: id, value type and value.
  struct UnsavedValue {
    std::int32_t id;
    std::uint32_t dma;
    std::int32_t type;
    std::vector<std::uint32_t> value;
  };
  std::vector<UnsavedValue> unsavedValues;
  std::uint64_t startCount = 0;
  std::uint64_t setBackCount = 0;
  std::uint64_t reloadCount = 0;
  std::int32_t lastLoadStatus = FGE_OK;
  // Whether the object is in its start state, no input having begun since.
  bool putBackDone = false;
  // What readsAsStarted() found, until the input goes on.
  std::optional<bool> leftAsStarted;
  std::unique_ptr<StateReading> leftReading;
  // Parameters touched by the input so far (by index), and whether all are.
  std::vector<char> touched;
  bool touchedAll = false;
  std::size_t rollingTurn = 0;
  // The touched parameters and this input's sample; empty when all are
  // touched, unless for a check within the input, which reads those it names.
  std::vector<char> watched(bool checks = false) const;
};

// The fault mode: from now on the nth call into the stand-ins (1: the next
// one) fails, once, with injectedFault, a code of the board software that
// the applet hands on as it is.
inline constexpr std::int32_t injectedFault = -4711;
void failNthHardwareCall(std::uint32_t nth);
void clearHardwareFaults();
// A system code, or the injected one where faults were injected.
bool isKnownStatus(std::int32_t status, bool faultsInjected);

// Whether a call since the stand-ins' log was last cleared was failed by
// the injected fault (counted by them, with or without a log).
bool injectedFaultHit();

// What must hold once an injected fault hit, so that afterwards every get
// still agrees with what the stand-ins hold: a set that failed has put back
// what it wrote, leaving the object and the board as they were (trigger mode
// and state transitions, the queue switch and the software trigger keep
// their earlier steps), a load reports the failure, and a save reports it
// and keeps the earlier file.
inline constexpr bool checkAfterFaults = true;

}  // namespace velm::fuzz
