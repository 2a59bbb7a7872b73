#pragma once

// The lookup table of a camera port, for every applet that has one: its
// tables (one gray table, or red, green and blue), the processing curve that
// fills them, the custom file that fills them instead, the save file, single
// entries and ranges written by the host, and the access flags that follow
// the LUT type. Table size and channel count are the applet's parameters.
//
// Everything here answers a status (0 or an FGE_* code, or the hardware's own
// status) and leaves throwing to the caller's setter frame.

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "applets/common/DesignAccess.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/PortNodes.h"
#include "velm/ParameterNode.h"
#include "velm/parameter_values.h"

namespace velm {
struct LutData;
}  // namespace velm

namespace velm::kit {

class CustomLutFileReads;

// Values of FG_LUT_TYPE.
inline constexpr std::int32_t lutTypeCustom = 0;
inline constexpr std::int32_t lutTypeProcessing = 3;

// The buffer the file-name getters of FG_LUT_CUSTOM_FILE and FG_LUT_SAVE_FILE
// fill: names of this many bytes or more are refused when they are set, so a
// name and its NUL always fit.
inline constexpr std::size_t lutFileNameBufferSize = 1024;

// Size of one applet's lookup table.
struct LutGeometry {
  std::uint32_t inBits;
  std::uint32_t outBits;
  // 1: one gray table, file section "[gray]"; 3: red, green and blue tables,
  // file sections "[red]", "[green]" and "[blue]".
  std::uint32_t channelCount;

  constexpr std::uint32_t entryCount() const { return std::uint32_t{1} << inBits; }
  constexpr std::uint32_t maxValue() const { return (std::uint32_t{1} << outBits) - 1; }
};

// 8 bits in, 8 bits out, one table.
inline constexpr LutGeometry grayLut8{.inBits = 8, .outBits = 8, .channelCount = 1};

// The four values the processing curve is computed from, at their start values.
struct LutCurveSettings {
  double offset = 0.0;
  double gain = 1.0;
  double gamma = 1.0;
  std::int32_t invert = 0;
};

// Fills the first 2^inBits entries of table: x = (i / (n - 1) + offset) * gain;
// 0 for x < 0, else pow(x, 1 / gamma) * max + 0.5 truncated; with invert 1 the
// entry becomes max - entry; every entry ends in [0, max]. A scaled value that
// is not finite or does not fit 32 signed bits gives 0, inverted or not.
void computeLutCurve(std::span<std::uint32_t> table, std::uint32_t inBits, std::uint32_t outBits, double gain,
                     double gamma, double offset, std::int32_t invert);

// One port's tables where the applet keeps them: table c is channels[c] for
// c below geometry.channelCount, each of geometry.entryCount() entries.
template <typename Entry>
struct BasicLutTables {
  LutGeometry geometry;
  std::array<std::span<Entry>, 3> channels{};

  std::span<Entry> table(std::uint32_t channel = 0) const {
    assert(channel < geometry.channelCount);
    return channels[channel];
  }
  // The same tables, read-only.
  operator BasicLutTables<const Entry>() const requires(!std::is_const_v<Entry>) {
    return {.geometry = geometry, .channels = {channels[0], channels[1], channels[2]}};
  }
};
using LutTables = BasicLutTables<std::uint32_t>;
using ConstLutTables = BasicLutTables<const std::uint32_t>;

// The tables of one port: one table for a single channel, three for colour.
inline LutTables lutTables(const LutGeometry& geometry, std::span<std::uint32_t> first,
                           std::span<std::uint32_t> second = {}, std::span<std::uint32_t> third = {}) {
  const LutTables tables{.geometry = geometry, .channels = {first, second, third}};
  assert(geometry.channelCount == 1 || geometry.channelCount == 3);
  for (std::uint32_t channel = 0; channel < geometry.channelCount; ++channel) {
    assert(tables.channels[channel].size() == geometry.entryCount());
  }
  return tables;
}

// Writes one value to the content design parameter of table `channel` with
// the given value type; answers the hardware's status, 0 when written.
using LutContentWriter = std::function<std::int32_t(std::uint32_t channel, const void* value, std::int32_t valueType)>;

// Checks of the FG_LUT_VALUE forms against the geometry: 0 or the code to refuse with.
// Set, one entry: null, index or value outside the table: FGE_OUT_OF_RANGE.
std::int32_t checkLutEntryToSet(const LutGeometry& geometry, const TableParameterEntry* entry);
// Set, a range: null, start, count or range outside the table: FGE_OUT_OF_RANGE;
// element type other than 1, 2 or PARAM_TYPE_TABLE_ENTRY, or no values for a
// count above 0: FGE_BAD_ARGUMENT; a value outside the table, or with entries
// as elements an entry's index or value outside it: FGE_OUT_OF_RANGE.
std::int32_t checkLutRangeToSet(const LutGeometry& geometry, const TableParameterValue* range);
// Get: null, index or range outside the table, element type other than 1 or
// 2, no values for a count above 0: FGE_BAD_ARGUMENT.
std::int32_t checkLutEntryToGet(const LutGeometry& geometry, const TableParameterEntry* entry);
std::int32_t checkLutRangeToGet(const LutGeometry& geometry, const TableParameterValue* range);

// With the LUT type processing: the curve into every table, then each table
// written whole; the first failing write ends it and leaves every table as
// the board holds it (see loadCustomLutFile). Any other type: nothing, 0.
std::int32_t applyProcessingLut(const LutTables& tables, std::int32_t lutType, const LutCurveSettings& curve,
                                const LutContentWriter& write);
// With the LUT type custom and a non-empty path: reads the file's tables
// (FGE_FILE_OPEN_FAILED when it cannot be opened, FGE_FILE_WRITE_FAILED when
// it cannot be read or a value to be used lies outside 0 to the table's
// maximum), copies the first min(nrOfElements, table size) values of each
// into the tables and writes them whole. Otherwise nothing, 0. When a write
// fails, that table takes its old entries back, and so do the tables written
// before it, on the board first (last one first) and then in the tables when
// that write succeeds: the tables always hold what the board holds.
// With reads, a file read before is not read again.
std::int32_t loadCustomLutFile(const LutTables& tables, std::int32_t lutType, const std::string& path,
                               const LutContentWriter& write, CustomLutFileReads* reads = nullptr);
// What loadCustomLutFile would answer before it writes: the file read and
// its values checked, nothing changed.
std::int32_t checkCustomLutFile(const LutGeometry& geometry, std::int32_t lutType, const std::string& path,
                                CustomLutFileReads* reads = nullptr);
// What one configuration load has read of custom LUT files (an object's
// load, under its lock): judging a kept name and loading it, on every port
// that names it, use one reading of each file, so they all see the same
// file (a load saves no LUT file).
class CustomLutFileReads {
 public:
  CustomLutFileReads();
  ~CustomLutFileReads();
  CustomLutFileReads(const CustomLutFileReads&) = delete;
  CustomLutFileReads& operator=(const CustomLutFileReads&) = delete;

  struct Reading;
  // The file's tables as loadCustomLutFile takes them, read now or before.
  std::int32_t read(const LutGeometry& geometry, const std::string& path, std::vector<LutData>& records);

 private:
  std::vector<Reading> readings;
};

// Writes the tables to a LUT file; an empty path writes nothing.
// FGE_FILE_WRITE_FAILED when the file cannot be written.
std::int32_t saveLutFile(const ConstLutTables& tables, const std::string& path);

// Puts back the entries that a store replaced; one entry is kept without
// taking memory.
class LutRestore {
 public:
  explicit LutRestore(std::span<std::uint32_t> part) : part(part) {
    if (part.size() == 1) {
      single = part[0];
    } else {
      old.assign(part.begin(), part.end());
    }
  }
  void operator()() const {
    if (part.size() == 1) {
      part[0] = single;
    } else {
      std::copy(old.begin(), old.end(), part.begin());
    }
  }

 private:
  std::span<std::uint32_t> part;
  std::uint32_t single = 0;
  std::vector<std::uint32_t> old;
};

// FG_LUT_VALUE, after its check passed: one entry into table `channel`, or a
// range (four-byte elements, or entries each at its own index) into it.
LutRestore storeLutEntry(const LutTables& tables, std::uint32_t channel, const TableParameterEntry& entry);
LutRestore storeLutRange(const LutTables& tables, const TableParameterValue& range, std::uint32_t channel = 0);
// FG_LUT_VALUE, read: the check and the copy out.
std::int32_t getLutValue(const ConstLutTables& tables, std::uint32_t channel, TableParameterEntry* entry);
std::int32_t getLutValueTable(const ConstLutTables& tables, TableParameterValue* range, std::uint32_t channel = 0);

// A file name to be stored: null, or lutFileNameBufferSize bytes or more
// before its NUL: FGE_OUT_OF_RANGE.
std::int32_t checkLutFileName(const char* name);
// As checkLutFileName, for a name that configuration files keep: a line
// break, a quote ('), a semicolon or an equals sign in it is refused as well
// (FGE_OUT_OF_RANGE), since the file holds the name on one line between
// quotes and its loader ends the value at any of them: such a name could
// never come back as it was saved.
std::int32_t checkSavedLutFileName(const char* name);
// The stored name and its NUL into the caller's buffer of
// lutFileNameBufferSize bytes; a null buffer: FGE_BAD_ARGUMENT.
std::int32_t copyLutFileName(const std::string& name, char* buffer);

// The parameter nodes whose access follows the LUT type: writable (7) while
// the type is `writableWithType`, read-only (1) otherwise.
struct LutAccessRule {
  std::int32_t parameterId;
  std::int32_t writableWithType;
};

// Sets the access flags of one port's nodes by the rules, in rule order;
// a node the port does not have is skipped.
void applyLutAccessRules(PortNodes& nodes, std::int32_t port, std::span<const LutAccessRule> rules,
                         std::int32_t lutType);

// --- The lookup table's parameters, over an applet's description ------------

// What an entry parameter (FG_LUT_VALUE, or one colour's) takes: one entry
// in every form; where ranges are taken too, PARAM_TYPE_TABLE names one.
enum class LutValueForms : std::uint8_t { entry, entryAndRange };

// An applet's lookup table: its size and channels (a gray table, or red,
// green and blue, which also gives the file's form), per channel the FG_*
// parameter of its entries and the design parameter that holds it, the
// highest processing gain, and the forms its entry parameters take.
struct LutDescription {
  LutGeometry geometry;
  std::array<const char*, 3> valueNames = {};
  std::array<Family, 3> contents = {};
  double gainMaximum;
  LutValueForms valueForms;
};

// Every channel has an entry parameter and a content; the gain reaches 1.
constexpr bool isWellFormedLutDescription(const LutDescription& lut) {
  if ((lut.geometry.channelCount != 1 && lut.geometry.channelCount != 3) || lut.geometry.inBits < 1 ||
      lut.geometry.inBits > 16 || lut.geometry.outBits < 1 || lut.geometry.outBits > 30 || !(lut.gainMaximum >= 1.0)) {
    return false;
  }
  for (std::uint32_t channel = 0; channel < lut.geometry.channelCount; ++channel) {
    if (lut.valueNames[channel] == nullptr) {
      return false;
    }
  }
  return true;
}

// What a port keeps of its lookup table beside the entries: the type, the
// files and the processing curve's values.
struct LutSettings {
  std::uint32_t lutType;
  std::string lutCustomFile;
  std::string lutSaveFile;
  double processingOffset;
  double processingGain;
  double processingGamma;
  std::uint32_t processingInvert;
};

// The lookup table part of a port's cache, for `Channels` tables of
// `Entries` entries: a port's cache holds it as a base, so that the kit's
// rows place its values.
template <std::size_t Channels, std::size_t Entries>
struct LutCache : LutSettings {
  std::array<std::array<std::uint32_t, Entries>, Channels> lut;
};

template <std::size_t Channels, std::size_t Entries>
LutTables lutTablesOf(const LutGeometry& geometry, std::array<std::array<std::uint32_t, Entries>, Channels>& lut) {
  static_assert(Channels == 1 || Channels == 3);
  if constexpr (Channels == 1) {
    return lutTables(geometry, lut[0]);
  } else {
    return lutTables(geometry, lut[0], lut[1], lut[2]);
  }
}

// What the operations of one port's lookup table act on.
struct LutPort {
  LutTables tables;
  LutSettings& settings;
  DesignAccess& design;
  PortNodes& nodes;
  const LutDescription& description;
  std::int32_t port;
  // The readings of the configuration load running, if one runs.
  CustomLutFileReads* fileReads = nullptr;
};

// The type in force fills the tables: the custom file, or the processing
// curve. The access flags of the custom file's and the processing values'
// nodes follow the type.
void applyLutType(const LutPort& p);
void lutAccessFollowsType(const LutPort& p);
void loadLutCustomFile(const LutPort& p);
// The custom file name a configuration load kept, judged as the type the
// load leaves will load it: 0, or the code a set of the name would give.
// That type is the kept one when it is custom or processing; any other is
// refused by its set, which leaves `typeBeforeLoad`.
std::int32_t customFileLoadRefusal(const LutPort& p, std::uint32_t typeBeforeLoad);
void saveLutFile(const LutPort& p);
void applyProcessingLut(const LutPort& p);
// The curve of a port's processing values, and the writer of its tables'
// contents on the board (the status of each write).
LutCurveSettings curveOf(const LutSettings& settings);
LutContentWriter contentWriter(const LutPort& p);
// An entry parameter of channel `channel`: the range form for
// PARAM_TYPE_TABLE where the description takes it (FGE_BAD_ARGUMENT where it
// does not, nothing read or written), one entry for any other type.
void setLutValue(const LutPort& p, std::uint32_t channel, const void* value, std::int32_t type);
void getLutValue(const LutPort& p, std::uint32_t channel, void* out, std::int32_t type);
// The name and its NUL, lutFileNameBufferSize bytes at most.
void getLutCustomFile(const LutPort& p, char* out);
void getLutSaveFile(const LutPort& p, char* out);

}  // namespace velm::kit
