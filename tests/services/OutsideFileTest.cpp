// Files from outside as every reader opens them: only a regular file within
// its bounds is read; a pipe, a device, a folder, a file too large or with
// too long a line is refused before it is read, and the readers built on it
// (configuration files, LUT files, the key store) refuse them likewise. A
// case that blocked or read without end would never return here.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#endif

#include "ScratchSupport.h"
#include "framework/ConfigFileParser.h"
#include "framework/ConfigKeyStore.h"
#include "framework/InputFile.h"
#include "framework/LutFile.h"
#include "tests/support/ReachableFolder.h"
#include "tests/support/Unprivileged.h"

namespace {

namespace fs = std::filesystem;
using velm::InputFileOutcome;
using velm::testing::ScratchDirectory;

void writeFile(const fs::path& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

// Lines of `width` characters and a line feed, `count` of them.
std::string linesOf(std::size_t count, std::size_t width) {
  std::string line(width, 'x');
  line.push_back('\n');
  std::string text;
  text.reserve(count * line.size());
  for (std::size_t i = 0; i < count; ++i) text += line;
  return text;
}

bool makePipe([[maybe_unused]] const fs::path& path) {
#ifdef _WIN32
  return false;
#else
  return mkfifo(path.c_str(), 0600) == 0;
#endif
}

// A Unix socket bound at the path: its descriptor, or -1 where there is none.
int bindSocket([[maybe_unused]] const fs::path& path) {
#ifdef _WIN32
  return -1;
#else
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = path.string();
  if (name.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
  const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
  if (descriptor >= 0 && bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(descriptor);
    return -1;
  }
  return descriptor;
#endif
}

TEST(OutsideFile, OnlyARegularFileWithinItsBoundsIsRead) {
  ScratchDirectory scratch;
  const fs::path dir = scratch.path();
  const velm::InputFileLimits limits{100, 10};
  struct Case {
    std::string what;
    std::string path;
    InputFileOutcome outcome;
    std::string text;
  };
  std::vector<Case> cases;
  const auto file = [&](const std::string& name, const std::string& content, InputFileOutcome outcome,
                        const std::string& text) {
    writeFile(dir / name, content);
    cases.push_back({name, (dir / name).string(), outcome, text});
  };
  // Ten lines of nine characters and a line feed: exactly 100 bytes.
  file("size at the bound", linesOf(10, 9), InputFileOutcome::read, linesOf(10, 9));
  file("one byte past the size", linesOf(10, 9) + "x", InputFileOutcome::tooLarge, "");
  file("line at the bound, CR LF not counted", "0123456789\r\nab", InputFileOutcome::read, "0123456789\r\nab");
  file("line one past the bound", "ab\n0123456789a\n", InputFileOutcome::lineTooLong, "");
  file("last line without its end past the bound", "ab\n0123456789a", InputFileOutcome::lineTooLong, "");
  file("empty file", "", InputFileOutcome::read, "");
  fs::create_directory(dir / "folder");
  cases.push_back({"folder", (dir / "folder").string(), InputFileOutcome::notRegularFile, ""});
  cases.push_back({"missing", (dir / "missing").string(), InputFileOutcome::missing, ""});
  cases.push_back({"in a missing folder", (dir / "none" / "file").string(), InputFileOutcome::missing, ""});
  std::error_code error;
  fs::create_symlink(dir / "size at the bound", dir / "link", error);
  if (!error) cases.push_back({"link to a file", (dir / "link").string(), InputFileOutcome::read, linesOf(10, 9)});
  fs::create_symlink(dir / "nowhere", dir / "dangling", error);
  if (!error) cases.push_back({"dangling link", (dir / "dangling").string(), InputFileOutcome::missing, ""});
  if (makePipe(dir / "pipe")) {
    cases.push_back({"pipe without a writer", (dir / "pipe").string(), InputFileOutcome::notRegularFile, ""});
  }
  // A socket cannot be opened at all: it is there, but no file.
  const int socketDescriptor = bindSocket(dir / "socket");
  if (socketDescriptor >= 0) {
    cases.push_back({"socket", (dir / "socket").string(), InputFileOutcome::notRegularFile, ""});
  }
  if (fs::exists("/dev/zero")) {
    cases.push_back({"endless device", "/dev/zero", InputFileOutcome::notRegularFile, ""});
    fs::create_symlink("/dev/zero", dir / "zero", error);
    if (!error) cases.push_back({"link to a device", (dir / "zero").string(), InputFileOutcome::notRegularFile, ""});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = "before";
    EXPECT_EQ(velm::readInputFile(c.path, limits, text), c.outcome);
    EXPECT_EQ(text, c.text);
  }
#ifndef _WIN32
  if (socketDescriptor >= 0) close(socketDescriptor);
#endif
}

#ifndef _WIN32
TEST(OutsideFile, AFileThatMayNotBeReadIsUnopenable) {
  const velm::test::ReachableFolder scratch("velm-services-");
  if (scratch.path().empty()) GTEST_SKIP() << scratch.whyNone();
  const fs::path path = scratch.path() / "private";
  writeFile(path, "secret\n");
  fs::permissions(path, fs::perms::owner_write);
  const auto outcome = velm::test::runUnprivileged([&path] {
    std::string text;
    return static_cast<std::int32_t>(velm::readInputFile(path.string(), velm::InputFileLimits{100, 10}, text));
  });
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(*outcome, static_cast<std::int32_t>(InputFileOutcome::unopenable));
}
#endif

// Lines written to a file opened for update are read with it, and count
// against its bounds.
TEST(OutsideFile, TextWrittenThroughAnUpdateStreamIsReadBackWithinTheBounds) {
  ScratchDirectory scratch;
  const std::string path = (scratch.path() / "update").string();
  writeFile(path, "first\n");
  velm::InputFile file(path, velm::InputFileLimits{16, 10}, true);
  ASSERT_TRUE(file.isOpen());
  std::string text;
  ASSERT_EQ(file.readAll(text), InputFileOutcome::read);
  EXPECT_EQ(text, "first\n");
  ASSERT_EQ(std::fseek(file.stream(), 0, SEEK_END), 0);
  ASSERT_GE(std::fputs("second\n", file.stream()), 0);
  EXPECT_EQ(file.readAll(text), InputFileOutcome::read);
  EXPECT_EQ(text, "first\nsecond\n");
  ASSERT_EQ(std::fseek(file.stream(), 0, SEEK_END), 0);
  ASSERT_GE(std::fputs("third\n", file.stream()), 0);
  EXPECT_EQ(file.readAll(text), InputFileOutcome::tooLarge);
  EXPECT_EQ(text, "");
}

// Every reader of outside files, given what is no file of its kind: each
// refuses it as a file it cannot open, and holds nothing of it.
TEST(OutsideFile, EveryReaderRefusesPipesDevicesFoldersAndOversizedFiles) {
  ScratchDirectory scratch;
  const fs::path dir = scratch.path();
  struct Case {
    std::string what;
    std::string name;  // holds ".mcf", as a configuration file's path must
    bool regularFile;
  };
  std::vector<Case> cases;
  fs::create_directory(dir / "folder.mcf");
  cases.push_back({"folder", "folder.mcf", false});
  // 2 MiB in lines of 63 characters: too large for a configuration or key
  // file, and a single line far too long for any reader.
  writeFile(dir / "large.mcf", linesOf(2 * 1024 * 1024 / 64, 63));
  cases.push_back({"2 MiB file", "large.mcf", true});
  writeFile(dir / "one-line.mcf", std::string(2 * 1024 * 1024, '#'));
  cases.push_back({"2 MiB line", "one-line.mcf", true});
  if (makePipe(dir / "pipe.mcf")) cases.push_back({"pipe without a writer", "pipe.mcf", false});
  std::error_code error;
  if (fs::exists("/dev/zero")) {
    fs::create_symlink("/dev/zero", dir / "zero.mcf", error);
    if (!error) cases.push_back({"endless device", "zero.mcf", false});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = (dir / c.name).string();

    velm::ConfigKeyStore store(true, true);
    ASSERT_TRUE(store.setValue("Ostrel::kept", "1"));
    EXPECT_FALSE(store.loadFile(path, false, true));
    EXPECT_EQ(store.lookupValue("Ostrel::kept"), "1");

    EXPECT_EQ(velm::Fg_ConfigFileParser::checkFileExist(path.c_str()), c.regularFile);
    EXPECT_EQ(velm::LutFile::fileExists(path), true);
    velm::Fg_ConfigFileParser parser(nullptr, path.c_str(), true);
    EXPECT_FALSE(parser.isOpen());
    std::string value;
    EXPECT_EQ(parser.parseKeyFromLine("x", value), velm::FGE_CONFIG_KEY_MISSING);

    velm::LutFile lut;
    velm::LutData record{{1, 2}, 3, 2, 0, 0};
    // The 2 MiB file of short lines is within a LUT file's bound: read, it
    // holds no rows and no count.
    const bool lutSized = c.name == "large.mcf";
    EXPECT_EQ(velm::readLut(lut, path, record, "[gray]"), lutSized ? 0 : -1);
    EXPECT_EQ(record.values.size(), 0u);
    lut.close();
    velm::LutData red, green, blue;
    EXPECT_EQ(velm::readRgbLut(lut, path, red, green, blue), lutSized ? 0 : -1);
    lut.close();
  }
}

// The bounds of each kind of file, at the byte.
TEST(OutsideFile, EachKindOfFileHasItsOwnBounds) {
  ScratchDirectory scratch;
  const fs::path dir = scratch.path();
  struct Case {
    std::string what;
    std::string content;
    bool configRead;  // configuration files and inspect.conf
    bool lutRead;
  };
  const std::vector<Case> cases = {
      // 8192 lines of 63 characters and a line feed: 524288 bytes.
      {"512 KiB", linesOf(8192, 63), true, true},
      {"512 KiB and one byte", linesOf(8192, 63) + "x", false, true},
      {"line of 512", std::string(512, 'x') + "\n", true, true},
      {"line of 513", std::string(513, 'x') + "\n", true, false},
      {"line of 4096", std::string(4096, 'x') + "\r\n", true, false},
      {"line of 4097", std::string(4097, 'x') + "\r\n", false, false},
      // 65536 lines of 63 characters and a line feed: 4 MiB.
      {"4 MiB", linesOf(65536, 63), false, true},
      {"4 MiB and one byte", linesOf(65536, 63) + "x", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = (dir / "file.mcf").string();
    writeFile(path, c.content);
    velm::ConfigKeyStore store(true, true);
    EXPECT_EQ(store.loadFile(path, true, true), c.configRead);
    velm::Fg_ConfigFileParser parser(nullptr, path.c_str(), true);
    EXPECT_EQ(parser.isOpen(), c.configRead);
    velm::LutFile lut;
    EXPECT_EQ(lut.openForRead(path, true), c.lutRead);
  }
}

// The largest table a LUT file holds, three channels of the largest count
// with the longest rows, is within the bound and reads back whole.
TEST(OutsideFile, TheLargestColourLutFileIsRead) {
  ScratchDirectory scratch;
  const std::string path = (scratch.path() / "largest.lut").string();
  const velm::LutData channel{std::vector<std::int32_t>(65536, -2147483647 - 1), -2147483647 - 1, 65536,
                              -2147483647 - 1, -2147483647 - 1};
  velm::LutFile writer;
  ASSERT_EQ(velm::writeRgbLut(writer, path, channel, channel, channel), 0);
  ASSERT_TRUE(writer.close());
  velm::LutFile reader;
  velm::LutData red, green, blue;
  ASSERT_EQ(velm::readRgbLut(reader, path, red, green, blue), 0);
  EXPECT_EQ(blue.nrOfElements, 65536u);
  EXPECT_EQ(blue.values.back(), -2147483647 - 1);
}

}  // namespace
