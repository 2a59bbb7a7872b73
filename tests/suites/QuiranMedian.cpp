// Quiran's median: a red, a green and a blue box a port, switched in that order.

#include "tests/suites/LutProfile.h"

namespace velm::test {

const MedianProfile& quiranMedian() {
  static const MedianProfile median{
      .port = 2,
      .onWrites = {"set Device1_Process2_MedianBoxR_MedianOff_Value := 0 (DMA 2)",
                   "set Device1_Process2_MedianBoxG_MedianOff_Value := 0 (DMA 2)",
                   "set Device1_Process2_MedianBoxB_MedianOff_Value := 0 (DMA 2)"},
      .offWrites = {"set Device1_Process2_MedianBoxR_MedianOff_Value := 1 (DMA 2)",
                    "set Device1_Process2_MedianBoxG_MedianOff_Value := 1 (DMA 2)",
                    "set Device1_Process2_MedianBoxB_MedianOff_Value := 1 (DMA 2)"},
      // A refused green box puts the red one back and leaves the blue one alone.
      .failingPort = 1,
      .failing = "Device1_Process1_MedianBoxG_MedianOff_Value",
      .failedWrites = {"set Device1_Process1_MedianBoxR_MedianOff_Value := 0 (DMA 1)",
                       "set Device1_Process1_MedianBoxG_MedianOff_Value := 0 (DMA 1) -> -4711",
                       "set Device1_Process1_MedianBoxR_MedianOff_Value := 1 (DMA 1)"},
  };
  return median;
}

}  // namespace velm::test
