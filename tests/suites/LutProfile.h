#pragma once

// What the lookup-table and median suites expect of one applet, written out by
// hand: an applet's data sits in tests/suites/<Name>Lut.cpp (or <Name>Median.cpp)
// and its profile points at it; an applet without a table or a median leaves
// the pointer empty and the suite is not instantiated for it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/suites/AppletProfile.h"

namespace velm::test {

// One table of a port: the parameter that reads and writes its entries, the
// design parameter that holds it on the board (after "Device1_Process<port>_"),
// and its section in a LUT file.
struct LutChannel {
  std::string valueName;
  std::int32_t valueId;
  std::string content;
  std::string section;
};

// Entries of a table at their indices: {index, value}.
using LutEntries = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

struct LutProfile {
  std::vector<LutChannel> channels;
  std::uint32_t entryCount = 256;
  std::uint32_t topValue = 255;
  // FG_LUT_IN_BITS, FG_LUT_OUT_BITS and FG_LUT_IMPLEMENTATION_TYPE.
  std::uint32_t inBits = 8;
  std::uint32_t outBits = 8;
  std::uint32_t implementationType = 0;
  // True when the entry parameter also takes ranges of values and of entries.
  bool rangeForm = false;
  // FG_PROCESSING_GAIN takes 0 to this.
  double gainMaximum = 256.0;
  // Entries of every table with gain 2 (the other values at their start),
  // and of the inverted identity.
  LutEntries gainTwo;
  LutEntries invertedIdentity;
  // The text a save of the gain-2 tables starts and ends with.
  std::string savedHead;
  std::string savedTail;
  // Texts the saved file holds between them.
  std::vector<std::string> savedAlso = {};
};

struct MedianProfile {
  // The hardware calls of FG_MEDIAN := 1 and := 0 on `port`.
  std::int32_t port = 2;
  std::vector<std::string> onWrites;
  std::vector<std::string> offWrites;
  // FG_MEDIAN := 1 on `failingPort` when the write of the design parameter
  // `failing` fails once: the calls it makes.
  std::int32_t failingPort = 1;
  std::string failing;
  std::vector<std::string> failedWrites;
};

const LutProfile& ostrelLut();
const MedianProfile& ostrelMedian();
const MedianProfile& quiranMedian();
const MedianProfile& rostevMedian();
const LutProfile& sablonLut();
const LutProfile& tirskLut();

}  // namespace velm::test
