// Tirsk: Sablon's two link-aggregation ports with a 12-bit gray image path:
// one 4096-entry table, two image buffers a port, a switched output format,
// no Bayer filter and no white balance. Its profile is Sablon's with those
// differences, rows dropped and replaced by name.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/applet/AppletSessionSupport.h"
#include "tests/suites/LutProfile.h"
#include "tests/suites/Profiles.h"
#include "tests/support/ParameterIds.h"
#include "velm/errors.h"

namespace velm::test {
namespace {

// Symbols that Tirsk lacks are expected to resolve to FGE_BAD_ARGUMENT instead of a value.
constexpr std::int32_t absent = FGE_BAD_ARGUMENT;

// What Sablon has and Tirsk has not.
const std::vector<std::string> sablonOnly = {"FG_BAYERINIT",          "FG_SCALINGFACTOR_GREEN", "FG_SCALINGFACTOR_RED",
                                             "FG_SCALINGFACTOR_BLUE", "FG_LUT_VALUE_RED",       "FG_LUT_VALUE_GREEN",
                                             "FG_LUT_VALUE_BLUE"};

bool isSablonOnly(const std::string& name) {
  return std::find(sablonOnly.begin(), sablonOnly.end(), name) != sablonOnly.end();
}

template <typename Row>
void dropSablonOnly(std::vector<Row>& rows) {
  // This works for any row type with a name member and removes the matching rows in place.
  std::erase_if(rows, [](const Row& row) { return isSablonOnly(row.name); });
}

template <typename Row>
void replaceValue(std::vector<Row>& rows, const std::string& name, std::uint32_t value) {
  // Every row with the name gets the value; if no row matches, the vector is left unchanged.
  for (Row& row : rows) {
    if (row.name == name) {
      row.value = value;
    }
  }
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  // Only the first occurrence is replaced, and text without from comes back unchanged. For
  // example, "x_DRAM_A_0_XOffset" becomes "x_DRAM_A_1_XOffset".
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Every region value goes to the port's second buffer right after its first.
bool alsoToSecondBuffer(const std::string& line) { return line.find("DRAM_A_0_") != std::string::npos; }

// Sablon's design names with the gray table in place of the three colour
// tables, no Bayer pattern, the second buffers, and the output format's
// switches in place of the white balance.
std::vector<std::string> tirskDesignNames(const std::vector<std::string>& sablon) {
  std::vector<std::string> names;
  for (const std::string& name : sablon) {
    // The green and blue tables, the Bayer init and the blue coefficient are dropped. The red
    // table is renamed to the gray table, and the green and red coefficients are renamed to the
    // output format's select and bit alignment.
    if (name.find("LookupTable_G_") != std::string::npos || name.find("LookupTable_B_") != std::string::npos ||
        name.find("_BayerInit") != std::string::npos || name.find("BlueCoefficient") != std::string::npos) {
      continue;
    }
    std::string own = replaced(name, "LookupTable_R_LUTcontent", "LookupTable_LookupTable_LUTcontent");
    own = replaced(own, "Bayer_White_GreenCoefficient", "OutputFormat_FG_FORMAT_SelectSource");
    own = replaced(own, "Bayer_White_RedCoefficient", "OutputFormat_FG_BITALIGNMENT_Value");
    names.push_back(own);
    // The second buffer's name goes directly after the first buffer's, so positions follow the
    // board's order of writes.
    if (alsoToSecondBuffer(own)) {
      names.push_back(replaced(own, "DRAM_A_0_", "DRAM_A_1_"));
    }
  }
  return names;
}

// Sablon's board calls with both buffers written, no Bayer pattern or gain,
// and where Sablon writes its colour tables, the output format's two
// switches (Sablon's are not written) and the one gray table.
std::vector<std::string> tirskCalls(const std::vector<std::string>& sablon) {
  std::vector<std::string> calls;
  for (const std::string& line : sablon) {
    if (line.find("_Bayer_") != std::string::npos || line.find("LookupTable_G_") != std::string::npos ||
        line.find("LookupTable_B_") != std::string::npos) {
      continue;
    }
    if (line.find("LookupTable_R_LUTcontent") != std::string::npos) {
      // The port is the single character after "Process" ("Process" is 7 characters long), so "set
      // Device1_Process1_LookupTable_R_..." gives "1".
      const std::string port(1, line[line.find("Process") + 7]);
      const std::string process = "set Device1_Process" + port + "_";
      // The green and blue table lines were skipped above, so each port's three colour-table
      // writes become these three writes in this order.
      calls.push_back(process + "OutputFormat_FG_FORMAT_SelectSource := 1 (DMA " + port + ")");
      calls.push_back(process + "OutputFormat_FG_BITALIGNMENT_Value := 1 (DMA " + port + ")");
      calls.push_back(process + "LookupTable_LookupTable_LUTcontent := 4096 values from 0: 0 1 2 .. 4095 (DMA " + port +
                      ", type 4096)");
      continue;
    }
    calls.push_back(line);
    if (alsoToSecondBuffer(line)) {
      calls.push_back(replaced(line, "DRAM_A_0_", "DRAM_A_1_"));
    }
  }
  return calls;
}

AppletProfile makeTirsk() {
  // Tirsk's profile is a copy of Sablon's profile that is edited field by field.
  AppletProfile p = sablonProfile();
  p.name = "Tirsk";
  p.path = TIRSK_PATH;

  // The single gray table where Sablon has its three colour tables.
  p.parameterCount = 93;
  dropSablonOnly(p.parameters);
  const auto lutOutBits = std::find_if(p.parameters.begin(), p.parameters.end(),
                                       [](const IndexedParameter& row) { return row.name == "FG_LUT_OUT_BITS"; });
  // FG_LUT_VALUE goes directly after FG_LUT_OUT_BITS. The indices are then renumbered from 0,
  // because the removals and the insertion leave gaps and shifts.
  p.parameters.insert(lutOutBits + 1, {0, "FG_LUT_VALUE", 300001});
  std::int32_t index = 0;
  for (IndexedParameter& row : p.parameters) {
    row.index = index++;
  }
  std::erase(p.unknownNames, "FG_LUT_VALUE");
  // FG_LUT_VALUE was unknown to Sablon and is known here, while the seven Sablon-only names become
  // unknown.
  p.unknownNames.insert(p.unknownNames.end(), sablonOnly.begin(), sablonOnly.end());
  std::vector<std::string> sablonNames;
  for (const auto& [position, name] : p.designLookups) {
    sablonNames.push_back(name);
  }
  p.designLookups.clear();
  for (const std::string& name : tirskDesignNames(sablonNames)) {
    // Positions are reassigned as 0, 1, 2 and so on, because tirskDesignNames both drops names and
    // adds second-buffer names.
    p.designLookups.emplace_back(p.designLookups.size(), name);
  }

  // No "Bayer Filter", no "White Balance"; the lookup table's properties,
  // type, values and its two files.
  for (const char* gone : {"Bayer Filter", "White Balance"}) {
    const auto at = std::find(p.rootCategories.begin(), p.rootCategories.end(), gone);
    // categoryChildCounts runs parallel to rootCategories. The count is erased first, while at
    // still points at the category; erasing the category first would invalidate at.
    p.categoryChildCounts.erase(p.categoryChildCounts.begin() + (at - p.rootCategories.begin()));
    p.rootCategories.erase(at);
  }
  // The "Lookup Table" category is expected to have 5 children, found by its position among the
  // remaining root categories.
  p.categoryChildCounts[static_cast<std::size_t>(
      std::find(p.rootCategories.begin(), p.rootCategories.end(), "Lookup Table") - p.rootCategories.begin())] = 5;
  p.nodeCount = 86;
  p.categoryCount = 23;
  // TreeSuite checks that none of these seven ids has a node in any port's tree or a name in the
  // XML.
  p.withoutNode.insert(p.withoutNode.end(), {{13000, "FG_SCALINGFACTOR_RED"},
                                             {13010, "FG_SCALINGFACTOR_BLUE"},
                                             {13020, "FG_BAYERINIT"},
                                             {13030, "FG_SCALINGFACTOR_GREEN"},
                                             {300009, "FG_LUT_VALUE_RED"},
                                             {300010, "FG_LUT_VALUE_GREEN"},
                                             {300011, "FG_LUT_VALUE_BLUE"}});
  p.namesInXml = {"FG_MTU_SIZE", "FG_CAMERA_WIDTH", "FG_TRIGGEROUT_SELECT3"};

  for (InfoText& row : p.infoTexts) {
    // Rows are matched by key, and the keys not listed keep Sablon's text.
    if (row.key == 0x1050) {
      row.text = "Tirsk";
    } else if (row.key == 0x413) {
      row.text = "8e1f47c2-6d3b-4a95-b720-c54e09d1a3f6";
    } else if (row.key == 0x1000) {
      row.text =
          "Ravenset Advanced LAG for compatible link aggregation cameras with 12Bit image processing and lookup table "
          "for two Gigabit Ethernet grayscale area scan cameras.";
    } else if (row.key == 0x1020) {
      row.text = "class=standard,family=ravenset,type=dual,sensortype=area,color=gray,interface=gige,lag=2";
    } else if (row.key == 0x1070) {
      row.text = "2.4.2.2.20161220.051137";
    }
  }
  // The first DMA's code is 9, the second's 8.
  for (InfoStatus& row : p.infoStatuses) {
    // Only the row of index 0 changes; the row of index 1 keeps what Sablon's profile holds.
    if (row.key == 0x1260 && row.index == 0) {
      row.status = 9;
    }
  }
  // The gray formats in place of the colour format and the Bayer patterns.
  for (SymbolValue& row : p.symbols) {
    // The colour format and the two Bayer patterns are expected to be absent, FG_GRAY is expected
    // to read 3, and FG_GRAY16 is added with 1.
    if (row.symbol == "FG_COL24" || row.symbol == "GreenFollowedByRed" || row.symbol == "BlueFollowedByGreen") {
      row.value = absent;
    } else if (row.symbol == "FG_GRAY") {
      row.value = 3;
    }
  }
  p.symbols.push_back({"FG_GRAY16", 1});

  const auto sablonLog = p.defaultsLog;
  // Sablon's callable is captured by value. The new lambda therefore calls Sablon's log and then
  // converts it, and never calls itself through p.
  p.defaultsLog = [sablonLog] { return tirskCalls(sablonLog()); };
  dropSablonOnly(p.startValues);
  // FG_FORMAT reads 3 with and without the defaults. Only the start-up without the defaults reads
  // a pixel depth of 12.
  replaceValue(p.startValues, "FG_FORMAT", 3);
  dropSablonOnly(p.valuesWithoutDefaults);
  replaceValue(p.valuesWithoutDefaults, "FG_FORMAT", 3);
  replaceValue(p.valuesWithoutDefaults, "FG_PIXELDEPTH", 12);

  // 53 keys a port: the trigger mode and state right after the processing values.
  const std::string sablonFile = p.defaultsFile;
  // The path is copied first because the lambda still needs it once defaultsFile has been cleared.
  p.defaultsFile.clear();
  p.defaultsFileText = [sablonFile] {
    std::vector<KeyChange> changes;
    // In both port sections A and B, FG_FORMAT becomes "3" and each Sablon-only key gets a change
    // without a value; the applet type name is then swapped once.
    for (const char port : {'A', 'B'}) {
      changes.push_back({port, "FG_FORMAT", "3"});
      for (const std::string& name : sablonOnly) {
        changes.push_back({port, name, std::nullopt});
      }
    }
    return replaced(withKeyChanges(readWholeFile(sablonFile), changes), "Typ='Sablon';", "Typ='Tirsk';");
  };
  dropSablonOnly(p.changedState);
  dropSablonOnly(p.changedReads);
  // Board values whose design name contains "Bayer" go, and the second buffer's x offset on port 0
  // is expected to be 64.
  std::erase_if(p.changedBoard,
                [](const BoardValue& row) { return row.designName.find("Bayer") != std::string::npos; });
  p.changedBoard.push_back({processName(0, "Buffer_0_DRAM_A_1_XOffset"), 0, 64});

  // Sablon's first sequence on both buffers; the steps of 16 on Tirsk's own.
  constexpr std::int32_t W = id::FG_WIDTH, H = id::FG_HEIGHT, X = id::FG_XOFFSET, Y = id::FG_YOFFSET;
  // The copy of Sablon's first sequence keeps its steps, but its writes pass through tirskCalls,
  // so each DRAM_A_0_ write is followed by its DRAM_A_1_ copy.
  SetSequence inside = p.regionSequences.front();
  inside.writes = tirskCalls(inside.writes);
  dropSablonOnly(inside.readsAfter);
  // Port 1's first-buffer write is built in Sablon's form and passed through tirskCalls. For
  // example, both("XOffset", 16) yields the DRAM_A_0_ line and then the DRAM_A_1_ line, each with
  // ":= 16 (DMA 1)".
  const auto both = [](const std::string& element, std::uint64_t value) {
    return tirskCalls(
        {"set " + processName(1, "Buffer_0_DRAM_A_0_" + element) + " := " + std::to_string(value) + " (DMA 1)"});
  };
  // 4088 and 8 are not multiples of 16, and neither is 1032. The expected limits keep offset plus
  // width at 4096: 16 + 4080 and 4032 + 64. That is why offset 32 with width 4080 is out of range
  // until width drops to 1024.
  SetSequence sixteen{"widths and x-offsets in steps of 16, each value to both buffers",
                      1,
                      {},
                      {{"FG_WIDTH", W, 4088, FGE_NOT_MULTIPLE},
                       {"FG_XOFFSET", X, 16, FGE_OK, {{1, "FG_WIDTH", W, Side::maximum, 4080}}},
                       {"FG_WIDTH", W, 4080, FGE_OK},
                       {"FG_XOFFSET", X, 32, FGE_OUT_OF_RANGE},
                       {"FG_WIDTH", W, 1024, FGE_OK},
                       {"FG_XOFFSET", X, 32, FGE_OK},
                       {"FG_WIDTH", W, 4080, FGE_OUT_OF_RANGE},
                       {"FG_XOFFSET", X, 8, FGE_NOT_MULTIPLE},
                       {"FG_CAMERA_WIDTH", 110133, 1032, FGE_NOT_MULTIPLE},
                       {"FG_CAMERA_WIDTH", 110133, 1040, FGE_OK},
                       {"FG_HEIGHT", H, 480, FGE_OK},
                       {"FG_YOFFSET", Y, 2, FGE_OK},
                       {"FG_WIDTH", W, 64, FGE_OK, {{1, "FG_XOFFSET", X, Side::maximum, 4032}}}},
                      {},
                      {{1, "FG_WIDTH", W, 64},
                       {1, "FG_XOFFSET", X, 32},
                       {1, "FG_CAMERA_WIDTH", 110133, 1040},
                       {1, "FG_HEIGHT", H, 480},
                       {1, "FG_YOFFSET", Y, 2}},
                      true,
                      {},
                      {{W, "FG_WIDTH"}, {X, "FG_XOFFSET"}}};
  // There is one entry for each accepted step, in step order; refused sets expect no write. The
  // camera width is written only once, because its line has no DRAM_A_0_ in it.
  for (const auto& lines : {both("XOffset", 16),
                            both("XLength", 4080),
                            both("XLength", 1024),
                            both("XOffset", 32),
                            {"set " + processName(1, "LAG_CameraWidth_LineLength") + " := 1040 (DMA 1)"},
                            both("YLength", 480),
                            both("YOffset", 2),
                            both("XLength", 64)}) {
    sixteen.writes.insert(sixteen.writes.end(), lines.begin(), lines.end());
  }
  // Sablon's other region sequences are not carried over; Tirsk has only these two.
  p.regionSequences = {inside, sixteen};

  // 300001 is now known, while the seven Sablon-only ids must be refused as unknown.
  std::erase(p.unknownIds, 300001);
  p.unknownIds.insert(p.unknownIds.end(), {13000, 13010, 13020, 13030, 300009, 300010, 300011});
  p.hapFile = "Tirsk.hap";
  // Sablon-only names get descriptions that are refused with FGE_BAD_ARGUMENT and echo their own
  // name.
  std::erase_if(p.descriptions, [](const DescriptionCase& row) { return isSablonOnly(row.name); });
  p.descriptions.insert(p.descriptions.end(), {{"FG_LUT_VALUE", FGE_OK, "Field with LUT Values."},
                                               {"FG_NR_OF_DMAS", FGE_OK, ""},
                                               {"FG_BAYERINIT", FGE_BAD_ARGUMENT, "FG_BAYERINIT"},
                                               {"FG_SCALINGFACTOR_GREEN", FGE_BAD_ARGUMENT, "FG_SCALINGFACTOR_GREEN"},
                                               {"FG_LUT_VALUE_RED", FGE_BAD_ARGUMENT, "FG_LUT_VALUE_RED"}});
  p.lut = &tirskLut();  // Sablon's trigger, its own table
  return p;
}

}  // namespace

const AppletProfile& tirskProfile() {
  // The profile is built once, on the first call, and later calls return the same object.
  static const AppletProfile profile = makeTirsk();
  return profile;
}

}  // namespace velm::test
