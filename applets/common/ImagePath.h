#pragma once

// The image-path families that every area- and line-scan applet shares,
// written once over each applet's constants: the timeout, the version
// constants, the region of interest (extents, steps and minima as data), the
// camera simulator (a pixel-size table per camera format), the values a set
// writes for the median filter and the clear commands, and the status of a
// port (camera, DMA, extended status, fill level, image file name).
//
// Most of these are rows with data; what needs code is here as plain
// functions, with small templates that take the port's values from a cache
// whose fields carry the usual names: `width`, `height`, `xOffset`,
// `yOffset` for a region, `gbeCamType`, `generatorWidth`,
// `generatorLineGap`, `generatorFrequency` and `generatorAccuracy` for a
// camera simulator.

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "applets/common/DependentLimits.h"
#include "applets/common/DesignAccess.h"
#include "applets/common/EnumTables.h"
#include "applets/common/FgCatalogue.h"
#include "applets/common/HardwareLink.h"
#include "framework/AppletDefinition.h"
#include "framework/ErrorStatus.h"

namespace velm::kit {

// FG_TIMEOUT, velmsdk5's own parameter: 2 to 2147483646 in every applet.
inline constexpr std::uint32_t timeoutMinimum = 2;
inline constexpr std::uint32_t timeoutMaximum = 2147483646;

// FG_APPLET_VERSION, FG_APPLET_REVISION and FG_APPLET_ID by framework
// revision: 3, 0, 0 on the later one, 2, 4, 0 on the earlier one.
constexpr std::uint32_t appletVersion(FrameworkRevision revision) {
  return revision == FrameworkRevision::later ? 3 : 2;
}
constexpr std::uint32_t appletRevision(FrameworkRevision revision) {
  return revision == FrameworkRevision::later ? 0 : 4;
}
inline constexpr std::uint32_t appletId = 0;

// --- Values a set writes -----------------------------------------------------

// A median filter's design parameter switches it off: 1 for FG_OFF (any
// value but FG_ON), 0 for FG_ON.
constexpr std::uint32_t medianOffFlag(std::uint32_t median) { return median != 1 ? 1 : 0; }
// A clear command writes one clearing pulse whatever was set.
constexpr std::uint32_t clearPulseOf(std::uint32_t) { return 2; }

// --- Region of interest ------------------------------------------------------

// An applet's region: the width side reaches `widthEdge` (width + x offset
// when the width is set), the offset side `xOffsetEdge` (when the x offset
// is set); the same for heights. Width and x offset are multiples of
// `horizontalStep`; the y offset and the height have no step.
struct RegionGeometry {
  std::int64_t widthEdge;
  std::int64_t xOffsetEdge;
  std::int64_t heightEdge;
  std::int64_t yOffsetEdge;
  std::uint32_t widthMinimum;
  std::uint32_t heightMinimum;
  std::uint32_t horizontalStep;
};

// The four bounds of a region: each side's maximum is its edge less the
// other side's cached value, never below 0. A set of either side moves the
// other side's node.
template <typename Cache>
constexpr std::array<LimitRule<Cache>, 4> regionLimitRules(const RegionGeometry& region) {
  return {{
      {.name = "updateWidthMaximum",
       .boundingId = fgId("FG_XOFFSET"),
       .boundedId = fgId("FG_WIDTH"),
       .side = LimitSide::maximum,
       .edge = region.widthEdge,
       .partner = &Cache::xOffset},
      {.name = "updateHeightMaximum",
       .boundingId = fgId("FG_YOFFSET"),
       .boundedId = fgId("FG_HEIGHT"),
       .side = LimitSide::maximum,
       .edge = region.heightEdge,
       .partner = &Cache::yOffset},
      {.name = "updateXOffsetMaximum",
       .boundingId = fgId("FG_WIDTH"),
       .boundedId = fgId("FG_XOFFSET"),
       .side = LimitSide::maximum,
       .edge = region.xOffsetEdge,
       .partner = &Cache::width},
      {.name = "updateYOffsetMaximum",
       .boundingId = fgId("FG_HEIGHT"),
       .boundedId = fgId("FG_YOFFSET"),
       .side = LimitSide::maximum,
       .edge = region.yOffsetEdge,
       .partner = &Cache::height},
  }};
}

// --- Camera simulator --------------------------------------------------------

// Bytes of n pixels for a camera format: (n x numerator x 2) / denominator.
struct PixelSize {
  std::uint32_t cameraFormat;
  std::uint32_t numerator;
  std::uint32_t denominator;
};

// The eight gray formats: 1, 1.5 or 2 bytes per pixel.
inline constexpr PixelSize monoPixelSizes[] = {
    {.cameraFormat = 0, .numerator = 1, .denominator = 2},  // MONO8
    {.cameraFormat = 1, .numerator = 1, .denominator = 2},  // MONO8_SIGNED
    {.cameraFormat = 2, .numerator = 1, .denominator = 1},  // MONO10
    {.cameraFormat = 3, .numerator = 3, .denominator = 4},  // MONO10_PACKED
    {.cameraFormat = 4, .numerator = 1, .denominator = 1},  // MONO12
    {.cameraFormat = 5, .numerator = 3, .denominator = 4},  // MONO12_PACKED
    {.cameraFormat = 7, .numerator = 1, .denominator = 1},  // MONO14, unpacked like MONO12 and MONO16
    {.cameraFormat = 6, .numerator = 1, .denominator = 1},  // MONO16
};

// The four colour formats: the registers take pixel counts.
inline constexpr PixelSize rgbPixelSizes[] = {
    {.cameraFormat = 0, .numerator = 1, .denominator = 2},  // RGB8_PACKED
    {.cameraFormat = 1, .numerator = 1, .denominator = 2},  // BGR8_PACKED
    {.cameraFormat = 2, .numerator = 1, .denominator = 2},  // RGBA8_PACKED
    {.cameraFormat = 3, .numerator = 1, .denominator = 2},  // BGRA8_PACKED
};

// Every format of the table has a pixel size.
constexpr bool everyFormatHasAPixelSize(EnumTable formats, std::span<const PixelSize> sizes) {
  for (const EnumEntry& entry : formats) {
    bool found = false;
    for (const PixelSize& size : sizes) {
      found = found || size.cameraFormat == static_cast<std::uint32_t>(entry.value);
    }
    if (!found) {
      return false;
    }
  }
  return true;
}

// The simulator runs at up to 125 MHz; one of `accuracy` clock counts must
// be active, so the slowest frequency is half of 125 MHz over the counts.
inline constexpr double simulatorTopFrequency = 125.0;
inline constexpr double simulatorHalfTopFrequency = 62.5;
inline constexpr std::uint32_t simulatorCountMaximum = 65535;
inline constexpr std::uint32_t simulatorLineMaximum = 65535;
inline constexpr std::uint32_t simulatorRollMaximum = 255;

// The simulator's line-count register holds the count minus one in 32 bits:
// 0 lines write 0xFFFFFFFF.
constexpr std::uint32_t lineCountRegister(std::uint32_t lines) { return lines - 1u; }

// The active clock counts for an accuracy and a frequency: accuracy x
// frequency / 125 rounded half up, in doubles in this order.
double activeClockCount(std::uint32_t accuracy, double frequency);

// ceil(62.5 / accuracy); an accuracy of 0 admits no frequency at all, shown
// as the largest finite double.
double simulatorFrequencyMinimum(std::uint32_t accuracy);
// The highest frequency whose split keeps a passive count of at least 1 (and
// no more than 65535 active counts); an accuracy below 2 admits none, shown
// as the lowest finite double.
double simulatorFrequencyMaximum(std::uint32_t accuracy);
// The frequency a configuration load sets for one its file holds in 12
// significant digits. The highest frequency an accuracy splits has more
// (122.49999999999999 MHz for 25 counts) and is written as 122.5, which would
// leave no passive count: a number written as that maximum stands for it.
double simulatorFrequencyOfFileText(std::uint32_t accuracy, double frequency);
// ceil(62.5 / frequency) as a count; none when the frequency admits no
// accuracy (not a positive finite number, as a configuration file may leave).
std::optional<std::uint32_t> simulatorAccuracyMinimum(double frequency);

// The frequency and the accuracy bound each other. The frequency's maximum
// is only shown: a set above it fails at the split (FGE_VALUE_NOT_SUPPORTED).
template <typename Cache>
constexpr std::array<LimitRule<Cache>, 3> simulatorLimitRules() {
  return {{
      {.name = "updateGeneratorFrequencyMinimum",
       .boundingId = fgId("FG_GEN_ACCURACY"),
       .boundedId = fgId("FG_GEN_FREQ"),
       .side = LimitSide::minimum,
       .limit = [](const Cache& c) -> LimitValue { return simulatorFrequencyMinimum(c.generatorAccuracy); }},
      {.name = "updateGeneratorFrequencyMaximum",
       .boundingId = fgId("FG_GEN_ACCURACY"),
       .boundedId = fgId("FG_GEN_FREQ"),
       .side = LimitSide::maximum,
       .limit = [](const Cache& c) -> LimitValue { return simulatorFrequencyMaximum(c.generatorAccuracy); },
       .bindsSet = false},
      {.name = "updateGeneratorAccuracyMinimum",
       .boundingId = fgId("FG_GEN_FREQ"),
       .boundedId = fgId("FG_GEN_ACCURACY"),
       .side = LimitSide::minimum,
       .limit = [](const Cache& c) -> LimitValue {
         const std::optional<std::uint32_t> minimum = simulatorAccuracyMinimum(c.generatorFrequency);
         return minimum ? LimitValue{*minimum} : LimitValue{};
       }},
  }};
}

// The simulator's line registers: the bytes of the width, then of the width
// and its gap (in 64 bits). A format without a pixel size can only come from
// a configuration file: FGE_VALUE_NOT_SUPPORTED, nothing written. When the
// second write fails, the first register gets its shadow back, so that the
// simulator never runs a line of one setting with the width of another.
void writeSimulatorLine(DesignAccess& design, std::int32_t port, std::span<const PixelSize> sizes,
                        std::uint32_t cameraFormat, std::uint32_t width, std::uint32_t lineGap);
// The two split registers (each count minus one); FGE_VALUE_NOT_SUPPORTED
// for counts the registers cannot hold, nothing written. A failed passive
// write puts the active count back, as for the line registers.
void writeSimulatorCounts(DesignAccess& design, std::int32_t port, std::uint32_t accuracy, double frequency);

// --- Status of a port --------------------------------------------------------

// Where a port's fill level comes from: its buffer's level as read; 100
// while the overflow flag is exactly 1, else the buffer's level; or 100 on
// overflow, else the larger level of two buffers.
enum class FillLevelSource : std::uint8_t { buffer, overflowOrBuffer, overflowOrLargerBuffer };

// FG_FILLLEVEL into out; a level read straight from the buffer lands in the
// caller's memory as velmsdk5 gives it, a composed one only when every read
// succeeded.
void readFillLevel(DesignAccess& design, std::int32_t port, FillLevelSource source, std::uint32_t* out);
// FG_CAMSTATUS_EXTENDED: velmsdk5's own status word of the port with bit 5
// the overflow and bits 6 and 7 the fill level's class (four classes of 25).
void readCamStatusExtended(DesignAccess& design, HardwareLink& link, std::int32_t port, FillLevelSource source,
                           std::uint32_t* out);
// FG_DMASTATUS: velmsdk5's own parameter, straight into the caller's memory.
void readDmaStatus(HardwareLink& link, std::int32_t port, std::uint32_t* out);
// FG_HAP_FILE: the name and its NUL (PARAM_HAP_FILE_BUFFER_SIZE bytes at most).
void copyHapFileName(const char* name, char* out);

// The row operations over an applet layer (see AppletLayer.h), over the
// port's stored values.
template <typename Layer>
void applySimulatorLine(Layer& layer, std::int32_t port, std::uint32_t, std::uint32_t, WriteSequence&) {
  const auto& c = layer.cache(port);
  writeSimulatorLine(layer.hardware(), port, layer.data().pixelSizes, c.gbeCamType, c.generatorWidth,
                     c.generatorLineGap);
}
template <typename Layer, typename Value>
void applySimulatorCounts(Layer& layer, std::int32_t port, Value, Value, WriteSequence&) {
  const auto& c = layer.cache(port);
  writeSimulatorCounts(layer.hardware(), port, c.generatorAccuracy, c.generatorFrequency);
}
template <typename Layer>
double simulatorFrequencyFromFile(Layer& layer, std::int32_t port, double frequency) {
  return simulatorFrequencyOfFileText(layer.cache(port).generatorAccuracy, frequency);
}
// The counts as the registers' shadows hold them (each plus one).
template <typename Layer>
void getSimulatorActive(Layer& layer, std::int32_t port, std::uint32_t* out) {
  refuseNull(out);
  *out = static_cast<std::uint32_t>(layer.hardware().shadow(RegisterFamily::CamGenActive, port) + 1);
}
template <typename Layer>
void getSimulatorPassive(Layer& layer, std::int32_t port, std::uint32_t* out) {
  refuseNull(out);
  *out = static_cast<std::uint32_t>(layer.hardware().shadow(RegisterFamily::CamGenPassive, port) + 1);
}
// In pixels, whatever the camera format.
template <typename Layer>
void getSimulatorLineWidth(Layer& layer, std::int32_t port, std::uint32_t* out) {
  refuseNull(out);
  const auto& c = layer.cache(port);
  *out = c.generatorWidth + c.generatorLineGap;
}
template <typename Layer>
void getFillLevel(Layer& layer, std::int32_t port, std::uint32_t* out) {
  readFillLevel(layer.hardware(), port, layer.data().fillLevel, out);
}
template <typename Layer>
void getCamStatusExtended(Layer& layer, std::int32_t port, std::uint32_t* out) {
  readCamStatusExtended(layer.hardware(), layer.link(), port, layer.data().fillLevel, out);
}
// FG_CAMSTATUS: bit 0 of the extended status.
template <typename Layer>
void getCameraStatus(Layer& layer, std::int32_t port, std::uint32_t* out) {
  refuseNull(out);
  std::uint32_t extended = 0;
  getCamStatusExtended(layer, port, &extended);
  *out = extended & 1u;
}
template <typename Layer>
void getDmaStatus(Layer& layer, std::int32_t port, std::uint32_t* out) {
  readDmaStatus(layer.link(), port, out);
}
template <typename Layer>
void getHapFile(Layer& layer, std::int32_t, char* out) {
  copyHapFileName(layer.data().hapFile, out);
}

}  // namespace velm::kit
