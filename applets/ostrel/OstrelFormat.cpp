// Camera link, output format and region of interest of an Ostrel port.

#include <cstring>

#include "applets/common/EnumTables.h"
#include "applets/common/PortSetter.h"
#include "applets/ostrel/OstrelEnums.h"
#include "applets/ostrel/OstrelHardware.h"
#include "applets/ostrel/OstrelLimits.h"
#include "applets/ostrel/OstrelParameters.h"
#include "framework/ErrorStatus.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::ostrel {

namespace {

using kit::firstRefusal;
using namespace limits;

// FG_TIMEOUT is velmsdk5's own parameter of the same id.
constexpr std::int32_t sdkTimeout = fgId("FG_TIMEOUT");
constexpr std::uint32_t timeoutMinimum = 2;
constexpr std::uint32_t timeoutMaximum = 2147483646;

// The enum tables hold signed values, so the unsigned value is cast to int32 before the lookup.
bool inTable(kit::EnumTable table, std::uint32_t value) {
  return kit::enumTableHasValue(table, static_cast<std::int32_t>(value));
}

// Makes sure that getHapFile's copy of the whole name with its NUL fits the FG_HAP_FILE buffer.
static_assert(sizeof hapFileName <= PARAM_HAP_FILE_BUFFER_SIZE);

}  // namespace

// Values 2 to 2147483646 pass. 1 - 2 wraps to 4294967295 and 2147483647 - 2 is 2147483645, both
// above the span 2147483644. setField caches the value, then the lambda sends it to velmsdk5 under
// its own FG_TIMEOUT id for the port, and a nonzero SDK status is thrown.
void HardwareLayer::setTimeout(std::int32_t port, std::uint32_t value, bool throwOnError) {
  // One unsigned comparison keeps 0, 1 and everything from 2^31 - 1 out.
  const std::int32_t refusal = firstRefusal({{value - timeoutMinimum <= timeoutMaximum - timeoutMinimum}});
  setField(port, fgId("FG_TIMEOUT"), &Cache::timeout, value, refusal, throwOnError, [&] {
    const std::int32_t status =
        link.setDesignParameter(sdkTimeout, &value, static_cast<std::uint32_t>(port), kit::singleValueType);
    if (status != FGE_OK) {
      throwError(status);
    }
  });
}

void HardwareLayer::setGbeCamType(std::int32_t port, std::uint32_t value, bool throwOnError) {
  const std::int32_t refusal = firstRefusal({{inTable(cameraFormatEntries, value)}});
  // The camera type is cached and written to the port's camera pixel format design parameter.
  setField(port, fgId("FG_GBE_CAMTYPE"), &Cache::gbeCamType, value, refusal, throwOnError,
           [&] { design.write(kit::Family::CamPixelFormat, port, value); });
}

void HardwareLayer::setFormat(std::int32_t port, std::uint32_t value, bool throwOnError) {
  const std::int32_t refusal = firstRefusal({{inTable(outputFormatEntries, value)}});
  // Format and bit alignment are only cached, because noWrites touches no hardware. setField still
  // updates the dependent limits of the id.
  setField(port, fgId("FG_FORMAT"), &Cache::format, value, refusal, throwOnError, kit::noWrites);
}

void HardwareLayer::setBitAlignment(std::int32_t port, std::uint32_t value, bool throwOnError) {
  const std::int32_t refusal = firstRefusal({{inTable(bitAlignmentEntries, value)}});
  setField(port, fgId("FG_BITALIGNMENT"), &Cache::bitAlignment, value, refusal, throwOnError, kit::noWrites);
}

// The range is tested before the step, so 4 and 8196 are out of range.
void HardwareLayer::setWidth(std::int32_t port, std::uint32_t value, bool throwOnError) {
  // The maximum is computed from the port's cached values, and a port out of range throws here
  // before any check. With a step of 4, 10 passes both range rows and is refused with
  // FGE_NOT_MULTIPLE, while 12 is cached and written as the buffer X length.
  const Cache& c = cache(port);
  const std::int32_t refusal = firstRefusal({
      {value >= widthMinimum},
      {value <= widthMaximum(c)},
      {value % regionStep == 0, FGE_NOT_MULTIPLE},
  });
  setField(port, fgId("FG_WIDTH"), &Cache::width, value, refusal, throwOnError,
           [&] { design.write(kit::Family::BufferXLength, port, value); });
}

void HardwareLayer::setHeight(std::int32_t port, std::uint32_t value, bool throwOnError) {
  const Cache& c = cache(port);
  // Height has no step, so any value from the minimum to the cached maximum is taken.
  const std::int32_t refusal = firstRefusal({
      {value >= heightMinimum},
      {value <= heightMaximum(c)},
  });
  setField(port, fgId("FG_HEIGHT"), &Cache::height, value, refusal, throwOnError,
           [&] { design.write(kit::Family::BufferYLength, port, value); });
}

void HardwareLayer::setXOffset(std::int32_t port, std::uint32_t value, bool throwOnError) {
  const Cache& c = cache(port);
  // Zero is a valid offset; only the cached maximum and the step bind it.
  const std::int32_t refusal = firstRefusal({
      {value <= xOffsetMaximum(c)},
      {value % regionStep == 0, FGE_NOT_MULTIPLE},
  });
  setField(port, fgId("FG_XOFFSET"), &Cache::xOffset, value, refusal, throwOnError,
           [&] { design.write(kit::Family::BufferXOffset, port, value); });
}

void HardwareLayer::setYOffset(std::int32_t port, std::uint32_t value, bool throwOnError) {
  const Cache& c = cache(port);
  // The y offset has only its cached maximum, so any line within it is accepted.
  const std::int32_t refusal = firstRefusal({{value <= yOffsetMaximum(c)}});
  setField(port, fgId("FG_YOFFSET"), &Cache::yOffset, value, refusal, throwOnError,
           [&] { design.write(kit::Family::BufferYOffset, port, value); });
}

// The port is ignored, so every port reports the same file name.
void HardwareLayer::getHapFile(std::int32_t, char* out) {
  if (out == nullptr) {
    throwError(FGE_BAD_ARGUMENT);
  }
  std::memcpy(out, hapFileName, sizeof hapFileName);
}

}  // namespace velm::ostrel
