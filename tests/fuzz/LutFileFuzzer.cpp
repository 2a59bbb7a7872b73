// LUT files as the readers see them and as Ostrel loads them: any bytes give
// either a refusal or a record whose size agrees with its header, a gray
// record written back reads back the same, and Ostrel's custom file either
// fails with the LUT file codes and keeps its table, or puts the file's first
// entries into the table and keeps the rest. One object serves every input.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/LutFile.h"
#include "tests/applet/AppletHarness.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/OstrelFuzzSupport.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

using velm::fuzz::require;

namespace {

// These ids and the custom type value are handed to the applet as they stand; the checks below
// depend only on the custom type being accepted and the table having at least tableSize entries.
constexpr std::int32_t FG_LUT_TYPE = 110017;
constexpr std::int32_t FG_LUT_CUSTOM_FILE = 300000;
constexpr std::int32_t FG_LUT_VALUE = 300001;
constexpr std::uint32_t lutTypeCustom = 0;
constexpr std::uint32_t tableSize = 256;

// Two records are the same only if all five fields agree, so a round trip must keep the header
// fields as well as the entries.
bool sameRecord(const velm::LutData& a, const velm::LutData& b) {
  return a.values == b.values && a.id == b.id && a.nrOfElements == b.nrOfElements && a.format == b.format &&
         a.number == b.number;
}

// A reader may return only 0 or -1. On success, the entry count must match the header and stay
// within kMaxLutFileElements. On failure, the record must be left empty with a zero count.
void checkRecord(int result, const velm::LutData& record, const char* what) {
  require(result == 0 || result == -1, std::string(what) + ": result " + std::to_string(result));
  if (result == 0) {
    require(record.values.size() == record.nrOfElements, std::string(what) + ": entries and header disagree");
    require(record.nrOfElements <= static_cast<std::uint32_t>(velm::kMaxLutFileElements),
            std::string(what) + ": more entries than a file may give");
  } else {
    require(record.values.empty() && record.nrOfElements == 0, std::string(what) + ": a failed read left entries");
  }
}

void checkReaders(const std::string& path, std::string_view contents) {
  velm::LutFile file;
  velm::LutData gray;
  gray.id = 3;
  gray.nrOfElements = tableSize;
  // The record is preset to id 3 and 256 elements. checkRecord then requires a failed read to
  // leave zero elements, so the reader must reset the header rather than keep the preset.
  const int grayResult = velm::readLut(file, path, gray, "[gray]");
  checkRecord(grayResult, gray, "gray table");
  // The same file object is reused for the colour read, so it is closed first.
  file.close();
  if (grayResult == 0) {
    // What a reader made of a file, written and read again, stays as it is.
    const std::string copy = velm::fuzz::scratchDirectory() + "/copy.lut";
    velm::LutFile writer;
    require(velm::writeLut(writer, copy, gray) == 0, "a read table cannot be written");
    require(writer.close(), "a written table cannot be closed");
    // again starts from defaults, so sameRecord passes only if the read restores the id, format
    // and number that were written.
    velm::LutData again;
    velm::LutFile reader;
    require(velm::readLut(reader, copy, again, "[gray]") == 0, "a written table cannot be read");
    require(sameRecord(gray, again), "a table written and read again differs");
  }

  velm::LutData red, green, blue;
  const int rgbResult = velm::readRgbLut(file, path, red, green, blue);
  // All three channels come from one call and share its result, so each is checked as a success
  // only when that result is 0.
  require(rgbResult == 0 || rgbResult == -1, "colour table: result " + std::to_string(rgbResult));
  file.close();
  if (rgbResult == 0) {
    checkRecord(0, red, "red table");
    checkRecord(0, green, "green table");
    checkRecord(0, blue, "blue table");
  }

  // A LUT file with a line longer than 512 characters is refused whole;
  // inputs stay far below its 4 MiB.
  velm::KneeLutData knee;
  // With count 16, an accepted file must give exactly 16 values and a refused one none.
  knee.count = 16;
  const bool readable = velm::fuzz::linesWithin(contents, 512);
  require((velm::readKneeLut(file, path, knee, "[gray]") == 0) == readable, "a knee table read or refused otherwise");
  require(knee.values.size() == (readable ? 16u : 0u), "a knee table of the wrong size");
  if (!readable) {
    require(grayResult == -1 && rgbResult == -1, "a file with too long a line was read");
  }
}

std::vector<std::uint32_t> lutTable(velm::test::AppletSession& session) {
  // The fill is what remains in any entry the get does not write.
  std::vector<std::uint32_t> values(tableSize, 0xDEADBEEF);
  TableParameterValue range{
      .elementType = PARAM_TYPE_UINT32, .startIndex = 0, .count = tableSize, .padding12 = 0, .values = values.data()};
  require(session.exports().getParameterWithType(session.handle(), FG_LUT_VALUE, &range, 0, PARAM_TYPE_TABLE) == FGE_OK,
          "the LUT table cannot be read");
  return values;
}

// The name is read into a zeroed 1024-byte buffer and ends at the first zero byte.
std::string customFile(velm::test::AppletSession& session) {
  std::vector<char> name(1024, '\0');
  require(session.exports().getParameterWithType(session.handle(), FG_LUT_CUSTOM_FILE, name.data(), 0,
                                                 PARAM_TYPE_INT32) == FGE_OK,
          "the custom file name cannot be read");
  return name.data();
}

std::unique_ptr<velm::fuzz::ReusedOstrel> ostrel;

void checkOstrel(const std::string& path) {
  // begin() puts back whatever the previous input changed, because this harness never calls
  // finish().
  velm::test::AppletSession& session = ostrel->begin();
  const std::uint32_t custom = lutTypeCustom;
  require(
      session.exports().setParameterWithType(session.handle(), FG_LUT_TYPE, &custom, 0, PARAM_TYPE_UINT32) == FGE_OK,
      "the custom LUT type is refused");
  const std::vector<std::uint32_t> before = lutTable(session);
  const std::string nameBefore = customFile(session);

  // The set must either succeed or fail with FGE_FILE_WRITE_FAILED, and the last error must match
  // the status. A refused set must leave both the table and the file name as they were.
  const std::int32_t status =
      session.exports().setParameterWithType(session.handle(), FG_LUT_CUSTOM_FILE, path.c_str(), 0, PARAM_TYPE_INT32);
  require(status == FGE_OK || status == FGE_FILE_WRITE_FAILED, "custom file: status " + std::to_string(status));
  require(session.lastError() == status, "custom file: the last error differs from the status");
  const std::vector<std::uint32_t> after = lutTable(session);
  if (status != FGE_OK) {
    require(after == before, "a refused custom file changed the table");
    require(customFile(session) == nameBefore, "a refused custom file changed the file name");
    return;
  }
  require(customFile(session) == path, "the custom file name reads back otherwise");
  velm::LutFile file;
  velm::LutData record;
  require(velm::readLut(file, path, record, "[gray]") == 0, "Ostrel loaded a file the reader refuses");
  // Only the file's first entries are taken. For example, a 16-entry file fills entries 0 to 15,
  // and entries 16 to 255 keep their earlier values; a 300-entry file fills all 256.
  const std::size_t loaded = std::min<std::size_t>(record.values.size(), tableSize);
  for (std::size_t i = 0; i < tableSize; ++i) {
    // Entries are cast from int32 to uint32, so a file entry of -1 is expected as 4294967295.
    const std::uint32_t expected = i < loaded ? static_cast<std::uint32_t>(record.values[i]) : before[i];
    require(after[i] == expected, "entry " + std::to_string(i) + " of the loaded table");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velm::fuzz::keepLoaded(OSTREL_PATH);
  // A single object built with flags 1 serves every input.
  ostrel = std::make_unique<velm::fuzz::ReusedOstrel>(OSTREL_PATH, 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The input is written as custom.lut, and both the readers and Ostrel read that one file.
  const std::string path = velm::fuzz::writeScratchFile("custom.lut", data, size);
  checkReaders(path, std::string_view(reinterpret_cast<const char*>(data), size));
  checkOstrel(path);
  // Keeping nothing means custom.lut and copy.lut cannot carry over into the next input.
  velm::fuzz::clearScratchDirectoryExcept({});
  return 0;
}
