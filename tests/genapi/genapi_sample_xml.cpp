// Writes the GenICam documents of hand-built parameter trees into a folder, for
// the outside checks (a GenApi consumer and an XML well-formedness check).
// Usage: genapi_sample_xml OUTPUT_FOLDER

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/ParameterInfoBuilderXML.h"
#include "framework/ParameterTree.h"
#include "velm/errors.h"

namespace {

constexpr std::int32_t rw = 7;
constexpr std::int32_t roiAccess = 3;
constexpr std::int32_t ro = 1;

// A port that holds every kind of node the document describes and every kind
// it leaves out, with the texts that need escaping and transcoding.
void buildFullPort(velm::ParameterTree& tree, std::int32_t port) {
  // A null parent makes the category top-level within the port.
  ParameterNode* roi = tree.addCategory(port, nullptr, "ROI");
  // Limits 8 to 8192 in steps of 4; roiAccess gives an access value other than rw and ro.
  tree.addIntegerParameter(roi, "Width", "FG_WIDTH", 8, 8192, 4, roiAccess, 1, 1, "", 100, port);
  tree.addIntegerParameter(roi, "X offset", "FG_XOFFSET", 0, 8184, 4, roiAccess, 1, 1, "", 300, port);

  ParameterNode* format = tree.addCategory(port, nullptr, "Image Format");
  // The entry values run opposite to their indexes (Left aligned is 1, Right aligned is 0), so
  // value and position cannot be confused.
  ParameterNode* alignment = tree.addEnumParameter(format, "Alignment", "FG_BITALIGNMENT", 2, rw, 1, 1, "", 4010, port);
  tree.setEnumEntry(alignment, 0, "Left aligned", 1, "FG_LEFT_ALIGNED");
  tree.setEnumEntry(alignment, 1, "Right aligned", 0, "FG_RIGHT_ALIGNED");
  // A read-only enumeration with a single entry.
  ParameterNode* pixel = tree.addEnumParameter(format, "Format", "FG_FORMAT", 1, ro, 1, 1, "", 700, port);
  tree.setEnumEntry(pixel, 0, "Gray 8 bit", 3, "FG_GRAY");

  ParameterNode* trigger = tree.addCategory(port, nullptr, "Trigger");
  // A fractional minimum checks how many digits of the float limits survive.
  tree.addDoubleParameter(trigger, "Frames per second", "FG_TRIGGER_FRAMESPERSECOND", 0.01455191522836685, 6250000.0,
                          0.0, rw, 1, 1, "Hz", 90, port);
  ParameterNode* input = tree.addCategory(port, trigger, "Trigger Input");
  ParameterNode* generator = tree.addCategory(port, input, "Pulse Form Generator 0");
  // The name holds a byte above 0x7F and the characters &, < and >, which the document must
  // transcode or escape.
  tree.addDoubleParameter(generator, "Delay (\xB5s) & <width>", "FG_PULSEFORMGEN0_DELAY", 0.0, 1048.56, 0.0, rw, 2, 1,
                          "\xB5s", 8300, port);
  // A negative minimum checks signed limits.
  tree.addSignedIntegerParameter(generator, "Correction", "FG_CORRECTION", -5, 5, 1, rw, 2, 1, "", 8310, port);
  ParameterNode* statistics = tree.addCategory(port, trigger, "Statistics");
  // A maximum near the 32-bit top checks that large unsigned limits are kept whole.
  tree.addIntegerParameter(statistics, "Lost triggers", "FG_MISSING_TRIGGERS", 0, 4294967294u, 1, ro, 2, 1, "", 8320,
                           port);
  // The access value 2 differs from rw, ro and roiAccess.
  tree.addIntegerParameter(statistics, "Software trigger", "FG_SENDSOFTWARETRIGGER", 1, 2040, 1, 2, 1, 1, "", 8800,
                           port);

  ParameterNode* misc = tree.addCategory(port, nullptr, "Miscellaneous");
  // An increment of 0 together with the full 32-bit maximum.
  tree.addIntegerParameter(misc, "Transfer length", "FG_TRANSFER_LEN", 0, 0xFFFFFFFFu, 0, ro, 1, 1, "", 5000, port);
  tree.addStringParameter(misc, "LUT file", "FG_LUT_CUSTOM_FILE", "*.lut", rw, 1, 1, "", 300000, port);
  // A second category named "Statistics", under a different parent, so the document must keep
  // same-named categories apart.
  ParameterNode* statisticsAgain = tree.addCategory(port, misc, "Statistics");
  tree.addIntegerParameter(statisticsAgain, "Frames", "FG_FRAMES", 0, 100, 0, ro, 1, 1, "", 5010, port);
  // Left out of the document.
  tree.addIntegerParameter(misc, "Hidden", "FG_HIDDEN", 0, 1, 1, rw, 1, 0, "", 5020, port);
  // Like Hidden, the array and 64-bit parameters stand for kinds the port holds for the document
  // to leave out.
  tree.addIntArrayParameter(misc, "Table", "FG_TABLE", 256, 0, 255, 1, rw, 1, 1, "", 5030, port);
  tree.addInt64Parameter(misc, "Wide", "FG_WIDE", 0, 1, 1, rw, 1, 1, "", 5040, port);

  ParameterNode* registers = tree.addCategory(port, nullptr, "Direct Register Access");
  // The unit is null here where the others pass an empty text.
  tree.addIntegerParameter(registers, "Buffer_XLength (32)", "DRA_Buffer_XLength", 0, 0xFFFFFFFFu, 1, rw, 1, 1, nullptr,
                           1000016, port);

  // A category holding both a subcategory and, after it, a parameter of its own.
  ParameterNode* kel = tree.addCategory(port, nullptr, "Direct Kel Access");
  ParameterNode* sensor = tree.addCategory(port, kel, "Sensor");
  tree.addDoubleParameter(sensor, "Gain", "DKELA_Gain", 1.0, 16.0, 0.0, rw, 1, 1, "", 2000040, port);
  ParameterNode* mode = tree.addEnumParameter(sensor, "Mode", "DKELA_Mode", 3, rw, 1, 1, "", 2000041, port);
  tree.setEnumEntry(mode, 0, "Off", 0, "MODE_OFF");
  tree.setEnumEntry(mode, 1, "On", 1, "MODE_ON");
  tree.setEnumEntry(mode, 2, "Auto", 2, "MODE_AUTO");
  tree.addSignedIntegerParameter(kel, "Offset", "DKELA_Offset", -100, 100, 2, rw, 1, 1, "", 2000042, port);
}

// Categories only, nothing published.
void buildEmptyPort(velm::ParameterTree& tree, std::int32_t port) {
  // Its only parameter is the hidden one, so the document gets categories with nothing published
  // in them.
  ParameterNode* trigger = tree.addCategory(port, nullptr, "Trigger");
  tree.addCategory(port, trigger, "Trigger Input");
  ParameterNode* misc = tree.addCategory(port, nullptr, "Miscellaneous");
  tree.addIntegerParameter(misc, "Hidden", "FG_HIDDEN", 0, 1, 1, rw, 1, 0, "", 5020, port);
}

bool writeDocument(const velm::ParameterTree& tree, std::int32_t port, const std::string& path) {
  std::uint64_t length = 0;
  // The first call with a null buffer only sets length; the second fills a buffer of that size.
  if (velm::getParameterInfoXML(&tree, nullptr, "Ostrel", port, nullptr, &length) != FGE_OK) return false;
  std::vector<char> buffer(length);
  if (velm::getParameterInfoXML(&tree, nullptr, "Ostrel", port, buffer.data(), &length) != FGE_OK) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  // Drops the terminating byte that length counts, so the file holds only the text.
  const std::size_t size = length - 1;
  const bool written = std::fwrite(buffer.data(), 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  std::error_code error;
  // A failure here is not checked; it shows up when writeDocument cannot open its file.
  std::filesystem::create_directories(folder, error);
  velm::ParameterTree tree;
  // Both ports live in one tree, and each document is asked for by its port number.
  buildFullPort(tree, 2);
  buildEmptyPort(tree, 3);
  // If the first document fails, && skips the second.
  const bool ok =
      writeDocument(tree, 2, folder + "/full-port.xml") && writeDocument(tree, 3, folder + "/empty-port.xml");
  if (!ok) {
    std::fprintf(stderr, "could not write the documents into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
