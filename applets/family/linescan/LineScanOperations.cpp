#include "applets/family/linescan/LineScanOperations.h"

#include "applets/common/HardwareFamilies.h"
#include "framework/ErrorStatus.h"

namespace velm::linescan {

using kit::Family;

void writeSplitImageHeight(Layer& layer, std::int32_t port, std::uint32_t, std::uint32_t, kit::WriteSequence&) {
  const PortParameterCache& cache = layer.cache(port);
  // The cache already holds the value just set, so this sum includes it. For example, y offset 16
  // and height 1024 write 1040.
  const std::uint32_t imageHeight = cache.yOffset + cache.height;
  layer.hardware().write(Family::SplitImageHeight, port, imageHeight);
}

void writeOutputLine1(Layer& layer, std::int32_t port, std::uint32_t value, std::uint32_t, kit::WriteSequence&) {
  const std::uint32_t line1 = (value >> 1) & 1u;
  layer.hardware().write(Family::StatusOut1, port, line1);
}

void getDigitalInput(Layer& layer, std::int32_t port, std::uint32_t* out) {
  refuseNull(out);
  std::uint32_t line0 = 0;
  std::uint32_t line1 = 0;
  layer.hardware().read(Family::StatusIn0, port, line0);
  layer.hardware().read(Family::StatusIn1, port, line1);
  *out = (line1 * 2) | line0;
}

}  // namespace velm::linescan
