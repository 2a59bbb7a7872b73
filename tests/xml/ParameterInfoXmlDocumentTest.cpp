// The GenICam document of one port: header, element forms, skipping rules,
// category merging and the text conversions.

#include <gtest/gtest.h>

#include <string>

#include "framework/ParameterInfoBuilderXML.h"
#include "framework/ParameterTree.h"

namespace {

using velm::ParameterInfoBuilderXML;
using velm::ParameterTree;
using velm::XmlCategory;

// The header that buildXml writes before any element: the XML declaration, a blank line and the
// RegisterDescription opening tag. Its ModelName attribute carries the model name given to the
// builder; the other attributes are the same in every test here.
const std::string ostrelHeader =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "\n"
    "<RegisterDescription\n"
    "ModelName=\"Ostrel\"\n"
    "VendorName=\"Velmora\"\n"
    "StandardNameSpace=\"None\"\n"
    "SchemaMajorVersion=\"1\"\n"
    "SchemaMinorVersion=\"0\"\n"
    "SchemaSubMinorVersion=\"1\"\n"
    "MajorVersion=\"1\"\n"
    "MinorVersion=\"0\"\n"
    "SubMinorVersion=\"0\"\n"
    "ProductGuid=\"0\"\n"
    "VersionGuid=\"0\"\n"
    "xmlns=\"http://www.genicam.org/GenApi/Version_1_0\"\n"
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
    "xsi:schemaLocation=\"http://www.genicam.org/GenApi/Version_1_0 GenApiSchema_Version_1_0.xsd\">\n";

// What buildXml writes after the categories: the Port element that each register's pPort names,
// then the closing tag.
const std::string trailer =
    "<Port Name=\"DevicePort\"></Port>\n"
    "</RegisterDescription>\n";

// The two elements writeNode gives for the width from addWidth. The IntReg comes first, named by
// the symbol plus "_Reg", and the Integer points at it through pValue. The register's Name is in
// double quotes and the feature's in single quotes. Each writeNode text in this file ends in a
// carriage return.
const std::string widthElements =
    "<IntReg Name=\"FG_WIDTH_Reg\">\n"
    "<Address>100</Address>\n"
    "<Length>4</Length>\n"
    "<AccessMode>RW</AccessMode>\n"
    "<pPort>DevicePort</pPort>\n"
    "<Sign>Signed</Sign>\n"
    "<Endianess>LittleEndian</Endianess>\n"
    "</IntReg>\n"
    "<Integer Name='FG_WIDTH'>\n"
    "<Description>Width</Description>\n"
    "<pValue>FG_WIDTH_Reg</pValue>\n"
    "<Min>8</Min>\n"
    "<Max>8192</Max>\n"
    "<Inc>4</Inc>\n"
    "</Integer>\n\r";

// The id 100 becomes the register's Address, and access 3 shows as RW in the expected text. The
// last argument is the port, as the request and cache tests show by passing their port there.
ParameterNode* addWidth(ParameterTree& tree, ParameterNode* category) {
  return tree.addIntegerParameter(category, "Width", "FG_WIDTH", 8, 8192, 4, 3, 1, 1, "", 100, 0);
}

// What writeNode alone produces for the node under the category.
std::string nodeText(const ParameterTree& tree, const ParameterNode* node, const ParameterNode* category) {
  // A builder used only as a writer: writeNode appends to the builder's text without header,
  // categories or trailer, so the expected strings hold a node's own elements and nothing else.
  ParameterInfoBuilderXML builder(tree, "Ostrel", 0);
  builder.writeNode(node, category);
  return builder.text();
}

// The smallest whole document: header, the width's elements, the categories and the trailer. Root
// lists ROI as a feature and ROI lists the parameter's symbol. Root carries NameSpace='Standard';
// other categories keep two spaces where that attribute would stand.
TEST(ParameterInfoXmlDocument, WidthInRoiIsTheWholeDocument) {
  ParameterTree tree;
  addWidth(tree, tree.addCategory(0, nullptr, "ROI"));
  ParameterInfoBuilderXML builder(tree, "Ostrel", 0);
  EXPECT_EQ(builder.buildXml(), ostrelHeader + widthElements +
                                    "<Category Name='Root' NameSpace='Standard' >\n"
                                    "<pFeature>ROI</pFeature>\n"
                                    "</Category>\n"
                                    "<Category Name='ROI'  >\n"
                                    "<pFeature>FG_WIDTH</pFeature>\n"
                                    "</Category>\n" +
                                    trailer);
}

// The entries are set as left (value 1) then right (value 0), but they are written by ascending
// value, so FG_RIGHT_ALIGNED comes first. Unlike an Integer, the Enumeration is written before its
// register, and that IntReg has an Unsigned sign.
TEST(ParameterInfoXmlDocument, BitAlignmentListsEntriesByValue) {
  ParameterTree tree;
  ParameterNode* format = tree.addCategory(0, nullptr, "Image Format");
  ParameterNode* node = tree.addEnumParameter(format, "Alignment", "FG_BITALIGNMENT", 2, 7, 1, 1, "", 4010, 0);
  // setEnumEntry answers 0 when the entry is set; the ASSERT stops the test before writing if it
  // is not.
  ASSERT_EQ(tree.setEnumEntry(node, 0, "Left aligned", 1, "FG_LEFT_ALIGNED"), 0);
  ASSERT_EQ(tree.setEnumEntry(node, 1, "Right aligned", 0, "FG_RIGHT_ALIGNED"), 0);
  EXPECT_EQ(nodeText(tree, node, format),
            "<Enumeration Name='FG_BITALIGNMENT'>\n"
            "<Description>Alignment</Description>\n"
            "<EnumEntry Name=\"FG_RIGHT_ALIGNED\">\n"
            "<Value>0</Value>\n"
            "</EnumEntry>\n"
            "<EnumEntry Name=\"FG_LEFT_ALIGNED\">\n"
            "<Value>1</Value>\n"
            "</EnumEntry>\n"
            "<pValue>FG_BITALIGNMENT_Reg</pValue>\n"
            "</Enumeration>\n"
            "\n"
            "<IntReg Name=\"FG_BITALIGNMENT_Reg\">\n"
            "<Address>4010</Address>\n"
            "<Length>4</Length>\n"
            "<AccessMode>RW</AccessMode>\n"
            "<pPort>DevicePort</pPort>\n"
            "<Sign>Unsigned</Sign>\n"
            "<Endianess>LittleEndian</Endianess>\n"
            "</IntReg>\n\r");
}

// Value 2 is given twice, first to B and later to C, and only C is written, so a later entry with
// the same value replaces the earlier name. The entry with a null symbol gives no EnumEntry.
// Access 1 shows as RO, and the empty display name gives no Description.
TEST(ParameterInfoXmlDocument, EnumerationKeepsLastSymbolOfAValueAndSkipsEntriesWithoutOne) {
  ParameterTree tree;
  ParameterNode* category = tree.addCategory(0, nullptr, "C");
  ParameterNode* node = tree.addEnumParameter(category, "", "E", 4, 1, 1, 1, nullptr, 9, 0);
  tree.setEnumEntry(node, 0, "b", 2, "B");
  tree.setEnumEntry(node, 1, "none", 0, nullptr);
  tree.setEnumEntry(node, 2, "c", 2, "C");
  tree.setEnumEntry(node, 3, "a", 1, "A");
  EXPECT_EQ(nodeText(tree, node, category),
            "<Enumeration Name='E'>\n"
            "<EnumEntry Name=\"A\">\n"
            "<Value>1</Value>\n"
            "</EnumEntry>\n"
            "<EnumEntry Name=\"C\">\n"
            "<Value>2</Value>\n"
            "</EnumEntry>\n"
            "<pValue>E_Reg</pValue>\n"
            "</Enumeration>\n"
            "\n"
            "<IntReg Name=\"E_Reg\">\n"
            "<Address>9</Address>\n"
            "<Length>4</Length>\n"
            "<AccessMode>RO</AccessMode>\n"
            "<pPort>DevicePort</pPort>\n"
            "<Sign>Unsigned</Sign>\n"
            "<Endianess>LittleEndian</Endianess>\n"
            "</IntReg>\n\r");
}

// The limits use twelve significant digits: 0.01455191522836685 becomes 0.0145519152284, and 1e20
// becomes 1e+20 in exponent form. The FloatReg precedes the Float, is 8 bytes long and has no Sign
// line. The increment 0.5 is not written, and the text ends with a blank line before the carriage
// return.
TEST(ParameterInfoXmlDocument, FloatHasTwelveDigitsNoSignAndNoInc) {
  ParameterTree tree;
  ParameterNode* category = tree.addCategory(0, nullptr, "Trigger");
  ParameterNode* node = tree.addDoubleParameter(category, "Frames per second", "FG_TRIGGER_FRAMESPERSECOND",
                                                0.01455191522836685, 1e20, 0.5, 7, 1, 1, "", 8500, 0);
  EXPECT_EQ(nodeText(tree, node, category),
            "<FloatReg Name=\"FG_TRIGGER_FRAMESPERSECOND_Reg\">\n"
            "<Address>8500</Address>\n"
            "<Length>8</Length>\n"
            "<AccessMode>RW</AccessMode>\n"
            "<pPort>DevicePort</pPort>\n"
            "<Endianess>LittleEndian</Endianess>\n"
            "</FloatReg>\n"
            "<Float Name=\"FG_TRIGGER_FRAMESPERSECOND\">\n"
            "<Description>Frames per second</Description>\n"
            "<pValue>FG_TRIGGER_FRAMESPERSECOND_Reg</pValue>\n"
            "<Min>0.0145519152284</Min>\n"
            "<Max>1e+20</Max>\n"
            "</Float>\n"
            "\n\r");
}

// Where the nearest 12 digits would lie outside the range, the last digit
// steps inward: the written limits are values the parameter accepts.
TEST(ParameterInfoXmlDocument, FloatLimitsStayInsideTheRangeInTwelveDigits) {
  // One range, and the exact Min and Max lines expected for it.
  struct Case {
    double min;
    double max;
    const char* limits;
  };
  // Traces: 122.49999999999999 rounds to 122.5, which is above the maximum, so 122.499999999 is
  // written. 2.0000000000000004 rounds to 2, which is below the minimum, so 2.00000000001 is
  // written. For -0.01455191522836685, the nearest -0.0145519152284 is below the minimum, so only
  // Min steps to the 283 ending. -1000.0000000000001 rounds to -1000, which lies inside the range
  // and so stands.
  const Case cases[] = {
      {3.0, 122.49999999999999, "<Min>3</Min>\n<Max>122.499999999</Max>\n"},
      {2.0000000000000004, 999.99999999999989, "<Min>2.00000000001</Min>\n<Max>999.999999999</Max>\n"},
      {-0.01455191522836685, -0.01455191522836685, "<Min>-0.0145519152283</Min>\n<Max>-0.0145519152284</Max>\n"},
      {-1000.0000000000001, 0.0, "<Min>-1000</Min>\n<Max>0</Max>\n"},
      // No value at all (a simulator accuracy below 2): one step further
      // would leave the doubles, so the nearest digits stand.
      {1.7976931348623157e308, -1.7976931348623157e308,
       "<Min>1.79769313486e+308</Min>\n<Max>-1.79769313486e+308</Max>\n"},
  };
  // A fresh tree per case, so each document holds only this case's parameter.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limits);
    ParameterTree tree;
    ParameterNode* category = tree.addCategory(0, nullptr, "Camera Simulator");
    ParameterNode* node =
        tree.addDoubleParameter(category, "Frequency", "FG_GEN_FREQ", c.min, c.max, 1.0, 7, 1, 1, "", 30106, 0);
    const std::string text = nodeText(tree, node, category);
    // The comparison runs from the Min line up to the closing Float tag and leaves the other lines
    // to the previous test.
    const std::size_t at = text.find("<Min>");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text.substr(at, text.find("</Float>") - at), c.limits);
  }
}

// A string gets a single StringReg element that carries its own Description and Address, with
// Length 4096 and no pValue. The "*.lut" given after the symbol appears nowhere in the expected
// text.
TEST(ParameterInfoXmlDocument, StringIsItsOwnRegister) {
  ParameterTree tree;
  ParameterNode* category = tree.addCategory(0, nullptr, "LUT");
  ParameterNode* node =
      tree.addStringParameter(category, "Custom file", "FG_LUT_CUSTOM_FILE", "*.lut", 7, 1, 1, "", 300000, 0);
  EXPECT_EQ(nodeText(tree, node, category),
            "<StringReg Name=\"FG_LUT_CUSTOM_FILE\">\n"
            "<Description>Custom file</Description>\n"
            "<Address>300000</Address>\n"
            "<Length>4096</Length>\n"
            "<AccessMode>RW</AccessMode>\n"
            "<pPort>DevicePort</pPort>\n"
            "</StringReg>\n"
            "\n\r");
}

// The register block and the integer limits, case by case: the lines from
// <Address> (or <Length>) to <pPort>, and those from <pValue> to </Integer>.
TEST(ParameterInfoXmlDocument, IntegerVariants) {
  // One integer form: the call that adds it, the register lines expected up to AccessMode, and the
  // feature lines expected up to Inc.
  struct Case {
    const char* what;
    ParameterNode* (*add)(ParameterTree&, ParameterNode*);
    std::string registerLines;
    std::string featureLines;
  };
  // The lambdas capture nothing, so each converts to the plain function pointer that Case holds.
  const Case cases[] = {
      {"id 0 has no Address",
       [](ParameterTree& t, ParameterNode* c) {
         return t.addIntegerParameter(c, "X", "X", 0, 10, 1, 7, 1, 1, "", 0, 0);
       },
       "<Length>4</Length>\n<AccessMode>RW</AccessMode>\n",
       "<Description>X</Description>\n<pValue>X_Reg</pValue>\n<Min>0</Min>\n<Max>10</Max>\n<Inc>1</Inc>\n"},
      {"increment 0 has no Inc, empty display name no Description",
       [](ParameterTree& t, ParameterNode* c) { return t.addIntegerParameter(c, "", "X", 1, 2, 0, 7, 1, 1, "", 5, 0); },
       "<Address>5</Address>\n<Length>4</Length>\n<AccessMode>RW</AccessMode>\n",
       "<pValue>X_Reg</pValue>\n<Min>1</Min>\n<Max>2</Max>\n"},
      {"access 0 has an empty AccessMode",
       [](ParameterTree& t, ParameterNode* c) { return t.addIntegerParameter(c, "", "X", 1, 2, 0, 0, 1, 1, "", 5, 0); },
       "<Address>5</Address>\n<Length>4</Length>\n<AccessMode></AccessMode>\n",
       "<pValue>X_Reg</pValue>\n<Min>1</Min>\n<Max>2</Max>\n"},
      {"access 1 is RO",
       [](ParameterTree& t, ParameterNode* c) { return t.addIntegerParameter(c, "", "X", 1, 2, 0, 1, 1, 1, "", 5, 0); },
       "<Address>5</Address>\n<Length>4</Length>\n<AccessMode>RO</AccessMode>\n",
       "<pValue>X_Reg</pValue>\n<Min>1</Min>\n<Max>2</Max>\n"},
      {"access 6 is WO",
       [](ParameterTree& t, ParameterNode* c) { return t.addIntegerParameter(c, "", "X", 1, 2, 0, 6, 1, 1, "", 5, 0); },
       "<Address>5</Address>\n<Length>4</Length>\n<AccessMode>WO</AccessMode>\n",
       "<pValue>X_Reg</pValue>\n<Min>1</Min>\n<Max>2</Max>\n"},
      {"unsigned maximum 4294967294",
       [](ParameterTree& t, ParameterNode* c) {
         // The maximum is written in full as an unsigned number, while the register's Sign line
         // still says Signed.
         return t.addIntegerParameter(c, "", "X", 0, 4294967294u, 2, 7, 1, 1, "", 5, 0);
       },
       "<Address>5</Address>\n<Length>4</Length>\n<AccessMode>RW</AccessMode>\n",
       "<pValue>X_Reg</pValue>\n<Min>0</Min>\n<Max>4294967294</Max>\n<Inc>2</Inc>\n"},
      {"signed minimum -5",
       [](ParameterTree& t, ParameterNode* c) {
         // The minimum, the increment and even the id are negative here, and each is written as
         // given; the id -7 becomes the Address.
         return t.addSignedIntegerParameter(c, "", "X", -5, 5, -1, 7, 1, 1, "", -7, 0);
       },
       "<Address>-7</Address>\n<Length>4</Length>\n<AccessMode>RW</AccessMode>\n",
       "<pValue>X_Reg</pValue>\n<Min>-5</Min>\n<Max>5</Max>\n<Inc>-1</Inc>\n"},
      {"the transfer length is 8 bytes wide",
       [](ParameterTree& t, ParameterNode* c) {
         // The arguments are like any other integer's; only the symbol FG_TRANSFER_LEN gives the
         // register Length 8.
         return t.addIntegerParameter(c, "", "FG_TRANSFER_LEN", 0, 100, 0, 1, 1, 1, "", 5, 0);
       },
       "<Address>5</Address>\n<Length>8</Length>\n<AccessMode>RO</AccessMode>\n",
       "<pValue>FG_TRANSFER_LEN_Reg</pValue>\n<Min>0</Min>\n<Max>100</Max>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParameterTree tree;
    ParameterNode* category = tree.addCategory(0, nullptr, "C");
    ParameterNode* node = c.add(tree, category);
    // The symbol is copied so the expected text can name both the register and the feature after
    // it.
    const std::string name = node->name;
    // Every integer here, added as signed or unsigned, gets Sign Signed in its register.
    EXPECT_EQ(nodeText(tree, node, category), "<IntReg Name=\"" + name + "_Reg\">\n" + c.registerLines +
                                                  "<pPort>DevicePort</pPort>\n"
                                                  "<Sign>Signed</Sign>\n"
                                                  "<Endianess>LittleEndian</Endianess>\n"
                                                  "</IntReg>\n"
                                                  "<Integer Name='" +
                                                  name + "'>\n" + c.featureLines + "</Integer>\n\r");
  }
}

// Trigger holds only an empty category, and Miscellaneous holds only a parameter whose flag before
// the empty text is 0. Nothing from them reaches the document, so Root lists no features and no
// elements are written.
TEST(ParameterInfoXmlDocument, CategoriesWithoutPublishedParametersLeaveAnEmptyRoot) {
  ParameterTree tree;
  ParameterNode* trigger = tree.addCategory(0, nullptr, "Trigger");
  tree.addCategory(0, trigger, "Trigger Input");
  ParameterNode* misc = tree.addCategory(0, nullptr, "Miscellaneous");
  tree.addIntegerParameter(misc, "Hidden", "FG_HIDDEN", 0, 1, 1, 7, 1, 0, "", 1, 0);
  ParameterInfoBuilderXML builder(tree, "Ostrel", 0);
  EXPECT_EQ(builder.buildXml(), ostrelHeader +
                                    "<Category Name='Root' NameSpace='Standard' >\n"
                                    "</Category>\n" +
                                    trailer);
}

// None of these parameters yields an element or a feature, so neither category appears. One sits
// under Direct Register Access with a null text, one has the flag before its text at 0, and the
// rest come from the other adders called here.
TEST(ParameterInfoXmlDocument, SkippedParametersAreNeitherElementsNorFeatures) {
  ParameterTree tree;
  ParameterNode* dra = tree.addCategory(0, nullptr, "Direct Register Access");
  tree.addIntegerParameter(dra, "reg (32)", "DRA_reg", 0, 0xFFFFFFFFu, 1, 7, 1, 1, nullptr, 1000004, 0);
  ParameterNode* misc = tree.addCategory(0, nullptr, "Miscellaneous");
  tree.addIntegerParameter(misc, "Not exported", "FG_NOT_EXPORTED", 0, 1, 1, 7, 1, 0, "", 1, 0);
  tree.addIntArrayParameter(misc, "Type 7", "T7", 4, 0, 255, 1, 7, 1, 1, "", 7, 0);
  tree.addType8Parameter(misc, "Type 8", "T8", 4, 0.0, 1.0, 0.1, 7, 1, 1, "", 8, 0);
  tree.addInt64Parameter(misc, "Type 9", "T9", 0, 1, 1, 7, 1, 1, "", 9, 0);
  tree.addType12Parameter(misc, "Type 12", "T12", 0, 1, 1, 7, 1, 1, "", 12, 0);
  tree.addType13Parameter(misc, "Type 13", "T13", 4, 0, 255, 1, 7, 1, 1, "", 13, 0);
  ParameterInfoBuilderXML builder(tree, "Ostrel", 0);
  EXPECT_EQ(builder.buildXml(), ostrelHeader +
                                    "<Category Name='Root' NameSpace='Standard' >\n"
                                    "</Category>\n" +
                                    trailer);
}

// Root-level categories are walked newest first; their children in creation
// order. Same display names merge; a category holding only categories and
// one below "Direct Kel Access" both flatten to Root's level.
TEST(ParameterInfoXmlDocument, CategoriesAreFlatMergedAndInWrittenOrder) {
  ParameterTree tree;
  ParameterNode* acquisition = tree.addCategory(0, nullptr, "Acquisition");
  ParameterNode* statsA = tree.addCategory(0, acquisition, "Statistics");
  tree.addIntegerParameter(statsA, "", "FG_A", 0, 1, 0, 1, 1, 1, "", 1, 0);
  ParameterNode* trigger = tree.addCategory(0, nullptr, "Trigger");
  ParameterNode* input = tree.addCategory(0, trigger, "Trigger Input");
  ParameterNode* generator = tree.addCategory(0, input, "Pulse Form Generator 0");
  tree.addIntegerParameter(generator, "", "FG_B", 0, 1, 0, 1, 1, 1, "", 2, 0);
  ParameterNode* statsB = tree.addCategory(0, trigger, "Statistics");
  tree.addIntegerParameter(statsB, "", "FG_C", 0, 1, 0, 1, 1, 1, "", 3, 0);
  ParameterNode* kel = tree.addCategory(0, nullptr, "Direct Kel Access");
  ParameterNode* sdkCategory = tree.addCategory(0, kel, "Sensor");
  tree.addIntegerParameter(sdkCategory, "", "DKELA_Gain", 0, 1, 0, 1, 1, 1, "", 2000005, 0);
  tree.addIntegerParameter(kel, "", "DKELA_Top", 0, 1, 0, 1, 1, 1, "", 2000006, 0);

  ParameterInfoBuilderXML builder(tree, "Ostrel", 0);
  // The walk goes Direct Kel Access, then Trigger, then Acquisition. Sensor sits below Direct Kel
  // Access and so is lifted to Root ahead of its parent. Trigger and Trigger Input hold only
  // categories and vanish, which lifts Pulse Form Generator 0. The later Statistics merges into
  // the one met first, so FG_C precedes FG_A.
  const std::string document = builder.buildXml();
  const auto at = [&](const char* text) { return document.find(text); };
  // Elements follow the same walk, so each symbol's element is found before the next one's.
  EXPECT_LT(at("'DKELA_Gain'"), at("'DKELA_Top'"));
  EXPECT_LT(at("'DKELA_Top'"), at("'FG_B'"));
  EXPECT_LT(at("'FG_B'"), at("'FG_C'"));
  EXPECT_LT(at("'FG_C'"), at("'FG_A'"));
  // Category names here are the display names passed through sanitizeNodeName, with the spaces
  // dropped.
  const std::string categories =
      "<Category Name='Root' NameSpace='Standard' >\n"
      "<pFeature>Sensor</pFeature>\n"
      "<pFeature>DirectKelAccess</pFeature>\n"
      "<pFeature>PulseFormGenerator0</pFeature>\n"
      "<pFeature>Statistics</pFeature>\n"
      "</Category>\n"
      "<Category Name='Sensor'  >\n"
      "<pFeature>DKELA_Gain</pFeature>\n"
      "</Category>\n"
      "<Category Name='DirectKelAccess'  >\n"
      "<pFeature>DKELA_Top</pFeature>\n"
      "</Category>\n"
      "<Category Name='PulseFormGenerator0'  >\n"
      "<pFeature>FG_B</pFeature>\n"
      "</Category>\n"
      "<Category Name='Statistics'  >\n"
      "<pFeature>FG_C</pFeature>\n"
      "<pFeature>FG_A</pFeature>\n"
      "</Category>\n";
  // Everything from the first Category tag to the end must match, so no other category or feature
  // may appear.
  EXPECT_EQ(document.substr(document.find("<Category")), categories + trailer);
}

// Display texts go through escapeXml and category references through sanitizeNodeName. The model
// name's quote becomes &quot;, and the & in the symbol becomes &amp; in both Name attributes. The
// description's brackets become entities and its code-page byte becomes two UTF-8 bytes. The
// category reference drops the &, the spaces, the brackets and the non-ASCII byte.
TEST(ParameterInfoXmlDocument, NamesAndDescriptionsAreEscapedFeaturesSanitized) {
  ParameterTree tree;
  ParameterNode* category = tree.addCategory(0, nullptr, "Timing (\xB5s)");
  tree.addIntegerParameter(category, "Delay <\xB5s>", "FG_A&B", 0, 1, 0, 1, 1, 1, "", 4, 0);
  ParameterInfoBuilderXML builder(tree, "Ost\"rel", 0);
  const std::string document = builder.buildXml();
  EXPECT_NE(document.find("ModelName=\"Ost&quot;rel\"\n"), std::string::npos);
  EXPECT_NE(document.find("<IntReg Name=\"FG_A&amp;B_Reg\">\n"), std::string::npos);
  EXPECT_NE(document.find("<Integer Name='FG_A&amp;B'>\n"), std::string::npos);
  EXPECT_NE(document.find("<Description>Delay &lt;\xC2\xB5s&gt;</Description>\n"), std::string::npos);
  EXPECT_NE(document.find("<Category Name='Timings'  >\n<pFeature>FG_AB</pFeature>\n"), std::string::npos);
}

// Each byte is read as code page 1252 and written as UTF-8, and the five XML special characters
// become entities. Undefined code-page bytes and control bytes such as 0x01 and 0x1F become the
// replacement character's three bytes, tab is kept, and the empty string stays empty.
TEST(ParameterInfoXmlDocument, EscapeXmlTranscodesCodePage1252) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"a\"b&c'd<e>f", "a&quot;b&amp;c&apos;d&lt;e&gt;f"},
      {"\xB5s", "\xC2\xB5s"},            // micro sign
      {"\xE4\xFF", "\xC3\xA4\xC3\xBF"},  // a umlaut, y diaeresis
      {"\x80", "\xE2\x82\xAC"},          // euro sign
      {"\x96\x9F", "\xE2\x80\x93\xC5\xB8"},
      {"\x81\x8D\x8F\x90\x9D", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // undefined
      {std::string("a\x01\tb\x1F", 5), "a\xEF\xBF\xBD\tb\xEF\xBF\xBD"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParameterInfoBuilderXML::escapeXml(c.in), c.out) << c.in;
  }
}

// A name keeps only letters, digits and underscores, starting from its first letter. "_9x_1" loses
// the leading underscore and digit, " 1a" keeps only "a", the non-ASCII byte is dropped, and "&"
// leaves nothing.
TEST(ParameterInfoXmlDocument, SanitizeNodeNameKeepsIdentifierCharacters) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Trigger Input", "TriggerInput"},
      {"Pulse Form Generator 0", "PulseFormGenerator0"},
      {"Direct Kel Access", "DirectKelAccess"},
      {"FG_WIDTH", "FG_WIDTH"},
      {"_9x_1", "x_1"},
      {" 1a", "a"},
      {"Timing (\xB5s)", "Timings"},
      {"&", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParameterInfoBuilderXML::sanitizeNodeName(c.in), c.out) << c.in;
  }
}

TEST(ParameterInfoXmlDocument, SelectorWritersAndTheUnusedFrameWriters) {
  ParameterTree tree;
  ParameterNode* category = tree.addCategory(0, nullptr, "ROI");
  ParameterNode* width = addWidth(tree, category);
  ParameterNode* rate = tree.addDoubleParameter(category, "", "R", 0.5, 2.0, 0.0, 7, 1, 1, "", 6, 0);

  ParameterInfoBuilderXML builder(tree, "Ostrel", 0);
  // The selector is an Integer named after the symbol plus "_Selector". Its Value is the minimum,
  // and it points at the register through pSelect. After it come the width's usual elements,
  // without the last two characters that writeNode ends them with.
  builder.writeIntegerSelectorNode(width);
  EXPECT_EQ(builder.text(),
            "<Integer Name='FG_WIDTH_Selector'>\n"
            "<Value>8</Value>\n"
            "<Min>8</Min>\n"
            "<Max>8192</Max>\n"
            "<Inc>4</Inc>\n"
            "<pSelect>FG_WIDTH_Reg</pSelect>\n"
            "</Integer>\n" +
                widthElements.substr(0, widthElements.size() - 2));

  ParameterInfoBuilderXML floats(tree, "Ostrel", 0);
  // For a double, the selector carries Value, Min and Max 0 and Inc 1 whatever the 0.5 to 2.0
  // range. Only the text before the float's register is compared.
  floats.writeFloatSelectorNode(rate);
  EXPECT_EQ(floats.text().substr(0, floats.text().find("<FloatReg")),
            "<Integer Name='R_Selector'>\n"
            "<Value>0</Value>\n"
            "<Min>0</Min>\n"
            "<Max>0</Max>\n"
            "<Inc>1</Inc>\n"
            "<pSelect>R_Reg</pSelect>\n"
            "</Integer>\n");

  ParameterInfoBuilderXML frame(tree, "Ostrel", 0);
  // writeProlog gives only the XML declaration and a blank line, not the RegisterDescription
  // header. A feature added under an empty category name lands in Root itself, after the ROI
  // category that the first call created.
  frame.writeProlog();
  frame.addFeatureToCategory("ROI", "FG_WIDTH");
  frame.addFeatureToCategory("", "FG_TOP");
  frame.writeCategories();
  frame.writeTrailer();
  EXPECT_EQ(frame.text(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "\n"
            "<Category Name='Root' NameSpace='Standard' >\n"
            "<pFeature>ROI</pFeature>\n"
            "<pFeature>FG_TOP</pFeature>\n"
            "</Category>\n"
            "<Category Name='ROI'  >\n"
            "<pFeature>FG_WIDTH</pFeature>\n"
            "</Category>\n" +
                trailer);
}

TEST(XmlCategoryTest, KeepsOrderDuplicatesAndAnswersOutOfRange) {
  XmlCategory root("Root");
  XmlCategory& a = root.addSubCategory(std::string("A"));
  root.addSubCategory(std::make_unique<XmlCategory>("B"));
  // A second "A" is added as a separate child instead of returning the first one.
  XmlCategory& secondA = root.addSubCategory(std::string("A"));
  a.addFeature("F");
  a.addFeature("F");

  // The lookup returns the first child of that name and is case-sensitive.
  EXPECT_EQ(root.findSubCategory("A"), &a);
  EXPECT_NE(&secondA, &a);
  EXPECT_EQ(root.findSubCategory("a"), nullptr);
  EXPECT_TRUE(root.hasSubCategory("B"));
  EXPECT_FALSE(root.hasSubCategory("C"));
  ASSERT_NE(root.getChild(1), nullptr);
  EXPECT_EQ(root.getChild(1)->getName(), "B");
  // Index 3 is past the three children and gives nullptr; a feature index past the end likewise
  // gives an empty string, while a duplicate feature is counted twice.
  EXPECT_EQ(root.getChild(3), nullptr);
  EXPECT_EQ(a.featureCount(), 2u);
  EXPECT_EQ(a.getFeature(1), "F");
  EXPECT_EQ(a.getFeature(2), "");
  EXPECT_TRUE(a.hasFeature("F"));
  EXPECT_FALSE(a.hasFeature("G"));
}

}  // namespace
