// Ostrel's lookup table and median: one 8-bit gray table a port, whose entry
// parameter also takes ranges, and one median off switch a port.

#include "tests/suites/LutProfile.h"

namespace velm::test {

const LutProfile& ostrelLut() {
  static const LutProfile lut{
      .channels = {{"FG_LUT_VALUE", 300001, "LookupTable_LookupTable_LUTcontent", "gray"}},
      .entryCount = 256,
      .topValue = 255,
      .inBits = 8,
      .outBits = 8,
      .implementationType = 0,
      .rangeForm = true,
      .gainMaximum = 256.0,
      .gainTwo = {{0, 0}, {1, 2}, {64, 128}, {127, 254}, {128, 255}, {255, 255}},
      .invertedIdentity = {{0, 255}, {1, 254}, {254, 1}, {255, 0}},
      .savedHead =
          "# Lut data file v1.1\n\n\n\n[gray]\n\nid=3;\nnrOfElements=256;\nformat=0;\nnumber=0;\n"
          "0,0;\n1,2;\n2,4;\n",
      .savedTail = "254,255;\n255,255;\n",
  };
  return lut;
}

const MedianProfile& ostrelMedian() {
  static const MedianProfile median{
      .port = 2,
      .onWrites = {"set Device1_Process2_MedianOff_Value := 0 (DMA 2)"},
      .offWrites = {"set Device1_Process2_MedianOff_Value := 1 (DMA 2)"},
      .failingPort = 1,
      .failing = "Device1_Process1_MedianOff_Value",
      .failedWrites = {"set Device1_Process1_MedianOff_Value := 0 (DMA 1) -> -4711"},
  };
  return median;
}

}  // namespace velm::test
