// Rostev's median: one box a port.

#include "tests/suites/LutProfile.h"

namespace velm::test {

// Switching the box on port 3 writes 0 to its MedianOff register and switching it off writes 1.
// The failing case expects the logged write on port 1 to end in -4711.
const MedianProfile& rostevMedian() {
  static const MedianProfile median{
      .port = 3,
      .onWrites = {"set Device1_Process3_MedianOff_Value := 0 (DMA 3)"},
      .offWrites = {"set Device1_Process3_MedianOff_Value := 1 (DMA 3)"},
      .failingPort = 1,
      .failing = "Device1_Process1_MedianOff_Value",
      .failedWrites = {"set Device1_Process1_MedianOff_Value := 0 (DMA 1) -> -4711"},
  };
  return median;
}

}  // namespace velm::test
