// The camera simulator of an Ostrel port: eight write-only registers per
// port, written directly through velm_hw; the active and passive counts are
// read back from the registers' shadows.

#include <cmath>
#include <cstdint>

#include "applets/common/EnumTables.h"
#include "applets/common/PortSetter.h"
#include "applets/ostrel/OstrelEnums.h"
#include "applets/ostrel/OstrelHardware.h"
#include "applets/ostrel/OstrelLimits.h"
#include "applets/ostrel/OstrelParameters.h"
#include "framework/ErrorStatus.h"
#include "velm/errors.h"

namespace velm::ostrel {

namespace {

using kit::firstRefusal;
using namespace limits;

constexpr std::uint32_t heightMaximumLines = 65535;
constexpr std::uint32_t widthMaximumPixels = 65535;
constexpr std::uint32_t rollMaximum = 255;

// Bytes of n pixels for a camera format: (n x numerator x 2) / denominator,
// so 1, 1.5 or 2 bytes per pixel.
struct PixelSize {
  std::uint32_t cameraFormat;
  std::uint32_t numerator;
  std::uint32_t denominator;
};

constexpr PixelSize pixelSizes[] = {
    {.cameraFormat = 0, .numerator = 1, .denominator = 2},  // MONO8
    {.cameraFormat = 1, .numerator = 1, .denominator = 2},  // MONO8_SIGNED
    {.cameraFormat = 2, .numerator = 1, .denominator = 1},  // MONO10
    {.cameraFormat = 3, .numerator = 3, .denominator = 4},  // MONO10_PACKED
    {.cameraFormat = 4, .numerator = 1, .denominator = 1},  // MONO12
    {.cameraFormat = 5, .numerator = 3, .denominator = 4},  // MONO12_PACKED
    {.cameraFormat = 7, .numerator = 1, .denominator = 1},  // MONO14, unpacked like MONO12 and MONO16
    {.cameraFormat = 6, .numerator = 1, .denominator = 1},  // MONO16
};

constexpr bool everyCameraFormatHasAPixelSize() {
  for (const EnumEntry& entry : cameraFormatEntries) {
    bool found = false;
    for (const PixelSize& size : pixelSizes) {
      found = found || size.cameraFormat == static_cast<std::uint32_t>(entry.value);
    }
    if (!found) {
      return false;
    }
  }
  return true;
}
static_assert(everyCameraFormatHasAPixelSize());

// A format without a pixel size can only come from a configuration file;
// refusing it keeps the division away from a zero denominator.
const PixelSize& pixelSizeOf(std::uint32_t cameraFormat) {
  for (const PixelSize& size : pixelSizes) {
    if (size.cameraFormat == cameraFormat) {
      return size;
    }
  }
  throwError(FGE_VALUE_NOT_SUPPORTED);
}

std::uint64_t bytesOf(std::uint64_t pixels, const PixelSize& size) {
  return pixels * size.numerator * 2 / size.denominator;
}

// The split of the accuracy's clock counts into active and passive counts;
// both must be 1 to 65535 for the registers, which hold each count minus one.
struct ClockSplit {
  std::uint64_t active;
  std::uint64_t passive;
};

ClockSplit splitClockCounts(std::uint32_t accuracy, double frequency) {
  const double active = activeClockCount(accuracy, frequency);
  if (!(active >= 1.0 && active <= static_cast<double>(simulatorCountMaximum))) {
    throwError(FGE_VALUE_NOT_SUPPORTED);
  }
  const std::int64_t passive = static_cast<std::int64_t>(accuracy) - static_cast<std::int64_t>(active);
  if (passive < 1 || passive > static_cast<std::int64_t>(simulatorCountMaximum)) {
    throwError(FGE_VALUE_NOT_SUPPORTED);
  }
  return {.active = static_cast<std::uint64_t>(active), .passive = static_cast<std::uint64_t>(passive)};
}

bool inTable(kit::EnumTable table, std::uint32_t value) {
  return kit::enumTableHasValue(table, static_cast<std::int32_t>(value));
}

}  // namespace

void HardwareLayer::writeGeneratorWidths(std::int32_t port) {
  const Cache& c = cache(port);
  const PixelSize& size = pixelSizeOf(c.gbeCamType);
  const std::uint64_t lineWidth = std::uint64_t{c.generatorWidth} + c.generatorLineGap;
  design.writeRegister(kit::RegisterFamily::CamGenWidth, port, bytesOf(c.generatorWidth, size));
  design.writeRegister(kit::RegisterFamily::CamGenLineWidth, port, bytesOf(lineWidth, size));
}

void HardwareLayer::writeGeneratorCounts(std::int32_t port) {
  const Cache& c = cache(port);
  const ClockSplit split = splitClockCounts(c.generatorAccuracy, c.generatorFrequency);
  design.writeRegister(kit::RegisterFamily::CamGenActive, port, split.active - 1);
  design.writeRegister(kit::RegisterFamily::CamGenPassive, port, split.passive - 1);
}

void HardwareLayer::setGeneratorEnable(std::int32_t port, std::uint32_t value, bool throwOnError) {
  const std::int32_t refusal = firstRefusal({{inTable(imageSourceEntries, value)}});
  setField(port, fgId("FG_GEN_ENABLE"), &Cache::generatorEnable, value, refusal, throwOnError,
           [&] { design.writeRegister(kit::RegisterFamily::CamGenEnable, port, value); });
}

void HardwareLayer::setGeneratorStart(std::int32_t port, std::uint32_t value, bool throwOnError) {
  const std::int32_t refusal = firstRefusal({{inTable(onOffEntries, value)}});
  setField(port, fgId("FG_GEN_START"), &Cache::generatorStart, value, refusal, throwOnError,
           [&] { design.writeRegister(kit::RegisterFamily::CamGenStart, port, value); });
}

// The register holds the line count minus one in 32 bits: 0 lines write
// 0xFFFFFFFF.
void HardwareLayer::setGeneratorHeight(std::int32_t port, std::uint32_t value, bool throwOnError) {
  const std::int32_t refusal = firstRefusal({{value <= heightMaximumLines}});
  setField(port, fgId("FG_GEN_HEIGHT"), &Cache::generatorHeight, value, refusal, throwOnError,
           [&] { design.writeRegister(kit::RegisterFamily::CamGenHeight, port, static_cast<std::uint32_t>(value - 1u)); });
}

void HardwareLayer::setGeneratorRoll(std::int32_t port, std::uint32_t value, bool throwOnError) {
  const std::int32_t refusal = firstRefusal({{value <= rollMaximum}});
  setField(port, fgId("FG_GEN_ROLL"), &Cache::generatorRoll, value, refusal, throwOnError,
           [&] { design.writeRegister(kit::RegisterFamily::CamGenRoll, port, value); });
}

void HardwareLayer::setGeneratorWidth(std::int32_t port, std::uint32_t value, bool throwOnError) {
  const std::int32_t refusal = firstRefusal({{value <= widthMaximumPixels}});
  setField(port, fgId("FG_GEN_WIDTH"), &Cache::generatorWidth, value, refusal, throwOnError,
           [&] { writeGeneratorWidths(port); });
}

void HardwareLayer::setGeneratorLineGap(std::int32_t port, std::uint32_t value, bool throwOnError) {
  const std::int32_t refusal = firstRefusal({{value <= widthMaximumPixels}});
  setField(port, fgId("FG_GEN_LINE_GAP"), &Cache::generatorLineGap, value, refusal, throwOnError,
           [&] { writeGeneratorWidths(port); });
}

void HardwareLayer::setGeneratorFrequency(std::int32_t port, double value, bool throwOnError) {
  const Cache& c = cache(port);
  const std::int32_t refusal = firstRefusal({
      {std::isfinite(value)},
      {value >= generatorFrequencyMinimum(c)},
      {value <= simulatorTopFrequency},
  });
  setField(port, fgId("FG_GEN_FREQ"), &Cache::generatorFrequency, value, refusal, throwOnError,
           [&] { writeGeneratorCounts(port); });
}

// The cached frequency bounds the accuracy from below; a frequency that
// admits none (a configuration file may leave 0 or NaN) refuses every value.
void HardwareLayer::setGeneratorAccuracy(std::int32_t port, std::uint32_t value, bool throwOnError) {
  const Cache& c = cache(port);
  const std::optional<std::uint32_t> minimum = generatorAccuracyMinimum(c);
  const std::int32_t refusal = firstRefusal({
      {minimum.has_value() && value >= *minimum},
      {value <= simulatorCountMaximum},
  });
  setField(port, fgId("FG_GEN_ACCURACY"), &Cache::generatorAccuracy, value, refusal, throwOnError,
           [&] { writeGeneratorCounts(port); });
}

void HardwareLayer::getGeneratorActive(std::int32_t port, std::uint32_t* out) {
  if (out == nullptr) {
    throwError(FGE_BAD_ARGUMENT);
  }
  *out = static_cast<std::uint32_t>(design.shadow(kit::RegisterFamily::CamGenActive, port) + 1);
}

void HardwareLayer::getGeneratorPassive(std::int32_t port, std::uint32_t* out) {
  if (out == nullptr) {
    throwError(FGE_BAD_ARGUMENT);
  }
  *out = static_cast<std::uint32_t>(design.shadow(kit::RegisterFamily::CamGenPassive, port) + 1);
}

// In pixels, whatever the camera format.
void HardwareLayer::getGeneratorLineWidth(std::int32_t port, std::uint32_t* out) {
  if (out == nullptr) {
    throwError(FGE_BAD_ARGUMENT);
  }
  const Cache& c = cache(port);
  *out = c.generatorWidth + c.generatorLineGap;
}

}  // namespace velm::ostrel
