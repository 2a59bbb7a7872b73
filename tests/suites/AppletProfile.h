#pragma once

// What the generic suites expect of one applet library, written out by hand.
//
// How an applet adds its profile:
//  1. Write tests/suites/<Name>Profile.cpp with `const AppletProfile& <name>Profile()`, filling the fields
//     below by hand from what the applet must do (never from the applet's own tables); leave a field
//     empty where the applet has nothing of that kind. Golden files (the .mcf of the defaults, the
//     hardware log of the start-up) go in tests/golden/<area>/ and are named with goldenFile().
//  2. Declare the function in Profiles.h and add it to allProfiles() in Profiles.cpp.
//  3. In tests/CMakeLists.txt add the library to applet_suites' dependencies and its path as
//     <NAME>_PATH. Cases only that applet has go in a file of their own in this folder.
// A suite runs for every profile that holds its expected data (an applet without a trigger leaves the
// trigger's fields empty and the suite is not instantiated for it); its failure messages name the
// applet, the port and the parameter.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace velm::test {

struct LutProfile;
struct MedianProfile;

// A parameter at its index in the registry (-1: looked up by name only).
struct IndexedParameter {
  std::int32_t index;
  std::string name;
  std::int32_t id;
};

// A value a get reads back; `isDouble` reads it as a double, exactly unless
// `nearly` allows the last bits to differ.
struct ExpectedValue {
  std::string name;
  std::int32_t id;
  std::uint32_t value;
  double real = 0.0;
  bool isDouble = false;
  bool nearly = false;
};

enum class Side { minimum, maximum };

// A bound the port's published node carries.
struct ExpectedLimit {
  std::string name;
  std::int32_t id;
  Side side;
  double value;
};

// A set on one port, as a double or an unsigned value.
struct PortSet {
  std::int32_t port;
  std::string name;
  std::int32_t id;
  std::uint32_t value;
  double real = 0.0;
  bool isDouble = false;
};

// What a get on one port reads back.
struct PortValue {
  std::int32_t port;
  std::string name;
  std::int32_t id;
  std::uint32_t value;
  double real = 0.0;
  bool isDouble = false;
  bool nearly = false;
};

// What the board's velmsdk5 last received for a design parameter.
struct BoardValue {
  std::string designName;
  std::uint32_t dma;
  std::uint64_t value;
};

// An Info key asked with an index and a sub index, and the status it answers.
struct InfoStatus {
  std::int32_t key;
  std::uint32_t index;
  std::uint32_t sub;
  std::int32_t status;
};

// An Info key that answers a text.
struct InfoText {
  std::int32_t key;
  std::string text;
};

// A symbol and the value Info 0x1100 gives for it (FGE_BAD_ARGUMENT: none).
struct SymbolValue {
  std::string symbol;
  std::int32_t value;
};

// The description query with a name in the buffer: its status and the text the buffer holds after.
struct DescriptionCase {
  std::string name;
  std::int32_t status;
  std::string text;
  std::size_t length = 0;  // when not 0, the text's length is checked instead of the text
};

// A bound a port's published node carries.
struct PortLimit {
  std::int32_t port;
  std::string name;
  std::int32_t id;
  Side side;
  double value;
};

// One set in a sequence: its status, and the bounds the nodes carry after it.
struct SetStep {
  std::string name;
  std::int32_t id;
  std::uint32_t value;
  std::int32_t status;
  std::vector<PortLimit> limitsAfter = {};
};

// Sets on one port of a fresh object (started without the defaults): the
// sets before (each accepted), then the steps; the writes the steps make
// (set and register lines of hardwareCalls), and what the port reads after.
struct SetSequence {
  std::string what;
  std::int32_t port;
  std::vector<std::pair<std::int32_t, std::uint32_t>> before;
  std::vector<SetStep> steps;
  std::vector<std::string> writes;
  std::vector<PortValue> readsAfter = {};
  bool checkWrites = true;  // false: the sequence is about its bounds
  // Bounds before the first step.
  std::vector<PortLimit> limitsBefore = {};
  // Parameters whose maximum on every other port stays what it was.
  std::vector<std::pair<std::int32_t, std::string>> otherPortsKeepTheirMaximum = {};
};

struct TriggerProfile;  // tests/suites/TriggerProfile.h

struct AppletProfile {
  std::string name;  // the library's own name, as Info 0x1050 gives it
  std::string path;  // the built library
  std::int32_t portCount = 4;

  // --- Registry -------------------------------------------------------------------------------------
  std::int32_t parameterCount = 0;
  // Parameters at their indices: all of them or a sample.
  std::vector<IndexedParameter> parameters;
  // Names no parameter of the applet has.
  std::vector<std::string> unknownNames;
  // Design parameters the start-up looks up, in order: how many, and some at their position.
  std::size_t designLookupCount = 0;
  std::vector<std::pair<std::size_t, std::string>> designLookups;

  // --- Tree -----------------------------------------------------------------------------------------
  // The root categories of every port, from the root along its chain.
  std::vector<std::string> rootCategories;
  // The children of each root category (empty: not checked).
  std::vector<std::int32_t> categoryChildCounts;
  // The parameter nodes and the categories of every port, nested ones included (0: not counted).
  std::int32_t nodeCount = 0;
  std::int32_t categoryCount = 0;
  // Parameters that have no node on any port, nor in the GenICam XML; every
  // other parameter of `parameters` has one on every port.
  std::vector<std::pair<std::int32_t, std::string>> withoutNode;
  // Names the GenICam XML of port 0 holds.
  std::vector<std::string> namesInXml;

  // --- Info -----------------------------------------------------------------------------------------
  std::vector<InfoText> infoTexts;
  std::vector<InfoStatus> infoStatuses;
  std::vector<SymbolValue> symbols;

  // --- Start-up -------------------------------------------------------------------------------------
  // The hardware calls (see hardwareCalls) the start-up defaults make after those of a start-up without
  // them.
  std::function<std::vector<std::string>()> defaultsLog;
  // True when a start-up without the defaults makes no hardware call at all.
  bool quietWithoutDefaults = false;
  // What every port reads back after the defaults, and the bounds its nodes publish.
  std::vector<ExpectedValue> startValues;
  std::vector<ExpectedLimit> startLimits;
  // What every port reads back without the defaults.
  std::vector<ExpectedValue> valuesWithoutDefaults;

  // --- Configuration files --------------------------------------------------------------------------
  // The file Fg_saveConfig writes of the start state, byte for byte, after a start-up with each of
  // these flags (bit 0 set: without the defaults).
  std::string defaultsFile;
  // The file's text where it is made from another applet's (then defaultsFile stays empty).
  std::function<std::string()> defaultsFileText;
  std::vector<std::uint32_t> defaultsFileFlags = {0};
  // The values that file holds, in every section, after a start-up without the defaults, where they
  // differ from the defaults: those saved through their getters, which read a board no default reached
  // (a trigger system's: triggerValuesSavedWithoutDefaults in TriggerProfile.h).
  std::vector<std::pair<std::string, std::string>> savedWithoutDefaults;
  // A changed state set on a first object, saved and loaded into a second one on a fresh board, started
  // with each of defaultsFileFlags; what the second reads and what its board received.
  std::vector<PortSet> changedState;
  std::vector<PortValue> changedReads;
  std::vector<BoardValue> changedBoard;

  // --- Region of interest ---------------------------------------------------------------------------
  std::vector<SetSequence> regionSequences;

  // --- Camera simulator -------------------------------------------------------------------------------
  std::vector<SetSequence> simulatorSequences;

  // --- Dispatch -------------------------------------------------------------------------------------
  // Parameters a set refuses with FGE_UNAVAILABLE without a hardware call.
  std::vector<std::pair<std::int32_t, std::string>> readOnly;
  // Ids that are no parameter of the applet: set and get answer FGE_BAD_ARGUMENT.
  std::vector<std::int32_t> unknownIds;
  // The image name FG_HAP_FILE reads.
  std::string hapFile;
  std::vector<DescriptionCase> descriptions;

  // --- Trigger (in <Name>Trigger.cpp); none: the applet has no trigger ----------------------------------
  const TriggerProfile* trigger = nullptr;

  // --- Lookup table and median (tests/suites/LutProfile.h; null: the applet has none) ---------------
  const LutProfile* lut = nullptr;
  const MedianProfile* median = nullptr;
};

inline void PrintTo(const AppletProfile* profile, std::ostream* out) { *out << profile->name; }

}  // namespace velm::test
