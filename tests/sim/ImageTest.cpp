// The runtime stand-in reading hardware-applet images: the embedded bytes and
// the .hap copy of the same source answer the nine roles alike, and a
// malformed or truncated image is refused whole.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/WholeFile.h"
#include "velm/applet_image.h"
#include "velm/velmrun.h"
#include "velmsim/hap_catalogue.h"

namespace {

using velm::test::readWholeFile;

// The explicit size keeps the whole image, so the comparisons below run byte for byte rather than
// stopping at a first byte 0.
std::string embeddedImage() { return std::string(reinterpret_cast<const char*>(velmAppletImage), velmAppletImageSize); }

// The descriptor as the applets read it: raw bytes at offsets 8 and 20.
const char* eventName(const HapEventDescriptor* event) {
  const char* name = nullptr;
  // memcpy reads the pointer stored in the descriptor's bytes without needing a struct layout or
  // an aligned address.
  std::memcpy(&name, reinterpret_cast<const unsigned char*>(event) + 8, sizeof name);
  return name;
}

int32_t eventKind(const HapEventDescriptor* event) {
  int32_t kind = 0;
  // The kind is read the same way, as a signed 32-bit value, so a negative kind such as -3 comes
  // back as written.
  std::memcpy(&kind, reinterpret_cast<const unsigned char*>(event) + 20, sizeof kind);
  return kind;
}

// Holds the answers every reading of the sample must give, however it was opened. An ASSERT
// failing here leaves only this helper, so the caller still goes on to close its handle.
void expectSampleAnswers(VelmHapHandle* hap) {
  ASSERT_NE(hap, nullptr);
  // Register names are numbered from 1: with a count of 5, indexes 0 and 6 answer null, and 1 to 5
  // answer names, with index 5 repeating index 1's.
  EXPECT_EQ(hapGetRegisterCount(hap), 5);
  EXPECT_EQ(hapGetRegisterName(hap, 0), nullptr);
  EXPECT_STREQ(hapGetRegisterName(hap, 1), "CamGenEnable0");
  EXPECT_STREQ(hapGetRegisterName(hap, 3), "Status");
  EXPECT_STREQ(hapGetRegisterName(hap, 5), "CamGenEnable0");
  EXPECT_EQ(hapGetRegisterName(hap, 6), nullptr);

  // A repeated name answers its first register.
  EXPECT_EQ(hapGetRegisterAddress(hap, "CamGenEnable0"), 0x100u);
  EXPECT_EQ(hapGetRegisterAddress(hap, "Wide"), 0x10cu);
  // An unknown name answers 0xFFFFFFFF.
  EXPECT_EQ(hapGetRegisterAddress(hap, "Nothing"), 0xFFFFFFFFu);

  EXPECT_EQ(hapGetRegisterWidth(hap, 0x100), 1u);
  EXPECT_EQ(hapGetRegisterWidth(hap, 0x108), 33u);
  EXPECT_EQ(hapGetRegisterWidth(hap, 0x10c), 64u);
  EXPECT_EQ(hapGetRegisterWidth(hap, 0x200), 8u);
  // 0x300 is no register, so it has width 0 and, below, is not writable; 0x200 has a name but is
  // read-only.
  EXPECT_EQ(hapGetRegisterWidth(hap, 0x300), 0u);

  EXPECT_EQ(hapIsRegisterWritable(hap, 0x104), 1);
  EXPECT_EQ(hapIsRegisterWritable(hap, 0x108), 0);
  EXPECT_EQ(hapIsRegisterWritable(hap, 0x200), 0);
  EXPECT_EQ(hapIsRegisterWritable(hap, 0x300), 0);

  // Events are numbered from 0 and the sample holds three of them, so index 3 answers null.
  const HapEventDescriptor* first = hapGetEventDescriptor(hap, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(eventName(first), "Device1_Process4_Trigger_Monitoring_FVALEvents_Cam0_FrameStart");
  EXPECT_EQ(eventKind(first), 1);
  const HapEventDescriptor* second = hapGetEventDescriptor(hap, 1);
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(eventName(second), "Hidden Event");
  EXPECT_EQ(eventKind(second), -3);
  EXPECT_STREQ(eventName(hapGetEventDescriptor(hap, 2)), "FrameEnd");
  EXPECT_EQ(hapGetEventDescriptor(hap, 3), nullptr);
}

TEST(HapImage, EmbeddedBytesAndHapFileAreTheSourceAndAnswerAlike) {
  const std::string source = readWholeFile(VELMSIM_SAMPLE_SOURCE);
  ASSERT_FALSE(source.empty());
  EXPECT_EQ(embeddedImage(), source);
  EXPECT_EQ(readWholeFile(VELMSIM_SAMPLE_HAP), source);

  // The check is taken as a difference from the count on entry, so it holds whatever that count
  // was.
  const int32_t openBefore = velmsim_openImageCount();
  VelmHapHandle* fromMemory = hapOpenFromMemory(velmAppletImage, velmAppletImageSize, 1);
  // Both paths open an image counted by velmsim_openImageCount, and closing both brings the count
  // back, so neither path keeps its image after close.
  VelmHapHandle* fromFile = hapOpenFile(VELMSIM_SAMPLE_HAP, 3652, 1);
  EXPECT_EQ(velmsim_openImageCount(), openBefore + 2);
  expectSampleAnswers(fromMemory);
  expectSampleAnswers(fromFile);
  hapClose(fromMemory);
  hapClose(fromFile);
  EXPECT_EQ(velmsim_openImageCount(), openBefore);
}

TEST(HapImage, WindowsLineEndsReadAlike) {
  std::string crlf;
  // A '\r' goes before each '\n', so a line "A\n" becomes "A\r\n"; the reader must give the same
  // answers for both.
  for (const char c : embeddedImage()) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  VelmHapHandle* hap = hapOpenFromMemory(crlf.data(), crlf.size(), 1);
  expectSampleAnswers(hap);
  hapClose(hap);
}

TEST(HapImage, ClosedOrForeignHandlesAnswerNothing) {
  VelmHapHandle* hap = hapOpenFromMemory(velmAppletImage, velmAppletImageSize, 1);
  ASSERT_NE(hap, nullptr);
  hapClose(hap);
  hapClose(hap);  // a second close is harmless
  // The closed handle and null get the same empty answers: 0 for counts and widths, null for names
  // and descriptors, 0xFFFFFFFF for an address and 0 for writable.
  for (VelmHapHandle* gone : {hap, static_cast<VelmHapHandle*>(nullptr)}) {
    EXPECT_EQ(hapGetRegisterCount(gone), 0);
    EXPECT_EQ(hapGetRegisterName(gone, 1), nullptr);
    EXPECT_EQ(hapGetRegisterAddress(gone, "Status"), 0xFFFFFFFFu);
    EXPECT_EQ(hapGetRegisterWidth(gone, 0x108), 0u);
    EXPECT_EQ(hapIsRegisterWritable(gone, 0x104), 0);
    EXPECT_EQ(hapGetEventDescriptor(gone, 0), nullptr);
    EXPECT_EQ(velmsim_hapDesignParameterCount(gone), 0u);
  }
  // A missing file, a null path and null memory are each refused with null instead of a handle.
  EXPECT_EQ(hapOpenFile("/nonexistent/Sample.hap", 3652, 1), nullptr);
  EXPECT_EQ(hapOpenFile(nullptr, 3652, 1), nullptr);
  EXPECT_EQ(hapOpenFromMemory(nullptr, 10, 1), nullptr);
}

// Every cut of the sample before its end line is refused; the whole image,
// with or without its last line break, is read.
TEST(HapImage, EveryTruncationIsRefused) {
  const std::string image = embeddedImage();
  // The loop bounds rely on this final line break: lengths from 0 up to size - 2 lose at least the
  // end line's last character, while size - 1 drops only the break.
  ASSERT_EQ(image.back(), '\n');
  const int32_t openBefore = velmsim_openImageCount();
  for (std::size_t length = 0; length + 1 < image.size(); ++length) {
    VelmHapHandle* hap = hapOpenFromMemory(image.data(), length, 1);
    EXPECT_EQ(hap, nullptr) << "accepted the first " << length << " bytes";
    hapClose(hap);
  }
  // No refused cut leaves an image open.
  EXPECT_EQ(velmsim_openImageCount(), openBefore);
  for (const std::size_t length : {image.size() - 1, image.size()}) {
    VelmHapHandle* hap = hapOpenFromMemory(image.data(), length, 1);
    // On failure, the reader's refusal reason is printed with the message.
    EXPECT_NE(hap, nullptr) << velmsim_lastImageError();
    hapClose(hap);
  }
}

// One refused image: what becomes the generated test name, and image is the whole text handed to
// the reader.
struct MalformedCase {
  const char* what;
  std::string image;
  const char* reason;  // expected text of velmsim_lastImageError
};

class MalformedImage : public testing::TestWithParam<MalformedCase> {};

// A refused image must set the exact reason and leave the open count where it was, so a reader
// that fails part way must release whatever it built.
TEST_P(MalformedImage, IsRefusedWithItsReason) {
  const MalformedCase& sample = GetParam();
  const int32_t openBefore = velmsim_openImageCount();
  EXPECT_EQ(hapOpenFromMemory(sample.image.data(), sample.image.size(), 1), nullptr);
  EXPECT_STREQ(velmsim_lastImageError(), sample.reason);
  EXPECT_EQ(velmsim_openImageCount(), openBefore);
}

const std::string H = "VELMHAP 1\n";

// A text that holds a byte 0.
template <std::size_t N>
std::string bytes(const char (&text)[N]) {
  // N counts the literal's terminating 0, so N - 1 keeps every character, including an inner byte
  // 0 that a const char* constructor would stop at: "A\0B" gives N = 4 and a 3-byte string.
  return std::string(text, N - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedImage,
    testing::Values(
        MalformedCase{"empty", "", "empty image"},
        MalformedCase{"other magic", "VELMHAPX 1\nend 0 0 0\n",
                      "line 1: not a hardware-applet image (the first line must be 'VELMHAP 1')"},
        MalformedCase{"newer version", "VELMHAP 2\nend 0 0 0\n", "line 1: unsupported image version '2'"},
        MalformedCase{"no end line", H + "register A 1 8 rw\n", "line 3: the image stops before its end line"},
        MalformedCase{"wrong counts", H + "register A 1 8 rw\nend 2 0 0\n",
                      "line 3: end line counts 2 0 0 but the image holds 1 0 0"},
        MalformedCase{"text after end", H + "end 0 0 0\nregister A 1 8 rw\n", "line 3: text after the end line"},
        MalformedCase{"unknown line", H + "regster A 1 8 rw\nend 1 0 0\n", "line 2: unknown line 'regster'"},
        MalformedCase{"byte 0", H + bytes("register A\0 1 8 rw\nend 1 0 0\n"), "the image holds a byte 0"},
        MalformedCase{"short escape", H + "register A%4 1 8 rw\nend 1 0 0\n",
                      "line 2: bad escape in 'A%4' (use %XX with two hex digits)"},
        MalformedCase{"escaped 0", H + "register A%00 1 8 rw\nend 1 0 0\n", "line 2: a text may not hold the byte 0"},
        MalformedCase{"access word", H + "register A 1 8 wr\nend 1 0 0\n",
                      "line 2: register access must be ro or rw, not 'wr'"},
        MalformedCase{"address too wide", H + "register A 0x100000000 8 rw\nend 1 0 0\n",
                      "line 2: register address 0x100000000 is out of range"},
        MalformedCase{"missing field", H + "register A 1 8\nend 1 0 0\n",
                      "line 2: expected 'register <name> <address> <width> <ro|rw>'"},
        MalformedCase{"event gap", H + "event 1 A 1\nend 0 1 0\n", "line 2: event index 1 out of order, expected 0"},
        MalformedCase{"sdk's own id", H + "param 600 A int32\nend 0 0 1\n",
                      "line 2: parameter id 600 belongs to the SDK's own parameters"},
        MalformedCase{"id 0", H + "param 0 A int32\nend 0 0 1\n", "line 2: parameter id 0 is out of range"},
        MalformedCase{"id beyond the applets' offset", H + "param 2145483648 A int32\nend 0 0 1\n",
                      "line 2: parameter id 2145483648 is out of range"},
        MalformedCase{"name twice", H + "param 1 A int32\nparam 2 A int32\nend 0 0 2\n",
                      "line 3: parameter name 'A' given twice"},
        MalformedCase{"unknown kind", H + "param 1 A float\nend 0 0 1\n", "line 2: unknown value kind 'float'"},
        MalformedCase{"table without size", H + "param 1 A table\nend 0 0 1\n",
                      "line 2: a table needs count=<elements> (1 to 1048576)"},
        MalformedCase{"unknown attribute", H + "param 1 A int32 colour=red\nend 0 0 1\n",
                      "line 2: unknown parameter attribute 'colour'"},
        MalformedCase{"attribute twice", H + "param 1 A int32 min=1 min=2\nend 0 0 1\n",
                      "line 2: attribute 'min' given twice"},
        MalformedCase{"category node", H + "param 1 A int32 node=0\nend 0 0 1\n",
                      "line 2: node type 0 cannot describe a parameter"},
        MalformedCase{"limit outside the node type", H + "param 1 A uint32 min=-1\nend 0 0 1\n",
                      "line 2: min -1 is out of range"},
        MalformedCase{"limits on an enumeration", H + "param 1 A int32 node=3 max=2\nend 0 0 1\n",
                      "line 2: node type 3 has no limits"},
        MalformedCase{"infinite limit", H + "param 1 A double max=inf\nend 0 0 1\n",
                      "line 2: max 'inf' is not a finite number"},
        MalformedCase{"filter on a number", H + "param 1 A int32 filter=*.lut\nend 0 0 1\n",
                      "line 2: filter= belongs to node type 5 only"},
        MalformedCase{"stray entry", H + "param 1 A int32\nentry 0 Off\nend 0 0 1\n",
                      "line 3: an entry line must follow a parameter of node type 3 or another entry"},
        MalformedCase{"category twice", H + "category A/B\ncategory A/B\nend 0 0 0\n",
                      "line 3: category 'A/B' already exists"},
        MalformedCase{"empty category name", H + "param 1 A int32 category=A//B\nend 0 0 1\n",
                      "line 2: empty category name in path 'A//B'"}),
    [](const testing::TestParamInfo<MalformedCase>& info) {
      std::string name;
      // Test names may hold only letters, digits and underscores, so every other character becomes
      // '_': "sdk's own id" gives "sdk_s_own_id". Two labels that differ only in such characters
      // would collide.
      for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// Reads the sample's design catalogue: eight parameters numbered from 0, three categories, and
// register names looked up by address.
TEST(HapImage, CatalogueOfTheDesign) {
  VelmHapHandle* hap = hapOpenFromMemory(velmAppletImage, velmAppletImageSize, 1);
  ASSERT_NE(hap, nullptr);
  EXPECT_EQ(velmsim_hapDesignParameterCount(hap), 8u);
  EXPECT_EQ(velmsim_hapDesignParameter(hap, 8), nullptr);

  ASSERT_EQ(velmsim_hapCategoryCount(hap), 3u);
  EXPECT_STREQ(velmsim_hapCategory(hap, 0)->displayName, "Process0");
  EXPECT_STREQ(velmsim_hapCategory(hap, 0)->name, "Device1_Process0");
  // Category 0 is a root, marked by parentIndex -1. Category 1 hangs under it at depth 1 and, with
  // no internal name given, answers null for name.
  EXPECT_EQ(velmsim_hapCategory(hap, 0)->parentIndex, -1);
  EXPECT_STREQ(velmsim_hapCategory(hap, 1)->displayName, "Buffer");
  EXPECT_EQ(velmsim_hapCategory(hap, 1)->name, nullptr);
  EXPECT_EQ(velmsim_hapCategory(hap, 1)->parentIndex, 0);
  EXPECT_EQ(velmsim_hapCategory(hap, 1)->depth, 1);
  EXPECT_STREQ(velmsim_hapCategory(hap, 2)->displayName, "Trigger");

  // The fields are pinned to the numbers the sample gives; the test checks that they are stored as
  // read, not what each number means.
  const VelmsimDesignParameter* width = velmsim_hapDesignParameter(hap, 0);
  EXPECT_EQ(width->id, 17);
  EXPECT_STREQ(width->name, "Device1_Process0_Buffer_XLength");
  EXPECT_STREQ(width->displayName, "Device1_Process0_Buffer_XLength");
  EXPECT_EQ(width->valueKind, 2);
  EXPECT_EQ(width->nodeType, 1);
  EXPECT_EQ(width->intMin, 8);
  EXPECT_EQ(width->intMax, 8192);
  EXPECT_EQ(width->intIncrement, 4);
  EXPECT_STREQ(width->unit, "pixel");
  EXPECT_EQ(width->access, 7);
  EXPECT_EQ(width->categoryIndex, 1);

  const VelmsimDesignParameter* format = velmsim_hapDesignParameter(hap, 2);
  EXPECT_STREQ(format->displayName, "Pixel Format");
  EXPECT_EQ(format->unit, nullptr);
  // Enumeration entries keep their order, a missing display name or symbol reads as null, and the
  // value -1 stays negative.
  ASSERT_EQ(format->entryCount, 3u);
  EXPECT_STREQ(format->entries[0].displayName, "Mono8");
  EXPECT_EQ(format->entries[0].value, 0);
  EXPECT_STREQ(format->entries[0].symbol, "MONO8");
  EXPECT_EQ(format->entries[1].displayName, nullptr);
  EXPECT_EQ(format->entries[1].value, 2);
  EXPECT_STREQ(format->entries[2].displayName, "Off");
  EXPECT_EQ(format->entries[2].value, -1);
  EXPECT_EQ(format->entries[2].symbol, nullptr);

  const VelmsimDesignParameter* period = velmsim_hapDesignParameter(hap, 4);
  EXPECT_EQ(period->valueKind, 4);
  // 0xFFFFFFFFFF needs more than 32 bits, so the integer limits keep 64-bit values.
  EXPECT_EQ(period->intMax, 0xFFFFFFFFFF);
  // The unit is kept byte for byte, including its non-ASCII first byte.
  EXPECT_STREQ(period->unit, "\xB5s");
  EXPECT_EQ(period->level, 2);
  const VelmsimDesignParameter* rate = velmsim_hapDesignParameter(hap, 5);
  // An empty unit stays "" here, while the pixel format above answers null for a unit never given.
  EXPECT_STREQ(rate->unit, "");
  EXPECT_EQ(rate->exported, 0);
  EXPECT_EQ(rate->realMin, 0.5);
  EXPECT_EQ(rate->realMax, 1e6);
  EXPECT_EQ(rate->realIncrement, 0.25);
  EXPECT_EQ(velmsim_hapDesignParameter(hap, 3)->elementCount, 8u);

  EXPECT_STREQ(velmsim_hapRegisterNameAt(hap, 0x200), "CamGenEnable0");
  // 0x204 is no register and answers null.
  EXPECT_EQ(velmsim_hapRegisterNameAt(hap, 0x204), nullptr);
  hapClose(hap);
}

}  // namespace
