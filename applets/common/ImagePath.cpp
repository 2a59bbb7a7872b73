/*
 * Turns camera-simulator settings into register values and reads a port's buffer and DMA status.
 * Pixel counts become byte counts, and an accuracy with a frequency becomes active and passive
 * clock counts. The limit functions give the frequency and accuracy ranges those counts allow.
 * Writes go through a per-port WriteSequence and reads through DesignAccess families or the link's
 * SDK parameters. Each refusal is raised through throwError or throwIfRefused.
 */
#include "applets/common/ImagePath.h"

#include <algorithm>
#include <cstring>

#include "framework/ConfigFileParser.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::kit {

namespace {

// velmsdk5's own parameters of these ids.
constexpr std::int32_t sdkCameraStatus = fgId("FG_CAMSTATUS_EXTENDED");
constexpr std::int32_t sdkDmaStatus = fgId("FG_DMASTATUS");

// Bits of the extended camera status that the applet composes itself.
constexpr std::uint32_t overflowBit = 5;
constexpr std::uint32_t fillClassShift = 6;
// Bits 5 to 7 hold the overflow bit and the two fill-class bits at 6 and 7. The SDK's values there
// are cleared before the applet's own are set.
constexpr std::uint32_t ownStatusBits = 0xE0u;
// What a port in overflow reports as its fill level.
constexpr std::uint32_t fullLevel = 100;

// The buffer status of a fill level: four classes of 25.
constexpr std::uint32_t fillLevelClass(std::uint32_t fillLevel) {
  // Example: 24 gives class 0, 25 gives 1, 74 gives 2, and 75 up to fullLevel gives 3.
  if (fillLevel < 25) {
    return 0;
  }
  if (fillLevel < 50) {
    return 1;
  }
  if (fillLevel < 75) {
    return 2;
  }
  return 3;
}

// The first entry with the camera format wins; with no match it throws FGE_VALUE_NOT_SUPPORTED.
// The reference points into sizes.
const PixelSize& pixelSizeOf(std::span<const PixelSize> sizes, std::uint32_t cameraFormat) {
  for (const PixelSize& size : sizes) {
    if (size.cameraFormat == cameraFormat) {
      return size;
    }
  }
  throwError(FGE_VALUE_NOT_SUPPORTED);
}

std::uint64_t bytesOf(std::uint64_t pixels, const PixelSize& size) {
  // The multiply comes first so the fraction is kept. With numerator 3 and denominator 4, 1000
  // pixels give 1000*3*2/4 = 1500 bytes, and any remainder is truncated.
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
  // Example: accuracy 100 at half of simulatorTopFrequency gives active 50 and passive 50, written
  // as 49 and 49.
  const std::int64_t passive = static_cast<std::int64_t>(accuracy) - static_cast<std::int64_t>(active);
  if (passive < 1 || passive > static_cast<std::int64_t>(simulatorCountMaximum)) {
    throwError(FGE_VALUE_NOT_SUPPORTED);
  }
  return {.active = static_cast<std::uint64_t>(active), .passive = static_cast<std::uint64_t>(passive)};
}

// The composed fill level of a port whose overflow decides first.
std::uint32_t composedFillLevel(DesignAccess& design, std::int32_t port, FillLevelSource source) {
  std::uint32_t overflow = 0;
  design.read(Family::BufferOverflow, port, overflow);
  // An overflow reports fullLevel without reading either measured level.
  if (overflow == 1) {
    return fullLevel;
  }
  std::uint32_t level = 0;
  design.read(Family::BufferFillLevel, port, level);
  // Any other source reads the first buffer only.
  if (source == FillLevelSource::overflowOrLargerBuffer) {
    std::uint32_t second = 0;
    design.read(Family::SecondBufferFillLevel, port, second);
    level = std::max(level, second);
  }
  return level;
}

}  // namespace

double activeClockCount(std::uint32_t accuracy, double frequency) {
  // Rounds half up for non-negative products: 49.5 gives 50 and 49.49 gives 49.
  return std::trunc(static_cast<double>(accuracy) * frequency / simulatorTopFrequency + 0.5);
}

double simulatorFrequencyMinimum(std::uint32_t accuracy) {
  // Returns the largest double, so no finite frequency reaches the minimum.
  if (accuracy == 0) {
    return std::numeric_limits<double>::max();
  }
  return std::ceil(simulatorHalfTopFrequency / static_cast<double>(accuracy));
}

// The largest double f with activeClockCount(accuracy, f) <= min(accuracy -
// 1, 65535). The count never falls as f grows, so the exact quotient, stepped
// to the neighbouring doubles, finds it.
double simulatorFrequencyMaximum(std::uint32_t accuracy) {
  const std::int64_t highestActive =
      std::min<std::int64_t>(std::int64_t{accuracy} - 1, std::int64_t{simulatorCountMaximum});
  // An accuracy of 0 or 1 leaves no active count that keeps a passive count of at least 1.
  // lowest() places the maximum below any minimum.
  if (highestActive < 1) {
    return std::numeric_limits<double>::lowest();
  }
  const double limit = static_cast<double>(highestActive);
  const auto fits = [&](double frequency) { return activeClockCount(accuracy, frequency) <= limit; };
  constexpr double up = std::numeric_limits<double>::infinity();
  // This is the point where the rounded count would step from limit to limit + 1. Floating error
  // may put it on either side, so the loops walk down until it fits, then up to the last double
  // that still fits.
  double frequency = simulatorTopFrequency * (limit + 0.5) / static_cast<double>(accuracy);
  while (!fits(frequency)) {
    frequency = std::nextafter(frequency, -up);
  }
  while (fits(std::nextafter(frequency, up))) {
    frequency = std::nextafter(frequency, up);
  }
  return frequency;
}

double simulatorFrequencyOfFileText(std::uint32_t accuracy, double frequency) {
  const double maximum = simulatorFrequencyMaximum(accuracy);
  // A frequency just above the maximum that formats to the same text is taken as the maximum. A
  // value written through Fg_ConfigFileParser and read back is then not refused over its last
  // digit.
  if (frequency > maximum && Fg_ConfigFileParser::doubleText(frequency) == Fg_ConfigFileParser::doubleText(maximum)) {
    return maximum;
  }
  return frequency;
}

std::optional<std::uint32_t> simulatorAccuracyMinimum(double frequency) {
  // NaN, infinite, zero and negative frequencies have no accuracy. A tiny frequency can push the
  // quotient past uint32 or to infinity, and that also yields nullopt.
  if (!std::isfinite(frequency) || !(frequency > 0.0)) {
    return std::nullopt;
  }
  const double minimum = std::ceil(simulatorHalfTopFrequency / frequency);
  if (!(minimum <= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(minimum);
}

void writeSimulatorLine(DesignAccess& design, std::int32_t port, std::span<const PixelSize> sizes,
                        std::uint32_t cameraFormat, std::uint32_t width, std::uint32_t lineGap) {
  // The lookup comes before any write, so an unknown format leaves the registers untouched.
  const PixelSize& size = pixelSizeOf(sizes, cameraFormat);
  // The sum is taken in 64 bits so width plus gap cannot wrap.
  const std::uint64_t lineWidth = std::uint64_t{width} + lineGap;
  WriteSequence writes(design, port);
  writes.run([&] {
    writes.writeRegister(RegisterFamily::CamGenWidth, bytesOf(width, size));
    writes.writeRegister(RegisterFamily::CamGenLineWidth, bytesOf(lineWidth, size));
  });
}

void writeSimulatorCounts(DesignAccess& design, std::int32_t port, std::uint32_t accuracy, double frequency) {
  // The counts are validated before the sequence starts, so an out-of-range count writes nothing.
  // The registers hold each count minus one.
  const ClockSplit split = splitClockCounts(accuracy, frequency);
  WriteSequence writes(design, port);
  writes.run([&] {
    writes.writeRegister(RegisterFamily::CamGenActive, split.active - 1);
    writes.writeRegister(RegisterFamily::CamGenPassive, split.passive - 1);
  });
}

void readFillLevel(DesignAccess& design, std::int32_t port, FillLevelSource source, std::uint32_t* out) {
  refuseNull(out);
  if (source == FillLevelSource::buffer) {
    design.read(Family::BufferFillLevel, port, *out);
    return;
  }
  *out = composedFillLevel(design, port, source);
}

void readCamStatusExtended(DesignAccess& design, HardwareLink& link, std::int32_t port, FillLevelSource source,
                           std::uint32_t* out) {
  refuseNull(out);
  std::uint32_t fillLevel = 0;
  std::uint32_t overflow = 0;
  std::uint32_t sdkStatus = 0;
  // The overflow flag is read separately below, whatever source decides the fill level.
  readFillLevel(design, port, source, &fillLevel);
  design.read(Family::BufferOverflow, port, overflow);
  // A refused SDK read throws before *out is set. Example: SDK status 0xFF, fill level 60 and no
  // overflow give 0x1F | 2<<6 = 0x9F.
  throwIfRefused(link.getSdkParameter(sdkCameraStatus, &sdkStatus, static_cast<std::uint32_t>(port), singleValueType));
  *out = (sdkStatus & ~ownStatusBits) | (fillLevelClass(fillLevel) << fillClassShift) | (overflow << overflowBit);
}

void readDmaStatus(HardwareLink& link, std::int32_t port, std::uint32_t* out) {
  refuseNull(out);
  throwIfRefused(link.getSdkParameter(sdkDmaStatus, out, static_cast<std::uint32_t>(port), singleValueType));
}

void copyHapFileName(const char* name, char* out) {
  refuseNull(out);
  // The size counts the terminator, so name must be a terminated string. Nothing is copied when it
  // does not fit PARAM_HAP_FILE_BUFFER_SIZE.
  const std::size_t size = std::strlen(name) + 1;
  if (size > PARAM_HAP_FILE_BUFFER_SIZE) {
    throwError(FGE_BUFFER_TOO_SMALL);
  }
  std::memcpy(out, name, size);
}

}  // namespace velm::kit
