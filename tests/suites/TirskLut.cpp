// Tirsk's lookup table: one 12-bit gray table of 4096 entries a camera, whose
// entry parameter takes single entries only, and a gain up to 4096.

#include "tests/suites/LutProfile.h"

namespace velm::test {

const LutProfile& tirskLut() {
  static const LutProfile lut{
      .channels = {{"FG_LUT_VALUE", 300001, "LookupTable_LookupTable_LUTcontent", "gray"}},
      .entryCount = 4096,
      .topValue = 4095,
      .inBits = 12,
      .outBits = 12,
      .implementationType = 0,
      .rangeForm = false,
      .gainMaximum = 4096.0,
      .gainTwo = {{0, 0}, {1, 2}, {64, 128}, {2047, 4094}, {2048, 4095}, {4095, 4095}},
      .invertedIdentity = {{0, 4095}, {1, 4094}, {4094, 1}, {4095, 0}},
      .savedHead =
          "# Lut data file v1.1\n\n\n\n[gray]\n\nid=3;\nnrOfElements=4096;\nformat=0;\nnumber=0;\n"
          "0,0;\n1,2;\n2,4;\n",
      .savedTail = "4094,4095;\n4095,4095;\n",
  };
  return lut;
}

}  // namespace velm::test
