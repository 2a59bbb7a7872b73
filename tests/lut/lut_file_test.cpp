/*
 * Checks the LUT text formats: gray, RGB, knee and RGB-knee tables, plus plain integer arrays.
 * Each is written through a write function with a LutFile, the exact text is compared, and the
 * file is read back. Every test runs in a fresh, randomly named temporary directory that TearDown
 * removes. The read tests cover malformed counts, missing or misplaced rows, CR LF line ends and
 * odd delimiters. The failure tests cover missing paths, directories, missing parent directories,
 * short records, a replaced write function that refuses every write, and devices and pipes.
 * Key-line helpers and a decimal-comma locale get tests of their own.
 */
#include "framework/LutFile.h"
#include "tests/support/WholeFile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

// Each test gets its own directory, so a file left by one test can never be read by another.
class LutFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    // Two random_device draws are joined to make the directory name, which makes clashes between
    // parallel runs unlikely.
    dir_ = fs::temp_directory_path() / ("velm_lut_" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    // The error code swallows removal failures, so TearDown never throws.
    fs::remove_all(dir_, ignored);
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // Bytes exactly as given, so CR LF survives on every platform.
  void writeRaw(const std::string& p, const std::string& content) const {
    std::ofstream out(p, std::ios::binary);
    out << content;
  }

  // Text mode: a written line end reads back as "\n" on every platform.
  static std::string readText(const std::string& p) { return velm::test::readTextFile(p); }

  fs::path dir_;
};

TEST_F(LutFileTest, GrayFileHasItsExactTextAndReadsBack) {
  // The fields are, in order, values, id, nrOfElements, format and number. So id=3,
  // nrOfElements=4, format=1 and number=7 appear in the text below.
  const velm::LutData saved{{0, 17, -5, 2147483647}, 3, 4, 1, 7};
  velm::LutFile file;
  // The write functions return 0 on success and -1 on failure.
  ASSERT_EQ(velm::writeLut(file, path("gray.lut"), saved), 0);
  EXPECT_TRUE(file.isOpen());  // stays open until the caller closes it
  EXPECT_TRUE(file.close());

  // One header line, then three empty lines and the section. The keys follow, then one
  // "index,value;" row per entry.
  EXPECT_EQ(readText(path("gray.lut")),
            "# Lut data file v1.1\n"
            "\n"
            "\n"
            "\n"
            "[gray]\n"
            "\n"
            "id=3;\n"
            "nrOfElements=4;\n"
            "format=1;\n"
            "number=7;\n"
            "0,0;\n"
            "1,17;\n"
            "2,-5;\n"
            "3,2147483647;\n");

  // The stale values {9, 9} and count 256 are replaced: the read takes its count of 4 from the
  // file.
  velm::LutData loaded{{9, 9}, 3, 256, 0, 0};
  ASSERT_EQ(velm::readLut(file, path("gray.lut"), loaded, "[gray]"), 0);
  file.close();
  EXPECT_EQ(loaded.values, (std::vector<std::int32_t>{0, 17, -5, 2147483647}));
  EXPECT_EQ(loaded.id, 3);
  EXPECT_EQ(loaded.nrOfElements, 4u);
  EXPECT_EQ(loaded.format, 1);
  EXPECT_EQ(loaded.number, 7);
}

TEST_F(LutFileTest, TwelveBitGrayTableRoundTrips) {
  velm::LutData saved{{}, 3, 4096, 0, 0};
  for (std::int32_t i = 0; i < 4096; ++i) saved.values.push_back(4095 - i);
  velm::LutFile file;
  ASSERT_EQ(velm::writeLut(file, path("tirsk.lut"), saved), 0);
  // Starts from a default record, so the count of 4096 must come from the file.
  velm::LutData loaded;
  ASSERT_EQ(velm::readLut(file, path("tirsk.lut"), loaded, "[gray]"), 0);
  EXPECT_EQ(loaded.nrOfElements, 4096u);
  EXPECT_EQ(loaded.values, saved.values);
}

TEST_F(LutFileTest, ColourFileHasItsExactTextAndChannelsTakeTheRedHeader) {
  const velm::LutData red{{1, 2}, 0, 2, 0, 0};
  const velm::LutData green{{3, 4}, 1, 2, 0, 0};
  const velm::LutData blue{{5, 6}, 2, 2, 0, 0};
  velm::LutFile file;
  ASSERT_EQ(velm::writeRgbLut(file, path("rgb.lut"), red, green, blue), 0);
  EXPECT_TRUE(file.close());

  // The header is followed by one empty line; after that, sections are separated by two empty
  // lines.
  EXPECT_EQ(readText(path("rgb.lut")),
            "# Lut data file v1.1\n\n"
            "[red]\n\n"
            "id=0;\nnrOfElements=2;\nformat=0;\nnumber=0;\n"
            "0,1;\n1,2;\n"
            "\n\n"
            "[green]\n\n"
            "id=1;\nnrOfElements=2;\nformat=0;\nnumber=0;\n"
            "0,3;\n1,4;\n"
            "\n\n"
            "[blue]\n\n"
            "id=2;\nnrOfElements=2;\nformat=0;\nnumber=0;\n"
            "0,5;\n1,6;\n");

  // The preset counts of 256 are overwritten by the file's 2.
  velm::LutData r{{}, 0, 256, 0, 0}, g{{}, 1, 256, 0, 0}, b{{}, 2, 256, 0, 0};
  ASSERT_EQ(velm::readRgbLut(file, path("rgb.lut"), r, g, b), 0);
  EXPECT_EQ(r.values, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(g.values, (std::vector<std::int32_t>{3, 4}));
  EXPECT_EQ(b.values, (std::vector<std::int32_t>{5, 6}));
  // Keys are searched from the start of the file: every channel gets red's id.
  EXPECT_EQ(r.id, 0);
  EXPECT_EQ(g.id, 0);
  EXPECT_EQ(b.id, 0);
}

// Red's count of 2 governs all three channels. Green's section has only row 0, so its row 1 is the
// next "1," row after [green], which is blue's 1,6. Blue's row 2 is never read.
TEST_F(LutFileTest, ColourChannelsUseTheRedCountAndRunIntoTheNextSection) {
  writeRaw(path("rgb.lut"),
           "# Lut data file v1.1\n"
           "[red]\nid=0;\nnrOfElements=2;\n0,1;\n1,2;\n"
           "[green]\nid=1;\nnrOfElements=3;\n0,3;\n"
           "[blue]\nid=2;\nnrOfElements=3;\n0,5;\n1,6;\n2,7;\n");
  velm::LutFile file;
  velm::LutData r, g, b;
  ASSERT_EQ(velm::readRgbLut(file, path("rgb.lut"), r, g, b), 0);
  EXPECT_EQ(r.values, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(g.values, (std::vector<std::int32_t>{3, 6}));  // entry 1 from the blue rows
  EXPECT_EQ(b.values, (std::vector<std::int32_t>{5, 6}));
  EXPECT_EQ(g.nrOfElements, 2u);
  EXPECT_EQ(b.nrOfElements, 2u);
}

TEST_F(LutFileTest, KneeFileHasItsExactTextAndUnfilledEntriesReadAsZero) {
  // Values are written in fixed notation with 12 decimals, so 1/3 reads back as 0.333333333333,
  // not 1/3.
  const velm::KneeLutData saved{{0.5, -1.25, 1.0 / 3.0}, 3};
  velm::LutFile file;
  ASSERT_EQ(velm::writeKneeLut(file, path("knee.lut"), saved, "[knee]"), 0);
  EXPECT_TRUE(file.close());
  EXPECT_EQ(readText(path("knee.lut")),
            "# KneeLut data file v1.0\n"
            "\n"
            "[knee]\n"
            "\n"
            "0,0.500000000000;\n"
            "1,-1.250000000000;\n"
            "2,0.333333333333;\n");

  // The count comes from the record; the fourth entry has no row.
  velm::KneeLutData loaded{{7.0}, 4};
  ASSERT_EQ(velm::readKneeLut(file, path("knee.lut"), loaded, "[knee]"), 0);
  // The stale 7.0 does not survive: the unfilled fourth entry reads 0.0.
  EXPECT_EQ(loaded.values, (std::vector<double>{0.5, -1.25, 0.333333333333, 0.0}));
}

TEST_F(LutFileTest, ColourKneeFileHasItsExactTextAndReadsBack) {
  const velm::KneeLutData red{{0.25}, 1}, green{{1.5}, 1}, blue{{-2.0}, 1};
  velm::LutFile file;
  // The three-channel knee file has header v1.1, while the single-channel one above has v1.0.
  ASSERT_EQ(velm::writeRgbKneeLut(file, path("rgbknee.lut"), red, green, blue), 0);
  EXPECT_TRUE(file.close());
  EXPECT_EQ(readText(path("rgbknee.lut")),
            "# KneeLut data file v1.1\n\n"
            "[red]\n\n0,0.250000000000;\n\n\n"
            "[green]\n\n0,1.500000000000;\n\n\n"
            "[blue]\n\n0,-2.000000000000;\n");

  velm::KneeLutData r{{}, 1}, g{{}, 1}, b{{}, 1};
  ASSERT_EQ(velm::readRgbKneeLut(file, path("rgbknee.lut"), r, g, b), 0);
  EXPECT_EQ(r.values, (std::vector<double>{0.25}));
  EXPECT_EQ(g.values, (std::vector<double>{1.5}));
  EXPECT_EQ(b.values, (std::vector<double>{-2.0}));
}

TEST_F(LutFileTest, IntArrayFileWritesHeaderCountAndRows) {
  struct Case {
    std::vector<std::int32_t> values;
    std::int32_t count;
    std::string expected;
  };
  // The header text is written exactly as given. A count of 0 or below writes no rows but prints
  // the count as it stands, -2 included.
  const std::vector<Case> cases = {
      {{5, -6, 7}, 3, "# array\nnrOfElements=3;\n0,5;\n1,-6;\n2,7;\n"},
      {{}, 0, "# array\nnrOfElements=0;\n"},
      {{}, -2, "# array\nnrOfElements=-2;\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    velm::LutFile file;
    ASSERT_EQ(velm::writeIntArrayFile(file, path("array.txt"), "# array\n", c.values.data(), c.count), 0);
    EXPECT_TRUE(file.close());
    EXPECT_EQ(readText(path("array.txt")), c.expected);
  }
}

// Each record starts as {1, 2, 3}, id 3 and count 256. A refusal (-1) empties the values and
// zeroes the count but keeps the id. A success takes the id from the file, or 0 when the key is
// absent.
TEST_F(LutFileTest, MalformedGrayFilesReadAsSpecifiedOrAreRefused) {
  struct Case {
    const char* name;
    std::string content;
    int result;
    std::vector<std::int32_t> values;
    std::uint32_t nrOfElements;
    std::int32_t id;
    std::int32_t format;
  };
  // The largest count accepted is 65536; 65537 and 2^32 are refused. An index matches only as a
  // whole number: "21" and "11" never stand in for row 1, while " 01 " does. Text values read as
  // their leading digits, or 0 if there are none. A key search starts at the top of the file, so
  // "id" is first found inside "valid" in the comment line, where no value follows, and reads 0. A
  // quote works as a delimiter just as "=" does.
  const std::vector<Case> cases = {
      {"no nrOfElements", "# Lut data file v1.1\n[gray]\nid=3;\n0,5;\n", 0, {}, 0, 3, 0},
      {"negative count", "id=3;\nnrOfElements=-1;\n[gray]\n0,5;\n", -1, {}, 0, 3, 0},
      {"count above the limit", "nrOfElements=65537;\n[gray]\n0,5;\n", -1, {}, 0, 3, 0},
      {"count beyond 32 bits", "nrOfElements=4294967296;\n[gray]\n0,5;\n", -1, {}, 0, 3, 0},
      {"rows out of order", "nrOfElements=4;\n[gray]\n0,10;\n2,30;\n1,20;\n3,40;\n", 0, {10, 20, 30, 40}, 4, 0, 0},
      {"missing section", "id=1;\nnrOfElements=2;\nformat=0;\n0,5;\n1,6;\n", -1, {}, 0, 3, 0},
      // Row 11 must not stand in for row 1, nor the later rows shift.
      {"missing row 1",
       "nrOfElements=12;\n[gray]\n0,10;\n2,12;\n3,13;\n4,14;\n5,15;\n6,16;\n7,17;\n8,18;\n9,19;\n10,20;\n"
       "11,21;\n",
       -1,
       {},
       0,
       3,
       0},
      {"missing last row", "nrOfElements=3;\n[gray]\n0,1;\n1,2;\n", -1, {}, 0, 3, 0},
      {"first row of an index counts", "nrOfElements=2;\n[gray]\n0,1;\n1,2;\n1,3;\n", 0, {1, 2}, 2, 0, 0},
      {"index with spaces and leading zeros", "nrOfElements=2;\n[gray]\n 01 ,7;\n0,6;\n", 0, {6, 7}, 2, 0, 0},
      {"CR LF line ends",
       "# Lut data file v1.1\r\n\r\n[gray]\r\n\r\nid=3;\r\nnrOfElements=3;\r\nformat=1;\r\nnumber=2;\r\n"
       "0,7;\r\n1,8;\r\n2,9;\r\n",
       0,
       {7, 8, 9},
       3,
       3,
       1},
      {"missing keys read as 0", "nrOfElements=2;\n[gray]\n0,1;\n1,2;\n", 0, {1, 2}, 2, 0, 0},
      {"text in place of numbers", "nrOfElements=2;\nformat=x;\n[gray]\n0,abc;\n1, 12xyz;\n", 0, {0, 12}, 2, 0, 0},
      {"longer index holding the row's", "nrOfElements=2;\n[gray]\n0,1;\n21,5;\n1,6;\n", 0, {1, 6}, 2, 0, 0},
      {"index that is no number", "nrOfElements=2;\n[gray]\n0,1;\n#1,5;\n-1,5;\n1x,5;\n", -1, {}, 0, 3, 0},
      {"comment holding a key without a value",
       "# valid entries\nid=3;\nnrOfElements=1;\n[gray]\n0,4;\n",
       0,
       {4},
       1,
       0,
       0},
      {"quote as key delimiter", "id'5'\nnrOfElements'1'\n[gray]\n0,4;\n", 0, {4}, 1, 5, 0},
      {"rows of another section only", "nrOfElements=2;\n[red]\n0,1;\n1,2;\n", -1, {}, 0, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeRaw(path("bad.lut"), c.content);
    velm::LutFile file;
    // The same record shape is used in every case, so the stale values, count and id show what
    // each outcome keeps or clears.
    velm::LutData record{{1, 2, 3}, 3, 256, 0, 0};
    EXPECT_EQ(velm::readLut(file, path("bad.lut"), record, "[gray]"), c.result);
    EXPECT_EQ(record.values, c.values);
    EXPECT_EQ(record.nrOfElements, c.nrOfElements);
    EXPECT_EQ(record.id, c.id);
    EXPECT_EQ(record.format, c.format);
  }
}

TEST_F(LutFileTest, LargestAcceptedCountIsRead) {
  std::ostringstream text;
  text << "nrOfElements=65536;\n[gray]\n";
  // Value i is i % 1000, so entry 1001 is 1 and entry 65535 is 535.
  for (int i = 0; i < 65536; ++i) text << i << "," << i % 1000 << ";\n";
  writeRaw(path("big.lut"), text.str());
  velm::LutFile file;
  velm::LutData record;
  ASSERT_EQ(velm::readLut(file, path("big.lut"), record, "[gray]"), 0);
  ASSERT_EQ(record.values.size(), 65536u);
  EXPECT_EQ(record.values[0], 0);
  EXPECT_EQ(record.values[1001], 1);
  EXPECT_EQ(record.values[65535], 535);
}

TEST_F(LutFileTest, UnreadablePathsFailAndLeaveNoValues) {
  velm::LutFile file;
  EXPECT_FALSE(velm::LutFile::fileExists(path("missing.lut")));

  velm::LutData record{{1, 2}, 3, 2, 0, 0};
  // A failed open clears the values and the count just as a refused file does.
  EXPECT_EQ(velm::readLut(file, path("missing.lut"), record, "[gray]"), -1);
  EXPECT_TRUE(record.values.empty());
  EXPECT_EQ(record.nrOfElements, 0u);

  velm::LutData r, g, b;
  EXPECT_EQ(velm::readRgbLut(file, path("missing.lut"), r, g, b), -1);

  velm::KneeLutData knee{{1.0}, 1};
  EXPECT_EQ(velm::readKneeLut(file, path("missing.lut"), knee, "[knee]"), -1);
  EXPECT_TRUE(knee.values.empty());

  // A directory is no LUT file, whether it opens (POSIX) or not.
  record = velm::LutData{{1}, 3, 1, 0, 0};
  EXPECT_EQ(velm::readLut(file, dir_.string(), record, "[gray]"), -1);
  EXPECT_TRUE(record.values.empty());
}

TEST_F(LutFileTest, WritesFailWithoutTouchingAnythingWhenTheyCannotStart) {
  // The parent directory does not exist, so none of the writers can open the file.
  const std::string nowhere = (dir_ / "no-such-dir" / "out.lut").string();
  const velm::LutData gray{{1}, 3, 1, 0, 0};
  const velm::KneeLutData knee{{1.0}, 1};
  const std::int32_t values[] = {1};
  velm::LutFile file;
  EXPECT_EQ(velm::writeLut(file, nowhere, gray), -1);
  EXPECT_EQ(velm::writeRgbLut(file, nowhere, gray, gray, gray), -1);
  EXPECT_EQ(velm::writeKneeLut(file, nowhere, knee, "[knee]"), -1);
  EXPECT_EQ(velm::writeRgbKneeLut(file, nowhere, knee, knee, knee), -1);
  EXPECT_EQ(velm::writeIntArrayFile(file, nowhere, "# a\n", values, 1), -1);

  // A record with fewer values than its count is refused before the file is created.
  const velm::LutData shortGray{{1, 2}, 3, 256, 0, 0};
  EXPECT_EQ(velm::writeLut(file, path("short.lut"), shortGray), -1);
  EXPECT_EQ(velm::writeRgbLut(file, path("short.lut"), gray, shortGray, gray), -1);
  EXPECT_EQ(velm::writeKneeLut(file, path("short.lut"), velm::KneeLutData{{}, 2}, "[knee]"), -1);
  EXPECT_EQ(velm::writeIntArrayFile(file, path("short.lut"), "# a\n", nullptr, 2), -1);
  // No refused write leaves a file behind.
  EXPECT_FALSE(fs::exists(path("short.lut")));
}

// Takes nothing, as a full disk does.
bool refuseEveryWrite(std::FILE*, std::string_view) { return false; }

// The write hook replaces every writer's output, so each call opens the target and then fails. The
// pre-existing file must keep "earlier", and the directory must still hold only that one file.
TEST_F(LutFileTest, WriteErrorAfterOpeningIsReportedAsFailure) {
  const velm::LutData gray{{1, 2}, 3, 2, 0, 0};
  const velm::KneeLutData knee{{1.0}, 1};
  const std::string kept = path("kept.lut");
  writeRaw(kept, "earlier\n");
  velm::setFileWriteFunction(&refuseEveryWrite);
  velm::LutFile file;
  EXPECT_EQ(velm::writeLut(file, kept, gray), -1);
  // close reports the failed write with false.
  EXPECT_FALSE(file.close());
  EXPECT_EQ(velm::writeRgbLut(file, kept, gray, gray, gray), -1);
  EXPECT_EQ(velm::writeKneeLut(file, kept, knee, "[knee]"), -1);
  EXPECT_EQ(velm::writeRgbKneeLut(file, kept, knee, knee, knee), -1);
  EXPECT_EQ(velm::writeIntArrayFile(file, kept, "# a\n", gray.values.data(), 2), -1);
  EXPECT_FALSE(file.close());
  // Resetting the hook lets later tests in the same process write for real. It is reached even
  // after a failed EXPECT, since EXPECTs do not abort the test.
  velm::setFileWriteFunction(nullptr);
  EXPECT_EQ(readText(kept), "earlier\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// A save goes only into a regular file: a device or a pipe is refused before
// anything is written, and stays what it was.
TEST_F(LutFileTest, SavesIntoDevicesAndPipesAreRefused) {
  std::vector<std::string> targets;
  for (const char* device : {"/dev/full", "/dev/null", "/dev/zero"}) {
    if (fs::exists(device)) targets.push_back(device);
  }
#ifndef _WIN32
  // mkfifo exists only on POSIX; if it fails, the pipe target is simply skipped.
  if (mkfifo(path("pipe.lut").c_str(), 0600) == 0) targets.push_back(path("pipe.lut"));
#endif
  if (targets.empty()) GTEST_SKIP() << "no device or pipe on this system";
  const velm::LutData gray{{1, 2}, 3, 2, 0, 0};
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    velm::LutFile file;
    EXPECT_EQ(velm::writeLut(file, target, gray), -1);
    // After a refusal, close still returns true.
    EXPECT_TRUE(file.close());
    // The target must still be a device or a pipe, not replaced by a regular file.
    EXPECT_FALSE(fs::is_regular_file(target));
  }
}

TEST_F(LutFileTest, KeyLinesAndSearches) {
  velm::LutFile file;
  ASSERT_TRUE(file.openForWrite(path("keys.txt")));
  EXPECT_TRUE(file.writeDoubleKeyLine("gain", 0.1, "="));
  EXPECT_TRUE(file.writeDoubleKeyLine("third", 1.0 / 3.0, "="));
  EXPECT_TRUE(file.writeDoubleKeyLine("big", 1e20, "="));
  EXPECT_TRUE(file.writeKeyValueLine("name", "abc", "'"));
  EXPECT_TRUE(file.close());
  // Doubles are written with 12 significant digits in general notation: 0.1 stays short and 1e20
  // becomes 1e+20. Every line ends in ";" after the given delimiter.
  EXPECT_EQ(readText(path("keys.txt")), "gain=0.1;\nthird=0.333333333333;\nbig=1e+20;\nname'abc;\n");

  // The delimiter set "='" accepts both "=" and "'" on read.
  ASSERT_TRUE(file.openForRead(path("keys.txt"), true));
  double gain = 0.0, big = 0.0;
  EXPECT_EQ(file.readDoubleKey("gain", gain, "='"), 0);
  EXPECT_EQ(gain, 0.1);
  EXPECT_EQ(file.readDoubleKey("big", big, "='"), 0);
  EXPECT_EQ(big, 1e20);
  // findKeyValue returns the rest of the line, ";" included, and the text "Error" for an absent
  // key.
  EXPECT_EQ(file.findKeyValue("name", "='"), "abc;");
  EXPECT_EQ(file.findKeyValue("absent", "='"), "Error");
  std::int32_t absent = 5;
  EXPECT_EQ(file.readIntKey("absent", absent, "='"), -1);
  // An absent integer key returns -1 and zeroes the output, so the preset 5 is gone.
  EXPECT_EQ(absent, 0);

  EXPECT_TRUE(velm::containsText("nrOfElements=256;", "Elements"));
  // containsText is case-sensitive.
  EXPECT_FALSE(velm::containsText("nrOfElements=256;", "elements"));
}

TEST_F(LutFileTest, DecimalCommaLocaleDoesNotChangeTheFile) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  const std::string restore = previous ? previous : "C";
  const char* found = nullptr;
  // Tries common names until one installs; any decimal-comma locale will do.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "German_Germany.1252"}) {
    if ((found = std::setlocale(LC_ALL, name)) != nullptr) break;
  }
  if (found == nullptr) GTEST_SKIP() << "no decimal-comma locale installed";

  const velm::KneeLutData saved{{0.5}, 1};
  velm::LutFile file;
  const int written = velm::writeKneeLut(file, path("knee.lut"), saved, "[knee]");
  file.close();
  velm::KneeLutData loaded{{}, 1};
  const int read = velm::readKneeLut(file, path("knee.lut"), loaded, "[knee]");
  file.close();
  // The locale is restored before any expectation, so a failing check cannot leave the rest of the
  // run in a decimal-comma locale.
  std::setlocale(LC_ALL, restore.c_str());

  EXPECT_EQ(written, 0);
  // The file still uses a dot, and reads back to 0.5 under the same locale.
  EXPECT_EQ(readText(path("knee.lut")), "# KneeLut data file v1.0\n\n[knee]\n\n0,0.500000000000;\n");
  EXPECT_EQ(read, 0);
  EXPECT_EQ(loaded.values, (std::vector<double>{0.5}));
}

}  // namespace
