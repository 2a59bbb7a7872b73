#pragma once

// What the line-scan layer does beyond the kit's set path and image-path
// families, named by its parameter rows. The hardware splits each port's
// endless line stream into images of y offset plus height lines, so a set of
// either writes that sum after its own buffer value; each port has two
// output and two input lines of its own.

#include <cstdint>

#include "applets/family/linescan/LineScanPortCache.h"

namespace velm::linescan {

// After the buffer's height or y offset: the split's image height. The
// region's bounds keep the sum within 65535.
void writeSplitImageHeight(Layer& layer, std::int32_t port, std::uint32_t value, std::uint32_t old,
                           kit::WriteSequence& writes);

// Output line 0 takes bit 0 of the value (the row's own write), then line 1
// takes bit 1.
constexpr std::uint32_t outputLine0(std::uint32_t value) { return value & 1u; }
void writeOutputLine1(Layer& layer, std::int32_t port, std::uint32_t value, std::uint32_t old,
                      kit::WriteSequence& writes);

// Input line 1 times 2, or input line 0, as the lines read (not masked);
// written only after both reads succeeded.
void getDigitalInput(Layer& layer, std::int32_t port, std::uint32_t* out);

}  // namespace velm::linescan
