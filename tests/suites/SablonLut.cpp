// Sablon's lookup tables: a red, a green and a blue 8-bit table a camera,
// whose entry parameters take single entries only, saved as a colour file.

#include "tests/suites/LutProfile.h"

namespace velm::test {

const LutProfile& sablonLut() {
  static const LutProfile lut{
      .channels = {{"FG_LUT_VALUE_RED", 300009, "LookupTable_R_LUTcontent", "red"},
                   {"FG_LUT_VALUE_GREEN", 300010, "LookupTable_G_LUTcontent", "green"},
                   {"FG_LUT_VALUE_BLUE", 300011, "LookupTable_B_LUTcontent", "blue"}},
      .entryCount = 256,
      .topValue = 255,
      .inBits = 8,
      .outBits = 8,
      .implementationType = 0,
      .rangeForm = false,
      .gainMaximum = 256.0,
      .gainTwo = {{0, 0}, {1, 2}, {64, 128}, {127, 254}, {128, 255}, {255, 255}},
      .invertedIdentity = {{0, 255}, {1, 254}, {254, 1}, {255, 0}},
      .savedHead =
          "# Lut data file v1.1\n\n[red]\n\nid=0;\nnrOfElements=256;\nformat=0;\nnumber=0;\n"
          "0,0;\n1,2;\n2,4;\n",
      .savedTail = "254,255;\n255,255;\n",
      .savedAlso = {"255,255;\n\n\n[green]\n\nid=1;\nnrOfElements=256;\nformat=0;\nnumber=0;\n0,0;\n1,2;\n",
                    "255,255;\n\n\n[blue]\n\nid=2;\nnrOfElements=256;\nformat=0;\nnumber=0;\n0,0;\n1,2;\n"},
  };
  return lut;
}

}  // namespace velm::test
