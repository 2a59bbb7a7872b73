#pragma once

// What the harnesses that start Ostrel share, all of it through the exports
// and the stand-ins' controls: the library kept loaded, the parameters it
// publishes, the state a host can read of an object, one object kept across
// inputs and brought back to its start state before each, and the injected
// hardware faults of the fault mode.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/applet/AppletHarness.h"
#include "velm/ParameterNode.h"
#include "velm/errors.h"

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

// The register memory of the board at the image's registers.
std::vector<std::uint64_t> boardRegisters(VelmDeviceHandle* board, const std::vector<std::uint32_t>& addresses);
// What the board holds: those registers and the value last written to each
// of the image's design parameters on every port.
// With cells, only the design parameters and ports (in image order, four
// ports each) it marks.
std::string boardState(VelmDeviceHandle* board, const ImageIds& image, const std::vector<bool>* cells = nullptr);

// The document of a port, or of every port, through the size query and a
// buffer of that size; fails the run when one is refused, empty or not ended.
void describePort(test::AppletSession& session, std::int32_t port);

// The camera ports of the applet under test (two or four), known once it has
// started.
std::uint32_t appletPortCount();
void describeEveryPort(test::AppletSession& session);

// One Ostrel object started once and used by input after input. Its start
// state is what it holds after its start and a load of the configuration
// saved right after the start. Before each input it is brought back to that
// state: the stand-ins' settings are reset, the board's registers put back,
// that configuration loaded again (which also gives the lookup tables their
// start contents) and the values no configuration file holds set again;
// after an input that wrote nothing to the board, comparing is enough.
// When what a host can read, or what the board holds, then still differs,
// the object is shut down and a fresh one started, so every input meets the
// same object and board; a start that differs from the first fails the run,
// and so does an image or SDK handle left open by a shut-down.
class ReusedOstrel {
 public:
  // environment: variables set for the start-ups (name, value).
  ReusedOstrel(std::string libraryPath, std::uint32_t flags,
               std::vector<std::pair<std::string, std::string>> environment = {});
  ~ReusedOstrel();

  // The object in its start state, for one input; the call log is empty.
  test::AppletSession& begin();
  // Object starts so far, the first included.
  std::uint64_t starts() const { return startCount; }
  const std::vector<PublishedParameter>& published() const { return parameters; }
  const ImageIds& imageIds() const { return image; }

 private:
  void start();
  // Loads the configuration saved at the start and sets the values it does
  // not hold; false when the load fails.
  bool applyStartValues();
  bool putBack();
  // Whether the last input left the object and the board as they were,
  // found without loading anything.
  bool unchanged();

  std::string libraryPath;
  std::uint32_t flags;
  std::vector<std::pair<std::string, std::string>> environment;
  test::TemporaryDirectory startDirectory;
  std::unique_ptr<test::AppletSession> session;
  std::string startFile;
  std::string startState;
  std::vector<PublishedParameter> parameters;
  ImageIds image;
  std::vector<std::uint64_t> startRegisters;
  // The design parameters and ports written by the start; what the board
  // holds of them, and of the registers.
  std::vector<bool> startCells;
  std::string startBoard;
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
  std::int32_t lastLoadStatus = FGE_OK;
};

// The fault mode: from now on the nth call into the stand-ins (1: the next
// one) fails, once, with injectedFault, a code of the board software that
// the applet hands on as it is.
inline constexpr std::int32_t injectedFault = -4711;
void failNthHardwareCall(std::uint32_t nth);
void clearHardwareFaults();
// A system code, or the injected one where faults were injected.
bool isKnownStatus(std::int32_t status, bool faultsInjected);

// Whether a call logged since the log was last cleared failed with
// injectedFault.
bool injectedFaultHit();

// What must hold once an injected fault hit, so that afterwards every get
// still agrees with what the stand-ins hold: a set that failed has put back
// what it wrote, leaving the object and the board as they were (trigger mode
// and state transitions, the queue switch and the software trigger keep
// their earlier steps), a load reports the failure, and a save reports it
// and keeps the earlier file.
inline constexpr bool checkAfterFaults = true;

}  // namespace velm::fuzz
