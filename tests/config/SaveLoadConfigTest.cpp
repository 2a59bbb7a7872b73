// Saving and loading a configuration file through a small applet layer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif
#if defined(__linux__)
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

#include "ConfigTestSupport.h"
#include "FileLook.h"
#include "framework/ConfigFile.h"
#include "framework/LutFile.h"
#include "framework/WholeFileWriter.h"
#include "framework/os/Platform.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/WholeFile.h"
#include "velm/errors.h"

namespace {

using config_test::ScratchFolder;
using config_test::TestApplet;
using velm::test::readWholeFile;

// The file of a test applet whose two ports hold these values.
const std::string kSavedFile =
    "[Kamerasektion]\r\n"
    "\r\n"
    "ConfigFileVersion=2.0;\r\n"
    "Hersteller='Velmora GmbH';\r\n"
    "Typ='Ostrel';\r\n"
    "Version='2.2';\r\n"
    "LoadAppletId=0;\r\n"
    "AktivePort=0;\r\n"
    "\r\n"
    "[Port A]\r\n"
    "FG_WIDTH=1024;\r\n"
    "FG_PROCESSING_GAMMA=0.333333333333;\r\n"
    "FG_LUT_CUSTOM_FILE='';\r\n"
    "FG_TEST_COUNT=18446744073709551615;\r\n"
    "\r\n"
    "[Port B]\r\n"
    "FG_WIDTH=-2;\r\n"
    "FG_PROCESSING_GAMMA=1e-005;\r\n"
    "FG_LUT_CUSTOM_FILE='C:\\luts\\gray a.lut';\r\n"
    "FG_TEST_COUNT=0;\r\n";

void fillSavedValues(TestApplet& applet) {
  applet.ports[0] = {.width = 1024, .gamma = 1.0 / 3.0, .lutFile = "", .count = 18446744073709551615ull};
  applet.ports[1] = {
      .width = static_cast<std::int32_t>(4294967294u), .gamma = 0.00001, .lutFile = "C:\\luts\\gray a.lut", .count = 0};
}

// Header and both sections of a file as another program may have written it.
std::string fileText(const std::string& header, const std::string& lineEnd) {
  std::string text = header +
                     "\n[Port A]\nFG_WIDTH=640;\nFG_PROCESSING_GAMMA=1e-005;\nFG_LUT_CUSTOM_FILE='a.lut';\n"
                     "FG_TEST_COUNT=7;\n\n[Port B]\nFG_WIDTH=480;\nFG_PROCESSING_GAMMA=2.5;\n"
                     "FG_LUT_CUSTOM_FILE='';\nFG_TEST_COUNT=8;\n";
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += lineEnd;
    } else {
      out += c;
    }
  }
  return out;
}

const std::string kGoodHeader =
    "[Kamerasektion]\n\nConfigFileVersion=2.0;\nHersteller='Velmora GmbH';\nTyp='Ostrel';\nVersion='2.2';\n"
    "LoadAppletId=0;\nAktivePort=0;\n";

using SaveLoadConfig = ScratchFolder;

TEST_F(SaveLoadConfig, SavedFileIsTheHeaderThenOneSectionPerPortByteForByte) {
  TestApplet applet;
  fillSavedValues(applet);
  const std::string path = pathOf("camera.mcf");

  EXPECT_EQ(velm::saveConfigFile(applet, path.c_str()), 0);
  EXPECT_EQ(applet.lastError, 0);
  EXPECT_EQ(readWholeFile(path), kSavedFile);
  EXPECT_EQ(entriesInFolder(), 1u);
}

TEST_F(SaveLoadConfig, SavedValuesLoadBackAndBothOperationsHoldTheObjectLock) {
  TestApplet saved;
  fillSavedValues(saved);
  const std::string path = pathOf("round.mcf");
  ASSERT_EQ(velm::saveConfigFile(saved, path.c_str()), 0);
  EXPECT_TRUE(saved.lockHeldInLayer);

  TestApplet loaded;
  EXPECT_EQ(velm::loadConfigFile(loaded, path.c_str()), 0);
  EXPECT_EQ(loaded.lastError, 0);
  EXPECT_TRUE(loaded.lockHeldInLayer);
  EXPECT_FALSE(loaded.section.isHeld());
  EXPECT_EQ(loaded.ports[0].width, 1024);
  EXPECT_EQ(loaded.ports[0].gamma, 0.333333333333);
  EXPECT_EQ(loaded.ports[0].lutFile, "");
  EXPECT_EQ(loaded.ports[0].count, 18446744073709551615ull);
  EXPECT_EQ(loaded.ports[1].width, -2);
  EXPECT_EQ(loaded.ports[1].gamma, 0.00001);
  EXPECT_EQ(loaded.ports[1].lutFile, "C:\\luts\\gray a.lut");
  EXPECT_EQ(loaded.ports[1].count, 0u);
}

TEST_F(SaveLoadConfig, FilesWithCrLfAndWithLfLineEndsLoad) {
  for (const std::string lineEnd : {"\r\n", "\n"}) {
    SCOPED_TRACE(lineEnd == "\n" ? "LF" : "CR LF");
    const std::string path = pathOf("written.mcf");
    writeBytes(path, fileText(kGoodHeader, lineEnd));

    TestApplet applet;
    EXPECT_EQ(velm::loadConfigFile(applet, path.c_str()), 0);
    EXPECT_EQ(applet.lastError, 0);
    EXPECT_EQ(applet.ports[0].width, 640);
    EXPECT_EQ(applet.ports[0].gamma, 0.00001);
    EXPECT_EQ(applet.ports[0].lutFile, "a.lut");
    EXPECT_EQ(applet.ports[0].count, 7u);
    EXPECT_EQ(applet.ports[1].width, 480);
    EXPECT_EQ(applet.ports[1].gamma, 2.5);
    EXPECT_EQ(applet.ports[1].count, 8u);
  }
}

TEST_F(SaveLoadConfig, LoadRejectsMissingFilesForeignPathsAndBadHeaders) {
  struct Case {
    const char* what;
    const char* name;
    std::string content;  // empty: no file is written
    std::int32_t result;
    std::int32_t lastError;
  };
  const std::string noVendor = "[Kamerasektion]\n\nConfigFileVersion=2.0;\nTyp='Ostrel';\nAktivePort=0;\n";
  const std::string portBeforeTitle = "AktivePort=0;\n[Kamerasektion]\nHersteller='Velmora GmbH';\nTyp='Ostrel';\n";
  const std::string blankAfterTitle = "[Kamerasektion] \nHersteller='Velmora GmbH';\nTyp='Ostrel';\nAktivePort=0;\n";
  const std::string portNotANumberWord =
      "[Kamerasektion]\nHersteller='Velmora GmbH';\nTyp='Ostrel';\nAktivePort=Error;\n";
  const std::vector<Case> cases = {
      {"missing file", "absent.mcf", "", -2076, -5000},
      {"path without .mcf", "camera.cfg", fileText(kGoodHeader, "\r\n"), -2076, -5000},
      {"upper-case extension", "camera.MCF", fileText(kGoodHeader, "\r\n"), -2076, -5000},
      {"no Hersteller", "novendor.mcf", fileText(noVendor, "\n"), -5000, -5000},
      {"Typ in other case", "case.mcf",
       fileText("[Kamerasektion]\nHersteller='x';\nTyp='ostrel';\nAktivePort=0;\n", "\n"), -5000, -5000},
      {"Typ longer", "longer.mcf", fileText("[Kamerasektion]\nHersteller='x';\nTyp='Ostrel2';\nAktivePort=0;\n", "\n"),
       -5000, -5000},
      {"Typ shorter", "shorter.mcf", fileText("[Kamerasektion]\nHersteller='x';\nTyp='Ostre';\nAktivePort=0;\n", "\n"),
       -5000, -5000},
      {"AktivePort before the header title", "early.mcf", fileText(portBeforeTitle, "\n"), -5000, -5000},
      {"blank after the header title", "blank.mcf", fileText(blankAfterTitle, "\n"), -5000, -5000},
      {"AktivePort reading Error", "errorword.mcf", fileText(portNotANumberWord, "\n"), -5000, -5000},
      {"port key missing everywhere", "nokey.mcf", kGoodHeader + "\n[Port A]\nFG_WIDTH=1;\n", -5000, -5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = pathOf(c.name);
    if (!c.content.empty()) writeBytes(path, c.content);
    TestApplet applet;
    EXPECT_EQ(velm::loadConfigFile(applet, path.c_str()), c.result);
    EXPECT_EQ(applet.lastError, c.lastError);
  }
  TestApplet applet;
  EXPECT_EQ(velm::loadConfigFile(applet, nullptr), -2076);
  EXPECT_EQ(applet.lastError, -5000);
}

TEST_F(SaveLoadConfig, LoadAcceptsOtherVendorsVersionsAndPortTexts) {
  struct Case {
    const char* what;
    const char* name;
    std::string header;
  };
  const std::vector<Case> cases = {
      {"other vendor and versions", "other.mcf",
       "[Kamerasektion]\n\nConfigFileVersion=3.1;\nHersteller='Someone Else';\nTyp='Ostrel';\nVersion='9.9';\n"
       "AktivePort=2;\n"},
      {"AktivePort not a number", "word.mcf", "[Kamerasektion]\nHersteller='';\nTyp='Ostrel';\nAktivePort=abc;\n"},
      {"name ending in .mcf.bak", "camera.mcf.bak", kGoodHeader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = pathOf(c.name);
    writeBytes(path, fileText(c.header, "\r\n"));
    TestApplet applet;
    EXPECT_EQ(velm::loadConfigFile(applet, path.c_str()), 0);
    EXPECT_EQ(applet.lastError, 0);
    EXPECT_EQ(applet.ports[1].width, 480);
  }
}

TEST_F(SaveLoadConfig, SaveFailsWithWriteFailedWhereNoFileCanBeWritten) {
  std::filesystem::create_directory(folder / "taken.mcf");
  struct Case {
    const char* what;
    std::string path;
  };
  const std::vector<Case> cases = {
      {"path without .mcf", pathOf("camera.cfg")},
      {"upper-case extension", pathOf("camera.MCF")},
      {"folder that does not exist", pathOf("missing/camera.mcf")},
      {"path that is a folder", pathOf("taken.mcf")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestApplet applet;
    EXPECT_EQ(velm::saveConfigFile(applet, c.path.c_str()), -5001);
    EXPECT_EQ(applet.lastError, -5001);
    EXPECT_FALSE(applet.section.isHeld());
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder / "taken.mcf"));
  EXPECT_EQ(entriesInFolder(), 1u);
  TestApplet applet;
  EXPECT_EQ(velm::saveConfigFile(applet, nullptr), -5001);
}

// Accepts the first bytes handed to it, then fails as a full disk does.
std::size_t bytesBeforeDiskFull = 0;
bool fillUpAfterLimit(std::FILE* file, std::string_view text) {
  const std::size_t room = text.size() < bytesBeforeDiskFull ? text.size() : bytesBeforeDiskFull;
  std::fwrite(text.data(), 1, room, file);
  bytesBeforeDiskFull -= room;
  return room == text.size() && std::fflush(file) == 0;
}

// Puts the file on the disk as the system does, unless told to fail; notes
// what the target held when the first sync came, and the file's length at
// each sync (and its permission bits, owner and group at the first).
struct SyncRecord {
  // 0: none fails; -1: every one; n: only the n-th of the save.
  int failingSync = 0;
  int syncs = 0;
  std::string target;
  std::string targetAtFirstSync;
  std::vector<long> lengths;
  unsigned modeAtFirstSync = 0;
  unsigned ownerAtFirstSync = 0;
  unsigned groupAtFirstSync = 0;
};
SyncRecord syncRecord;
void watchSyncs(const std::string& target, int failingSync) {
  syncRecord = SyncRecord{};
  syncRecord.failingSync = failingSync;
  syncRecord.target = target;
}
bool recordSync(std::FILE* file) {
  if (++syncRecord.syncs == 1) {
    std::error_code error;
    if (std::filesystem::exists(syncRecord.target, error)) {
      syncRecord.targetAtFirstSync = readWholeFile(syncRecord.target);
    }
#ifndef _WIN32
    struct stat status {};
    if (fstat(fileno(file), &status) == 0) {
      syncRecord.modeAtFirstSync = status.st_mode & 07777;
      syncRecord.ownerAtFirstSync = status.st_uid;
      syncRecord.groupAtFirstSync = status.st_gid;
    }
#endif
  }
  const long at = std::ftell(file);
  std::fseek(file, 0, SEEK_END);
  syncRecord.lengths.push_back(std::ftell(file));
  std::fseek(file, at, SEEK_SET);
  const bool fails = syncRecord.failingSync == -1 || syncRecord.failingSync == syncRecord.syncs;
  return !fails && velm::os::syncFile(file);
}

class SaveLoadConfigDiskFull : public ScratchFolder {
 protected:
  void TearDown() override {
    velm::setFileWriteFunction(nullptr);
    velm::setFileSyncFunction(nullptr);
    velm::setFileReplaceFunction(nullptr);
    velm::os::setFileCallFault(nullptr);
    ScratchFolder::TearDown();
  }
};

// The new file is on the disk, with the replaced file's permission bits,
// before it takes the earlier one's name; where it cannot be put there the
// save fails and the earlier file stays.
TEST_F(SaveLoadConfigDiskFull, ASavedFileReachesTheDiskBeforeItReplacesTheEarlierOne) {
  const std::string earlier = "[Kamerasektion]\r\nearlier content\r\n";
  struct Case {
    const char* what;
    bool fileThere;
    bool syncFails;
    std::int32_t result;
  };
  const std::vector<Case> cases = {
      {"file there, on the disk", true, false, 0},
      {"file there, the disk refuses", true, true, -5001},
      {"new file, on the disk", false, false, 0},
      {"new file, the disk refuses", false, true, -5001},
  };
  velm::setFileSyncFunction(&recordSync);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = pathOf("camera.mcf");
    std::filesystem::remove(target);
    if (c.fileThere) {
      writeBytes(target, earlier);
#ifndef _WIN32
      chmod(target.c_str(), 0640);
#endif
    }
    watchSyncs(target, c.syncFails ? -1 : 0);
    TestApplet applet;
    fillSavedValues(applet);
    EXPECT_EQ(velm::saveConfigFile(applet, target.c_str()), c.result);
    EXPECT_EQ(applet.lastError, c.result);
    EXPECT_EQ(syncRecord.syncs, 1);
    EXPECT_EQ(syncRecord.targetAtFirstSync, c.fileThere ? earlier : "");
    EXPECT_EQ(syncRecord.lengths, std::vector<long>{static_cast<long>(kSavedFile.size())});
#ifndef _WIN32
    // The replaced file's bits are the new file's before it is put on the disk.
    if (c.fileThere) {
      EXPECT_EQ(syncRecord.modeAtFirstSync, 0640u);
    }
#endif
    if (c.result == 0) {
      EXPECT_EQ(readWholeFile(target), kSavedFile);
    } else if (c.fileThere) {
      EXPECT_EQ(readWholeFile(target), earlier);
    }
    EXPECT_EQ(entriesInFolder(), c.result == 0 || c.fileThere ? 1u : 0u);
  }
}

TEST_F(SaveLoadConfigDiskFull, FailedSaveReportsWriteFailedAndKeepsTheEarlierFile) {
  const std::string earlier = "[Kamerasektion]\r\nearlier content\r\n";
  for (const std::size_t limit : {std::size_t{0}, std::size_t{100}, kSavedFile.size() - 1}) {
    SCOPED_TRACE(limit);
    const std::string kept = pathOf("kept.mcf");
    const std::string fresh = pathOf("fresh.mcf");
    writeBytes(kept, earlier);
    TestApplet applet;
    fillSavedValues(applet);
    velm::setFileWriteFunction(&fillUpAfterLimit);

    bytesBeforeDiskFull = limit;
    EXPECT_EQ(velm::saveConfigFile(applet, kept.c_str()), -5001);
    EXPECT_EQ(applet.lastError, -5001);
    bytesBeforeDiskFull = limit;
    EXPECT_EQ(velm::saveConfigFile(applet, fresh.c_str()), -5001);

    EXPECT_EQ(readWholeFile(kept), earlier);
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_EQ(entriesInFolder(), 1u);
  }
  velm::setFileWriteFunction(nullptr);
  TestApplet applet;
  fillSavedValues(applet);
  EXPECT_EQ(velm::saveConfigFile(applet, pathOf("kept.mcf").c_str()), 0);
  EXPECT_EQ(readWholeFile(pathOf("kept.mcf")), kSavedFile);
}

// A replace that stops part-way and can put neither file under the name
// again, as a Windows replace can after it moved the earlier file aside: the
// earlier file lies under a name of the save's own ("<new file>k") and the
// new one under its own.
velm::os::ReplaceOutcome leaveTheNameEmpty(const std::string& from, const std::string& to) {
  std::filesystem::rename(to, from + "k");
  return velm::os::ReplaceOutcome::nameLeftEmpty;
}

// The save fails, and neither text is lost: the new one stays whole in the
// new file beside the name, the earlier one where the replace put it.
TEST_F(SaveLoadConfigDiskFull, AReplaceThatLeavesTheNameEmptyKeepsBothTexts) {
  const std::string earlier = "[Kamerasektion]\r\nearlier content\r\n";
  const std::string target = pathOf("camera.mcf");
  writeBytes(target, earlier);
  velm::setFileReplaceFunction(&leaveTheNameEmpty);
  TestApplet applet;
  fillSavedValues(applet);
  EXPECT_EQ(velm::saveConfigFile(applet, target.c_str()), -5001);
  EXPECT_EQ(applet.lastError, -5001);
  EXPECT_FALSE(std::filesystem::exists(target));
  std::vector<std::string> texts;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    texts.push_back(readWholeFile(entry.path().string()));
  }
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{kSavedFile, earlier}));
}

#ifdef _WIN32
// Stops as the system's replace can after it moved the earlier file aside,
// while another program puts a file of its own under the name.
bool putAnotherFileUnderTheName(const std::string& to, const std::string&, const std::string& kept) {
  std::filesystem::rename(to, kept);
  std::ofstream(to, std::ios::binary) << "another program's file";
  return false;
}

// Where what the name holds after such a replace is neither file, or cannot
// be read, nothing more is moved or removed: the save fails, the new text
// stays whole in the new file, the earlier one in the file kept aside.
TEST_F(SaveLoadConfigDiskFull, AReplaceAfterWhichTheNameHoldsNeitherFileKeepsBothTexts) {
  const std::string earlier = "[Kamerasektion]\r\nearlier content\r\n";
  const std::string target = pathOf("camera.mcf");
  writeBytes(target, earlier);
  velm::os::setSystemReplaceFunction(&putAnotherFileUnderTheName);
  TestApplet applet;
  fillSavedValues(applet);
  EXPECT_EQ(velm::saveConfigFile(applet, target.c_str()), -5001);
  velm::os::setSystemReplaceFunction(nullptr);
  EXPECT_EQ(readWholeFile(target), "another program's file");
  std::vector<std::string> texts;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    texts.push_back(readWholeFile(entry.path().string()));
  }
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{kSavedFile, earlier, "another program's file"}));
}
#endif

#ifndef _WIN32
// Leaves both files as they were, as a system does that will not move a
// file onto a name that is a mount point.
velm::os::ReplaceOutcome refuseReplace(const std::string&, const std::string&) {
  return velm::os::ReplaceOutcome::refused;
}

// What the system answers to a save's reservation of room.
int reservationAnswer = 0;
int answerReservation(velm::os::FileCall call, int) {
  return call == velm::os::FileCall::reserveRoom ? reservationAnswer : 0;
}

// Where the folder takes no new file, the new file cannot be given the
// target's owner, the target has a second name, or the new file cannot take
// the target's name, the file is written where it lies. A write that stops
// part-way, before or past the earlier file's end, or a text that does not
// reach the disk before or after its length is set, puts every earlier byte
// and the earlier length back; one that goes in whole leaves nothing of the
// earlier file after it. The saves run in a child without root's rights.
TEST_F(SaveLoadConfigDiskFull, AnInPlaceSaveThatStopsPartWayPutsTheEarlierFileBack) {
  namespace fs = std::filesystem;
  if (const std::string why = moveWhereAnotherUserReaches(); !why.empty()) GTEST_SKIP() << why;
  const std::string shorter = "[Kamerasektion]\r\nearlier content\r\n";
  std::string longer;
  for (int line = 0; longer.size() < kSavedFile.size() + 100; ++line) {
    longer += "earlier line " + std::to_string(line) + "\r\n";
  }
  // One byte more than a save keeps in memory to put back.
  std::string tooLong(velm::kEarlierFileKeptAtMost + 1, 'e');
  tooLong.replace(0, 15, "[Kamerasektion]");
  enum Route { readOnlyFolder, anotherOwner, secondName, renameRefused };
  struct Case {
    const char* what;
    const std::string* earlier;
    std::size_t bytesTaken;
    std::int32_t result;
    // 0: every sync goes through; -1: none does; n: only the n-th fails.
    int failingSync = 0;
    // Read-only folder: no new file can be made; root's file. Another owner:
    // root's file, which the new file cannot be given. Second name: the
    // saver's file, with a hard link beside it. Rename refused: the saver's
    // file, which the new file beside it, given the whole text and put on
    // the disk (the first sync), cannot replace, as where the name is a
    // mount point.
    Route route = readOnlyFolder;
    // What the system answers when room for the text is reserved: 0 it is.
    int reservation = 0;
  };
  const std::vector<Case> cases = {
      {"shorter earlier file, nothing taken", &shorter, 0, -5001},
      {"shorter earlier file, stops within it", &shorter, 10, -5001},
      {"shorter earlier file, stops past its end", &shorter, 100, -5001},
      {"shorter earlier file, one byte short", &shorter, kSavedFile.size() - 1, -5001},
      {"longer earlier file, stops part-way", &longer, 100, -5001},
      {"longer earlier file, one byte short", &longer, kSavedFile.size() - 1, -5001},
      {"shorter earlier file, all taken", &shorter, kSavedFile.size(), 0},
      {"longer earlier file, all taken", &longer, kSavedFile.size(), 0},
      // Taken whole but not put on the disk: the earlier bytes go back.
      {"shorter earlier file, the disk refuses", &shorter, kSavedFile.size(), -5001, -1},
      {"longer earlier file, the disk refuses", &longer, kSavedFile.size(), -5001, -1},
      {"shorter earlier file, only the first sync refused", &shorter, kSavedFile.size(), -5001, 1},
      {"longer earlier file, only the first sync refused", &longer, kSavedFile.size(), -5001, 1},
      // Refused after the length was cut: the bytes past it come back too.
      {"shorter earlier file, only the second sync refused", &shorter, kSavedFile.size(), -5001, 2},
      {"longer earlier file, only the second sync refused", &longer, kSavedFile.size(), -5001, 2},
      {"another owner, longer earlier file, all taken", &longer, kSavedFile.size(), 0, 0, anotherOwner},
      {"another owner, longer earlier file, stops part-way", &longer, 100, -5001, 0, anotherOwner},
      {"another owner, longer earlier file, only the second sync refused", &longer, kSavedFile.size(), -5001, 2,
       anotherOwner},
      {"second name, longer earlier file, all taken", &longer, kSavedFile.size(), 0, 0, secondName},
      {"second name, shorter earlier file, stops past its end", &shorter, 100, -5001, 0, secondName},
      {"second name, longer earlier file, only the second sync refused", &longer, kSavedFile.size(), -5001, 2,
       secondName},
      {"rename refused, longer earlier file, all taken", &longer, kSavedFile.size(), 0, 0, renameRefused},
      {"rename refused, longer earlier file, stops part-way", &longer, 100, -5001, 0, renameRefused},
      {"rename refused, longer earlier file, the second sync in place refused", &longer, kSavedFile.size(), -5001, 3,
       renameRefused},
      // Not kept, so not cut: the save fails before anything is written.
      {"earlier file longer than what is kept to put back", &tooLong, kSavedFile.size(), -5001},
      // A file system without the reservation (ramfs, NFS before 4.2) is
      // written all the same, the earlier text kept to be put back; one
      // without room refuses before anything is written.
      {"second name, no reservation on its file system, all taken", &shorter, kSavedFile.size(), 0, 0, secondName,
       EOPNOTSUPP},
      {"second name, no reservation on its file system, stops past its end", &shorter, 100, -5001, 0, secondName,
       EOPNOTSUPP},
      {"second name, no reservation call at all, all taken", &shorter, kSavedFile.size(), 0, 0, secondName, ENOSYS},
      {"second name, no room to reserve", &shorter, kSavedFile.size(), -5001, 0, secondName, ENOSPC},
  };
  const fs::perms readWrite = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
  const fs::perms noNewFiles =
      fs::perms::all & ~(fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.route == anotherOwner && !velm::test::canActAsAnotherUser()) {
      std::printf("row \"%s\" skipped: the tests run without root's rights, so the saver owns every file\n", c.what);
      continue;
    }
    const fs::path inner = folder / "inner";
    const std::string target = (inner / "camera.mcf").string();
    fs::create_directory(inner);
    writeBytes(target, *c.earlier);
    fs::permissions(target, readWrite);
    const bool saversFile = c.route == secondName || c.route == renameRefused;
    if (saversFile && velm::test::canActAsAnotherUser()) {
      ASSERT_EQ(chown(target.c_str(), velm::test::kNobody, velm::test::kNobody), 0);
    }
    if (c.route == secondName) fs::create_hard_link(target, inner / "second name");
    fs::permissions(inner, c.route == readOnlyFolder ? noNewFiles : fs::perms::all);

    const auto result = velm::test::runUnprivileged([&] {
      velm::setFileWriteFunction(&fillUpAfterLimit);
      velm::setFileSyncFunction(&recordSync);
      if (c.route == renameRefused) velm::setFileReplaceFunction(&refuseReplace);
      reservationAnswer = c.reservation;
      velm::os::setFileCallFault(&answerReservation);
      watchSyncs(target, c.failingSync);
      bytesBeforeDiskFull = c.bytesTaken + (c.route == renameRefused ? kSavedFile.size() : 0);
      TestApplet applet;
      fillSavedValues(applet);
      const std::int32_t saved = velm::saveConfigFile(applet, target.c_str());
      // A text taken whole is on the disk before a shorter length cuts the
      // earlier file's bytes past it, and at its own length after.
      const std::size_t firstInPlace = c.route == renameRefused ? 1 : 0;
      const auto& lengths = syncRecord.lengths;
      const auto fullLength = static_cast<long>(std::max(kSavedFile.size(), c.earlier->size()));
      // An earlier file too long to keep, or a file without room for the
      // text, is not written at all.
      const bool written = c.earlier != &tooLong && c.reservation != ENOSPC;
      if (!written && lengths.size() > firstInPlace) return 4;
      if (c.bytesTaken == kSavedFile.size() && written) {
        if (lengths.size() <= firstInPlace || lengths[firstInPlace] != fullLength) return 2;
        const bool firstInPlaceTaken = c.failingSync != -1 && c.failingSync != static_cast<int>(firstInPlace) + 1;
        if (firstInPlaceTaken &&
            (lengths.size() <= firstInPlace + 1 || lengths[firstInPlace + 1] != static_cast<long>(kSavedFile.size()))) {
          return 3;
        }
      }
      return saved == applet.lastError ? saved : 1;
    });
    fs::permissions(inner, fs::perms::all);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, c.result);
    const std::string after = readWholeFile(target);
    EXPECT_EQ(after.size(), c.result == 0 ? kSavedFile.size() : c.earlier->size());
    EXPECT_TRUE(after == (c.result == 0 ? kSavedFile : *c.earlier)) << "the file holds other bytes";
    if (c.route == secondName) {
      EXPECT_TRUE(readWholeFile((inner / "second name").string()) == after) << "the second name holds other bytes";
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(inner), fs::directory_iterator()), c.route == secondName ? 2 : 1);
    fs::remove_all(inner);
  }
}
#endif

#ifndef _WIN32
// A name so long that the new file's suffix does not fit beside it (a folder
// entry holds 255 bytes): a file there is replaced whole, and a new one made
// whole, and no file of the save's own stays behind; a name longer than the
// system takes is no file.
TEST_F(SaveLoadConfig, AFileNamedAtTheLengthLimitIsSavedWhole) {
  struct Case {
    std::size_t nameLength;
    bool exists;
    std::int32_t result;
  };
  const std::vector<Case> cases = {{250, true, 0},  {255, true, 0},  {244, false, 0},
                                   {250, false, 0}, {255, false, 0}, {256, false, -5001}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.nameLength) + (c.exists ? " bytes, file there" : " bytes, no file"));
    const std::string target = pathOf(std::string(c.nameLength - 4, 'n') + ".mcf");
    if (c.exists) writeBytes(target, "earlier\r\n");
    TestApplet applet;
    fillSavedValues(applet);
    EXPECT_EQ(velm::saveConfigFile(applet, target.c_str()), c.result);
    if (c.result == 0) {
      EXPECT_EQ(readWholeFile(target), kSavedFile);
    }
    EXPECT_EQ(entriesInFolder(), c.result == 0 ? 1u : 0u);
    std::error_code ignored;
    std::filesystem::remove(target, ignored);
  }
}
#endif

TEST_F(SaveLoadConfig, TextWithALineBreakIsRefusedAndLeavesTheEarlierFile) {
  const std::string path = pathOf("kept.mcf");
  writeBytes(path, "earlier\r\n");
  for (const std::string name : {"a.lut\nFG_WIDTH=1;", "a.lut\r"}) {
    TestApplet applet;
    applet.ports[1].lutFile = name;
    EXPECT_EQ(velm::saveConfigFile(applet, path.c_str()), -5001);
    EXPECT_EQ(applet.lastError, -5001);
  }
  EXPECT_EQ(readWholeFile(path), "earlier\r\n");
  EXPECT_EQ(entriesInFolder(), 1u);
}

TEST_F(SaveLoadConfig, SaveThroughALinkReplacesTheLinkedFileAndKeepsTheLink) {
  const std::string target = pathOf("real.mcf");
  writeBytes(target, "old\r\n");
  std::error_code error;
  std::filesystem::create_symlink(target, folder / "link.mcf", error);
  if (error) GTEST_SKIP() << "links cannot be made here: " << error.message();
  TestApplet applet;
  fillSavedValues(applet);

  EXPECT_EQ(velm::saveConfigFile(applet, pathOf("link.mcf").c_str()), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.mcf"));
  EXPECT_EQ(readWholeFile(target), kSavedFile);
}

// A save through links writes the file at their end, made when it is not
// there yet, and keeps every link; where the links lead nowhere a file can
// be made, or to a pipe or device, the save fails and changes nothing.
TEST_F(SaveLoadConfig, SaveGoesThroughLinksAndOnlyIntoRegularFiles) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_symlink(folder / "made.mcf", folder / "dangling.mcf", error);
  if (error) GTEST_SKIP() << "links cannot be made here: " << error.message();
  fs::create_directory(folder / "sub");
  fs::create_symlink("sub/relative-target.mcf", folder / "relative.mcf");
  writeBytes(pathOf("end.mcf"), "old\r\n");
  fs::create_symlink("end.mcf", folder / "middle.mcf");
  fs::create_symlink(folder / "middle.mcf", folder / "chain.mcf");
  fs::create_symlink("missing/lost.mcf", folder / "lost.mcf");
  fs::create_symlink("loop-b.mcf", folder / "loop-a.mcf");
  fs::create_symlink("loop-a.mcf", folder / "loop-b.mcf");
  struct Case {
    const char* what;
    const char* name;
    std::int32_t result;
    const char* written;  // the file that now holds the saved text; null: none
  };
  std::vector<Case> cases = {
      {"dangling link", "dangling.mcf", 0, "made.mcf"},
      {"dangling relative link", "relative.mcf", 0, "sub/relative-target.mcf"},
      {"chain of links to a file", "chain.mcf", 0, "end.mcf"},
      {"link into a missing folder", "lost.mcf", -5001, nullptr},
      {"links in a loop", "loop-a.mcf", -5001, nullptr},
  };
#ifndef _WIN32
  if (mkfifo(pathOf("pipe.mcf").c_str(), 0600) == 0) cases.push_back({"pipe", "pipe.mcf", -5001, nullptr});
  for (const auto& [device, name] : {std::pair{"/dev/null", "null.mcf"}, std::pair{"/dev/zero", "zero.mcf"}}) {
    if (fs::exists(device)) {
      fs::create_symlink(device, folder / name);
      cases.push_back({device, name, -5001, nullptr});
    }
  }
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = fs::symlink_status(folder / c.name).type();
    TestApplet applet;
    fillSavedValues(applet);
    EXPECT_EQ(velm::saveConfigFile(applet, pathOf(c.name).c_str()), c.result);
    EXPECT_EQ(applet.lastError, c.result);
    EXPECT_EQ(fs::symlink_status(folder / c.name).type(), before);
    if (c.written != nullptr) {
      EXPECT_EQ(readWholeFile(pathOf(c.written)), kSavedFile);
    }
  }
  EXPECT_FALSE(fs::exists(folder / "missing"));
  EXPECT_EQ(readWholeFile(pathOf("end.mcf")), kSavedFile);
  // No file of the saves' own stays behind: the links, the pipe, the made
  // files and the folder.
  EXPECT_EQ(entriesInFolder(), cases.size() + 5u);
}

// A load from what is no regular file of bounded size fails as a file that
// cannot be opened, at once: a pipe without a writer or an endless device
// would otherwise hold the caller for good.
TEST_F(SaveLoadConfig, LoadRefusesPipesDevicesFoldersAndOversizedFiles) {
  namespace fs = std::filesystem;
  std::vector<std::string> names = {"folder.mcf", "large.mcf"};
  fs::create_directory(folder / "folder.mcf");
  // A loadable file made 2 MiB long by a comment line.
  writeBytes(pathOf("large.mcf"), fileText(kGoodHeader, "\r\n") + "# " + std::string(2 * 1024 * 1024, 'x') + "\r\n");
#ifndef _WIN32
  if (mkfifo(pathOf("pipe.mcf").c_str(), 0600) == 0) names.push_back("pipe.mcf");
  std::error_code error;
  fs::create_symlink("/dev/zero", folder / "zero.mcf", error);
  if (!error && fs::exists("/dev/zero")) names.push_back("zero.mcf");
#endif
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    TestApplet applet;
    EXPECT_EQ(velm::loadConfigFile(applet, pathOf(name).c_str()), -2076);
    EXPECT_EQ(applet.lastError, -5000);
    EXPECT_EQ(applet.ports[1].width, 0);
  }
}

// Saving over a file obeys the rights a plain write of it would: a file the
// process may not write stays; one it may write is written even where its
// folder takes no new file. The saved file stays the same file: its owner,
// group and bits (set-user bit included), its ACL, extended attributes and
// inode flags are those it had, and every other name of it shows the new
// text. A new file that can be given them replaces the earlier one, and
// loses what its folder gave it that the earlier one lacks; where it cannot,
// or the file has other names, the file is written where it lies. The saves
// run in a child without root's rights, as nobody (65534).
// The call for which the system says one file's file system keeps nothing:
// ENOTTY for its inode flags, EOPNOTSUPP for its attribute list.
struct UnsupportedFor {
  std::optional<velm::os::FileCall> call;
  std::uint64_t inode = 0;
};
UnsupportedFor unsupportedFor;
int saysTheFileKeepsNone(velm::os::FileCall call, int descriptor) {
#ifndef _WIN32
  struct stat status {};
  if (call == unsupportedFor.call && fstat(descriptor, &status) == 0 && status.st_ino == unsupportedFor.inode) {
    return call == velm::os::FileCall::inodeFlags ? ENOTTY : EOPNOTSUPP;
  }
#else
  (void)call;
  (void)descriptor;
#endif
  return 0;
}

TEST_F(SaveLoadConfig, SavingOverAFileObeysTheRightsOfWritingItAndKeepsItTheSameFile) {
  namespace fs = std::filesystem;
  if (const std::string why = moveWhereAnotherUserReaches(); !why.empty()) GTEST_SKIP() << why;
  // Longer than any text saved here, so that a save in place needs no more
  // room than the file holds: Wine reserves none ahead.
  const std::string earlier = "earlier\r\n" + std::string(kSavedFile.size(), 'e') + "\r\n";
  const velm::LutData gray{{1, 2}, 3, 2, 0, 0};
  const std::string grayFile =
      "# Lut data file v1.1\n\n\n\n[gray]\n\nid=3;\nnrOfElements=2;\nformat=0;\nnumber=0;\n0,1;\n1,2;\n";
  // Who holds the target before the save: root, or the saver itself.
  enum Owner { root, saver };
  // How the saved text reached the name: checked where the rows say.
  enum Route { unchecked, replaced, inPlace };
  struct Case {
    const char* what;
    fs::perms folderRights;
    bool targetExists;
    fs::perms targetRights;
    std::int32_t result;
    const std::string* content;  // the target afterwards; null: no file
    Owner owner = root;
    std::uint32_t group = 0;  // the target's group; 0: its owner's own
    std::vector<std::uint32_t> saverGroups = {};
    bool secondName = false;
    Route route = unchecked;
    bool lut = false;
    // Given to the earlier file, and to its folder after the file is made:
    // extended attributes (name, value) and inode flags.
    std::vector<std::pair<std::string, std::string>> attributes = {};
    int flags = 0;
    std::vector<std::pair<std::string, std::string>> folderAttributes = {};
    int folderFlags = 0;
    // What the saver may not do itself: a row that needs root to be set up.
    bool needsRoot = false;
    // The call for which the system says the earlier file's file system
    // keeps nothing (ENOTTY or EOPNOTSUPP), while it answers for the new file.
    std::optional<velm::os::FileCall> keepsNone = std::nullopt;
  };
  const fs::perms all = fs::perms::all;
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const fs::perms readWrite = readOnly | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
#ifndef _WIN32
  // Windows folders take new files whatever their attributes.
  const fs::perms readOnlyFolder = readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  const fs::perms groupWrites = readOnly | fs::perms::owner_write | fs::perms::group_write;
  constexpr std::uint32_t sharedGroup = 4242;
  // An ACL entry that lets user 1234 read and write, for a file of mode 0664.
  const std::string aclFor1234 = config_test::aclText({{0x01, 6}, {0x02, 6, 1234}, {0x04, 6}, {0x10, 6}, {0x20, 4}});
  const std::string defaultAcl = config_test::aclText({{0x01, 6}, {0x04, 4}, {0x08, 6, 4242}, {0x10, 6}, {0x20, 0}});
#endif
  std::vector<Case> cases = {
      {"read-only file in a writable folder", all, true, readOnly, -5001, &earlier},
      {"the saver's file with a second name", all, true, readWrite, 0, &kSavedFile, saver, 0, {}, true, inPlace},
#ifndef _WIN32
      // Refused as a plain write of its owner is, though the folder would
      // take a new file of the same name.
      {"the saver's own read-only file in a writable folder", all, true, readOnly, -5001, &earlier, saver},
      {"writable file in a read-only folder",
       readOnlyFolder,
       true,
       readWrite,
       0,
       &kSavedFile,
       root,
       0,
       {},
       false,
       inPlace},
      {"new file in a read-only folder", readOnlyFolder, false, readWrite, -5001, nullptr},
      // Root's file, which the child may write but not rename over.
      {"writable file of another user in a sticky folder", all | fs::perms::sticky_bit, true, readWrite, 0,
       &kSavedFile},
      {"root's file of a shared group, open to all",
       all,
       true,
       readWrite,
       0,
       &kSavedFile,
       root,
       sharedGroup,
       {},
       false,
       inPlace},
      {"the saver's file of a group it is a member of",
       all,
       true,
       groupWrites,
       0,
       &kSavedFile,
       saver,
       sharedGroup,
       {sharedGroup},
       false,
       replaced},
      {"the saver's own file", all, true, groupWrites, 0, &kSavedFile, saver, 0, {}, false, replaced},
      {"LUT file: root's file of a shared group, open to all",
       all,
       true,
       readWrite,
       0,
       &grayFile,
       root,
       sharedGroup,
       {},
       false,
       inPlace,
       true},
#endif
  };
#if defined(__linux__)
  // What the saver's own file of mode 0664 carries besides: an ACL, extended
  // attributes, inode flags, the set-user bit; each saved whole.
  using Attributes = std::vector<std::pair<std::string, std::string>>;
  struct Carried {
    const char* what;
    Route route;
    Attributes attributes = {};
    int flags = 0;
    Attributes folderAttributes = {};
    int folderFlags = 0;
    fs::perms rights = groupWrites;
    bool needsRoot = false;
    bool lut = false;
    std::optional<velm::os::FileCall> keepsNone = std::nullopt;
  };
  const std::vector<Carried> carried = {
      {.what = "the saver's own file with an ACL entry for another user",
       .route = replaced,
       .attributes = {{"system.posix_acl_access", aclFor1234}}},
      {.what = "the saver's own file with a user attribute",
       .route = replaced,
       .attributes = {{"user.note", "kept with the file"}}},
      {.what = "the saver's own file with the no-dump flag", .route = replaced, .flags = FS_NODUMP_FL},
      {.what = "the saver's own file with the set-user bit",
       .route = replaced,
       .rights = groupWrites | fs::perms::set_uid},
      // What a folder gives a new file, and the earlier one lacks, goes.
      {.what = "the saver's own file without the ACL its folder gives new files",
       .route = replaced,
       .folderAttributes = {{"system.posix_acl_default", defaultAcl}}},
      {.what = "the saver's own file without the no-dump flag its folder gives new files",
       .route = replaced,
       .folderFlags = FS_NODUMP_FL},
      // Only root sets a security attribute, and only a process with the
      // right to change resources the journal-data flag: the saver's new
      // file cannot carry them, so the file is written where it lies.
      {.what = "the saver's own file with a security attribute",
       .route = inPlace,
       .attributes = {{"security.velm-note", "kept with the file"}},
       .needsRoot = true},
      {.what = "the saver's own file with the journal-data flag",
       .route = inPlace,
       .flags = FS_JOURNAL_DATA_FL,
       .needsRoot = true},
      // A file system that says it keeps no flags or attributes for the
      // earlier file, but keeps them for the new one beside it, is not taken
      // at its word: what the earlier file carries may be lost by a replace.
      {.what = "the saver's own file with the no-dump flag, which the system does not tell",
       .route = inPlace,
       .flags = FS_NODUMP_FL,
       .keepsNone = velm::os::FileCall::inodeFlags},
      {.what = "the saver's own file with a user attribute, which the system does not tell",
       .route = inPlace,
       .attributes = {{"user.note", "kept with the file"}},
       .keepsNone = velm::os::FileCall::attributeNames},
      {.what = "LUT file: the saver's own file with an ACL entry and a user attribute",
       .route = replaced,
       .attributes = {{"system.posix_acl_access", aclFor1234}, {"user.note", "kept with the file"}},
       .lut = true},
  };
  for (const Carried& row : carried) {
    cases.push_back({.what = row.what,
                     .folderRights = all,
                     .targetExists = true,
                     .targetRights = row.rights,
                     .result = 0,
                     .content = row.lut ? &grayFile : &kSavedFile,
                     .owner = saver,
                     .route = row.route,
                     .lut = row.lut,
                     .attributes = row.attributes,
                     .flags = row.flags,
                     .folderAttributes = row.folderAttributes,
                     .folderFlags = row.folderFlags,
                     .needsRoot = row.needsRoot,
                     .keepsNone = row.keepsNone});
  }
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without root's rights every file made here is the tester's own, and
    // of the tester's group: the rows of another group cannot be set up.
    if ((c.group != 0 || c.needsRoot) && !velm::test::canActAsAnotherUser()) {
      std::printf("row \"%s\" skipped: the tests run without root's rights, so %s\n", c.what,
                  c.needsRoot ? "the earlier file cannot be given what only root gives"
                              : "no file of another user or group can be made");
      continue;
    }
    const fs::path inner = folder / "inner";
    const std::string target = (inner / (c.lut ? "gray.lut" : "camera.mcf")).string();
    const std::string otherName = (inner / "other name").string();
    fs::create_directory(inner);
    if (c.targetExists) {
      writeBytes(target, earlier);
      fs::permissions(target, c.targetRights);
#ifndef _WIN32
      if (velm::test::canActAsAnotherUser()) {
        const std::uint32_t owner = c.owner == saver ? velm::test::kNobody : 0;
        ASSERT_EQ(chown(target.c_str(), owner, c.group != 0 ? c.group : owner), 0);
        // A change of owner takes the set-user bit away.
        fs::permissions(target, c.targetRights);
      }
#endif
      if (c.secondName) {
        std::error_code error;
        fs::create_hard_link(target, otherName, error);
        if (error) {
          std::printf("row \"%s\" skipped: no second name can be made here: %s\n", c.what, error.message().c_str());
          fs::remove_all(inner);
          continue;
        }
      }
    }
#if defined(__linux__)
    // Given as root, after the owner: a change of owner would take some away.
    std::string why;
    bool given = true;
    for (const auto& [name, value] : c.attributes) given = given && config_test::setAttribute(target, name, value, why);
    for (const auto& [name, value] : c.folderAttributes) {
      given = given && config_test::setAttribute(inner.string(), name, value, why);
    }
    if (given && c.flags != 0 && !config_test::setInodeFlags(target, c.flags)) {
      given = false;
      why = "the file system or the tests' rights refuse the inode flag " + std::to_string(c.flags);
    }
    if (given && c.folderFlags != 0 && !config_test::setInodeFlags(inner.string(), c.folderFlags)) {
      given = false;
      why = "the file system or the tests' rights refuse the folder's inode flag " + std::to_string(c.folderFlags);
    }
    if (!given) {
      std::printf("row \"%s\" skipped: %s\n", c.what, why.c_str());
      fs::remove_all(inner);
      continue;
    }
    const config_test::FileLook lookBefore = config_test::lookAt(target);
#endif
    fs::permissions(inner, c.folderRights);
#ifndef _WIN32
    struct stat before {};
    stat(target.c_str(), &before);
#endif

#ifndef _WIN32
    unsupportedFor = {c.keepsNone, before.st_ino};
#endif
    const auto result = velm::test::runUnprivileged(
        [&] {
          // The file put on the disk first is already the earlier file's.
          velm::setFileSyncFunction(&recordSync);
          velm::os::setFileCallFault(&saysTheFileKeepsNone);
          watchSyncs(target, 0);
          std::int32_t saved = 0;
          if (c.lut) {
            velm::LutFile file;
            saved = velm::writeLut(file, target, gray) == 0 && file.close() ? 0 : -5001;
          } else {
            TestApplet applet;
            fillSavedValues(applet);
            saved = velm::saveConfigFile(applet, target.c_str());
            if (saved != applet.lastError) return 1;
          }
#ifndef _WIN32
          if (saved == 0 && c.targetExists &&
              (syncRecord.ownerAtFirstSync != before.st_uid || syncRecord.groupAtFirstSync != before.st_gid)) {
            return 4;
          }
#endif
          return saved;
        },
        c.saverGroups);
    velm::setFileSyncFunction(nullptr);
    velm::os::setFileCallFault(nullptr);
    fs::permissions(inner, all);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, c.result);
    if (c.content != nullptr) {
      EXPECT_EQ(readWholeFile(target), *c.content);
      if (c.secondName) {
        EXPECT_EQ(readWholeFile(otherName), *c.content) << "the other name shows the new text";
      }
#ifndef _WIN32
      struct stat after {};
      ASSERT_EQ(stat(target.c_str(), &after), 0);
      EXPECT_EQ(fs::status(target).permissions(), c.targetRights);
      if (c.targetExists) {
        EXPECT_EQ(after.st_uid, before.st_uid) << "the owner stays";
        EXPECT_EQ(after.st_gid, before.st_gid) << "the group stays";
        EXPECT_EQ(after.st_nlink, before.st_nlink) << "every name stays";
      }
      if (c.route != unchecked) {
        EXPECT_EQ(after.st_ino == before.st_ino, c.route == inPlace) << "the route the text took";
      }
#endif
#if defined(__linux__)
      if (c.targetExists) {
        const config_test::FileLook lookAfter = config_test::lookAt(target);
        EXPECT_EQ(lookAfter.attributes, lookBefore.attributes) << "the extended attributes and the ACL stay";
        EXPECT_EQ(lookAfter.flags, lookBefore.flags) << "the inode flags stay";
        EXPECT_EQ(lookAfter.mode, lookBefore.mode) << "the mode stays, set-user bit included";
      }
#endif
    } else {
      EXPECT_FALSE(fs::exists(target));
    }
    EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(inner), fs::directory_iterator())),
              c.content == nullptr ? 0u
              : c.secondName       ? 2u
                                   : 1u)
        << "no file of the save's own stays behind";
    if (fs::exists(target)) fs::permissions(target, readWrite);
    fs::remove_all(inner);
  }
}

#if defined(__linux__)
// On a file system that reserves no room ahead (ramfs), a file that is
// written where it lies (one with a second name, another owner's file that
// everyone may write) is written all the same, as a plain write writes it.
TEST_F(SaveLoadConfig, AFileSystemThatReservesNoRoomIsWrittenInPlaceAllTheSame) {
  namespace fs = std::filesystem;
  if (!velm::test::canActAsAnotherUser()) {
    GTEST_SKIP() << "the tests run without root's rights: no file system can be mounted";
  }
  if (const std::string why = moveWhereAnotherUserReaches(); !why.empty()) GTEST_SKIP() << why;
  const fs::path ram = folder / "ram";
  fs::create_directory(ram);
  // Mounted where only this thread and its children see it, in a mount
  // namespace of the thread's own that it leaves at the end: the mount goes
  // with the namespace, also where the test is killed before it unmounts.
  struct OwnMounts {
    int machine = open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
    bool entered = machine >= 0 && unshare(CLONE_NEWNS) == 0;
    ~OwnMounts() {
      if (entered) setns(machine, CLONE_NEWNS);
      if (machine >= 0) close(machine);
    }
  } ownMounts;
  if (!ownMounts.entered || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    GTEST_SKIP() << "no mount namespace of the test's own can be made here: " << std::strerror(errno);
  }
  if (mount("velm-ramfs", ram.c_str(), "ramfs", 0, nullptr) != 0) {
    GTEST_SKIP() << "no ramfs can be mounted here: " << std::strerror(errno);
  }
  struct Unmount {
    std::string at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{ram.string()};
  fs::permissions(ram, fs::perms::all);
  const std::string earlier = "[Kamerasektion]\r\nearlier content\r\n";
  const std::string target = (ram / "camera.mcf").string();
  const std::string secondName = (ram / "second name").string();
  struct Case {
    const char* what;
    std::uint32_t owner;
    bool secondName;
  };
  for (const Case& c : {Case{"the saver's file with a second name", velm::test::kNobody, true},
                        Case{"another owner's file that everyone may write", 0, false}}) {
    SCOPED_TRACE(c.what);
    writeBytes(target, earlier);
    ASSERT_EQ(chown(target.c_str(), c.owner, c.owner), 0);
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    if (c.secondName) fs::create_hard_link(target, secondName);
    struct stat before {};
    ASSERT_EQ(stat(target.c_str(), &before), 0);
    const auto result = velm::test::runUnprivileged([&] {
      TestApplet applet;
      fillSavedValues(applet);
      return velm::saveConfigFile(applet, target.c_str());
    });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, 0);
    EXPECT_EQ(readWholeFile(target), kSavedFile);
    if (c.secondName) {
      EXPECT_EQ(readWholeFile(secondName), kSavedFile);
    }
    struct stat after {};
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "written where it lies";
    EXPECT_EQ(after.st_uid, c.owner);
    EXPECT_EQ(std::distance(fs::directory_iterator(ram), fs::directory_iterator()), c.secondName ? 2 : 1);
    for (const auto& entry : fs::directory_iterator(ram)) fs::remove(entry.path());
  }
}
#endif

#ifndef _WIN32
// A replaced file keeps its permission bits; a new one gets those a plain
// create gives here.
TEST_F(SaveLoadConfig, ASavedFileKeepsThePermissionBitsOfTheFileItReplaces) {
  namespace fs = std::filesystem;
  const std::string kept = pathOf("kept.mcf");
  writeBytes(kept, "earlier\r\n");
  const fs::perms rights = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(kept, rights);
  TestApplet applet;
  fillSavedValues(applet);
  ASSERT_EQ(velm::saveConfigFile(applet, kept.c_str()), 0);
  EXPECT_EQ(readWholeFile(kept), kSavedFile);
  EXPECT_EQ(fs::status(kept).permissions(), rights);

  writeBytes(pathOf("plain.mcf"), "");
  ASSERT_EQ(velm::saveConfigFile(applet, pathOf("fresh.mcf").c_str()), 0);
  EXPECT_EQ(fs::status(pathOf("fresh.mcf")).permissions(), fs::status(pathOf("plain.mcf")).permissions());
  EXPECT_EQ(entriesInFolder(), 3u);
}
#endif

// Restores the process locale that a test replaced.
struct LocaleRestore {
  std::string previous = std::setlocale(LC_ALL, nullptr);
  ~LocaleRestore() { std::setlocale(LC_ALL, previous.c_str()); }
};

// Windows names its locales differently.
#if defined(_WIN32)
constexpr const char* kCommaLocale = "German_Germany.1252";
#else
constexpr const char* kCommaLocale = "de_DE.UTF-8";
#endif

TEST_F(SaveLoadConfig, NumbersKeepTheirPointUnderAHostLocaleWithADecimalComma) {
  LocaleRestore restore;
  const char* locale = std::setlocale(LC_ALL, kCommaLocale);
  if (locale == nullptr) GTEST_SKIP() << "no locale with a decimal comma (" << kCommaLocale << ") on this machine";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  ASSERT_STREQ(probe, "0,5");

  TestApplet saved;
  fillSavedValues(saved);
  saved.ports[0].gamma = 2.25;
  const std::string path = pathOf("comma.mcf");
  ASSERT_EQ(velm::saveConfigFile(saved, path.c_str()), 0);
  EXPECT_NE(readWholeFile(path).find("FG_PROCESSING_GAMMA=2.25;\r\n"), std::string::npos);

  TestApplet loaded;
  EXPECT_EQ(velm::loadConfigFile(loaded, path.c_str()), 0);
  EXPECT_EQ(loaded.ports[0].gamma, 2.25);
  EXPECT_EQ(loaded.ports[1].gamma, 0.00001);
  EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), kCommaLocale);
}

}  // namespace
