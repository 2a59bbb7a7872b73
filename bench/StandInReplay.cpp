/*
 * Replays a logged sequence of SDK calls against the SDK loaded by path and reports whether every
 * call returns the result the log holds. The constructor reads each log entry once, gives each
 * init a slot so that later calls on the same logged handle reach the handle the replay opens, and
 * builds the parameter bytes each set or get will pass. run then issues the calls in log order,
 * opening the image from memory for each init and closing all those images at the end.
 */
#include "bench/StandInReplay.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>

#include "framework/os/Platform.h"
#include "velm/parameter_values.h"
#include "velm/velm_hw.h"
#include "velm/velmrun.h"

namespace velm::bench {

namespace {

// Copies the object's raw bytes in host layout, so the buffer matches what the caller's memory
// held.
template <typename Value>
void append(std::vector<unsigned char>& bytes, const Value& value) {
  const auto* at = reinterpret_cast<const unsigned char*>(&value);
  bytes.insert(bytes.end(), at, at + sizeof value);
}

// Bytes per table element: 4 for 32-bit integers, the struct size for table entries, and 8 for
// every other type.
std::size_t widthOf(std::int32_t elementType) {
  switch (elementType) {
    case PARAM_TYPE_INT32:
    case PARAM_TYPE_UINT32:
      return 4;
    case PARAM_TYPE_TABLE_ENTRY:
      return sizeof(TableParameterEntry);
    default:
      return 8;
  }
}

// The bytes of a scalar as the caller passed them, rebuilt from the log.
void appendScalar(std::vector<unsigned char>& bytes, std::int32_t type, const VelmsimCall& record) {
  // Integer types are narrowed to 4 bytes from the logged value, doubles come from the separate
  // real field, and any other type is written at the width of the logged value.
  switch (type) {
    case PARAM_TYPE_INT32:
    case PARAM_TYPE_UINT32:
      append(bytes, static_cast<std::uint32_t>(record.value));
      break;
    case PARAM_TYPE_DOUBLE:
      append(bytes, record.realValue);
      break;
    default:
      append(bytes, record.value);
      break;
  }
}

// The library handle is a function-local static, so one load is shared by every binding, and a
// missing symbol throws rather than returning null.
template <typename Function>
Function bindSdk(const char* name) {
  // The SDK the applets bind: the one the process loaded by full path.
  static const os::LibraryHandle library = os::loadLibrary(VELMSDK5_PATH);
  const auto function = os::bindFunctionAs<Function>(library, name);
  if (function == nullptr) {
    throw std::runtime_error(std::string("the SDK stand-in lacks ") + name);
  }
  return function;
}

}  // namespace

const SdkFunctions& SdkFunctions::bound() {
  // Binds all functions on the first call; if any binding throws, the static is left uninitialised
  // and the next call tries again.
  static const SdkFunctions functions{
      .initSlaveAware = bindSdk<Fg_InitHandleSlaveAware_t>("Fg_InitHandleSlaveAware"),
      .init = bindSdk<Fg_InitHandle_t>("Fg_InitHandle"),
      .lastError = bindSdk<Fg_getLastErrorNumber_t>("Fg_getLastErrorNumber"),
      .freeGrabber = bindSdk<Fg_FreeGrabber_t>("Fg_FreeGrabber"),
      .setWithType = bindSdk<Fg_setParameterWithType_t>("Fg_setParameterWithType"),
      .getWithType = bindSdk<Fg_getParameterWithType_t>("Fg_getParameterWithType"),
      .set = bindSdk<Fg_setParameter_t>("Fg_setParameter"),
      .get = bindSdk<Fg_getParameter_t>("Fg_getParameter"),
      .idByName = bindSdk<Fg_getParameterIdByName_t>("Fg_getParameterIdByName"),
      .parameterInfo = bindSdk<Fg_getParameterInfo_t>("Fg_getParameterInfo"),
  };
  return functions;
}

StandInReplay::StandInReplay(std::string image) : imageBytes(std::move(image)) {
  // Maps a logged handle pointer to the replay slot of the init that produced it.
  std::map<const VelmSdkHandle*, int> slotOf;
  const std::uint32_t count = velmsim_logCount();
  calls.reserve(count);
  for (std::uint32_t index = 0; index < count; ++index) {
    Call call;
    call.record = *velmsim_logEntry(index);
    call.name = call.record.name;
    const VelmsimCall& record = call.record;
    if (const auto found = slotOf.find(record.sdk); found != slotOf.end()) {
      call.sdkSlot = found->second;
    }
    switch (record.function) {
      case VELMSIM_FN_INIT_HANDLE_SLAVE_AWARE:
      case VELMSIM_FN_INIT_HANDLE:
        // run opens this image for every init, so a log with an init cannot replay without it.
        if (imageBytes.empty()) {
          throw std::runtime_error("a replayed init needs the image");
        }
        // Slots count inits in log order, so the first is 0 and the second 1; if a later init logs
        // a pointer already seen, it gets a new slot and later calls follow the newer one.
        call.sdkSlot = static_cast<int>(slotOf.size());
        slotOf[record.sdk] = call.sdkSlot;
        break;
      case VELMSIM_FN_SET_PARAMETER_WITH_TYPE:
      case VELMSIM_FN_GET_PARAMETER_WITH_TYPE:
      case VELMSIM_FN_SET_PARAMETER:
      case VELMSIM_FN_GET_PARAMETER:
        if (record.type == PARAM_TYPE_TABLE) {
          const std::size_t width = widthOf(record.elementType);
          // For example, three 32-bit elements give a 12-byte buffer, and a log without table
          // values fills it with zeros.
          call.table.resize(width * record.tableCount);
          for (std::uint32_t i = 0; i < record.tableCount; ++i) {
            unsigned char* at = call.table.data() + i * width;
            const std::uint64_t value = record.tableValues != nullptr ? record.tableValues[i] : 0;
            if (record.elementType == PARAM_TYPE_TABLE_ENTRY) {
              const TableParameterEntry entry{static_cast<std::uint32_t>(value), record.tableIndexes[i]};
              std::memcpy(at, &entry, sizeof entry);
            } else if (width == 4) {
              const auto narrow = static_cast<std::uint32_t>(value);
              std::memcpy(at, &narrow, 4);
            } else {
              std::memcpy(at, &value, 8);
            }
          }
          const TableParameterValue table{.elementType = record.elementType,
                                          .startIndex = record.tableStart,
                                          .count = record.tableCount,
                                          .padding12 = 0,
                                          .values = call.table.empty() ? nullptr : call.table.data()};
          append(call.value, table);
        } else if (record.type == PARAM_TYPE_TABLE_ENTRY) {
          append(call.value, TableParameterEntry{static_cast<std::uint32_t>(record.value), record.entryIndex});
        } else {
          appendScalar(call.value, record.type, record);
        }
        // Room for whatever a get writes.
        call.value.resize(std::max<std::size_t>(call.value.size(), 16));
        break;
      case VELMSIM_FN_GET_LAST_ERROR_NUMBER:
      case VELMSIM_FN_FREE_GRABBER:
      case VELMSIM_FN_GET_PARAMETER_ID_BY_NAME:
      case VELMSIM_FN_GET_PARAMETER_INFO:
      case VELMSIM_FN_WRITE_BOARD_REGISTER:
      case VELMSIM_FN_READ_BOARD_REGISTER:
        break;
      default:
        // Any function the replay cannot issue stops construction instead of being skipped later.
        throw std::runtime_error("a replay has no form for call " + std::to_string(record.function));
    }
    calls.push_back(std::move(call));
  }
  // Filled by run as each init executes; a slot stays null until its init has run.
  openedHandles.resize(slotOf.size());
  openedImages.reserve(slotOf.size());
}

VelmSdkHandle* StandInReplay::sdkOf(const Call& call) const {
  // A negative slot means no earlier init produced the handle, so the logged pointer is passed on
  // unchanged.
  return call.sdkSlot < 0 ? call.record.sdk : openedHandles[static_cast<std::size_t>(call.sdkSlot)];
}

bool StandInReplay::run() {
  const SdkFunctions& sdk = SdkFunctions::bound();
  // Stays false after the first mismatch, while the remaining calls still run.
  bool same = true;
  for (Call& call : calls) {
    const VelmsimCall& record = call.record;
    std::int64_t result = 0;
    switch (record.function) {
      case VELMSIM_FN_INIT_HANDLE_SLAVE_AWARE:
      case VELMSIM_FN_INIT_HANDLE: {
        // A fresh image for each init, kept open until every call has run so the handle can use it
        // throughout.
        VelmHapHandle* image = hapOpenFromMemory(imageBytes.data(), imageBytes.size(), 1);
        openedImages.push_back(image);
        VelmSdkHandle* handle = record.function == VELMSIM_FN_INIT_HANDLE
                                    ? sdk.init(call.name.c_str(), record.device, image)
                                    : sdk.initSlaveAware(call.name.c_str(), record.device, image, record.flags);
        openedHandles[static_cast<std::size_t>(call.sdkSlot)] = handle;
        // Init and parameter info are compared as 1 for a non-null result and 0 for null.
        result = handle != nullptr ? 1 : 0;
        break;
      }
      case VELMSIM_FN_GET_LAST_ERROR_NUMBER:
        result = sdk.lastError(sdkOf(call));
        break;
      case VELMSIM_FN_FREE_GRABBER:
        result = sdk.freeGrabber(sdkOf(call));
        break;
      case VELMSIM_FN_SET_PARAMETER_WITH_TYPE:
        result = sdk.setWithType(sdkOf(call), record.id, call.value.data(), record.dma, record.type);
        break;
      case VELMSIM_FN_GET_PARAMETER_WITH_TYPE:
        result = sdk.getWithType(sdkOf(call), record.id, call.value.data(), record.dma, record.type);
        break;
      case VELMSIM_FN_SET_PARAMETER:
        result = sdk.set(sdkOf(call), record.id, call.value.data(), record.dma);
        break;
      case VELMSIM_FN_GET_PARAMETER:
        result = sdk.get(sdkOf(call), record.id, call.value.data(), record.dma);
        break;
      case VELMSIM_FN_GET_PARAMETER_ID_BY_NAME:
        result = sdk.idByName(sdkOf(call), call.name.c_str());
        break;
      case VELMSIM_FN_GET_PARAMETER_INFO:
        // The first logged argument is passed as the parameter id.
        result = sdk.parameterInfo(sdkOf(call), static_cast<std::int32_t>(record.arguments[0])) != nullptr ? 1 : 0;
        break;
      case VELMSIM_FN_WRITE_BOARD_REGISTER:
        result = writeBoardRegister(record.device, record.address, record.value);
        break;
      case VELMSIM_FN_READ_BOARD_REGISTER: {
        std::uint64_t value = 0;
        // Only the status is compared; the value that was read is discarded.
        result = readBoardRegister(record.device, record.address, &value);
        break;
      }
      default:
        break;
    }
    same = same && result == record.result;
  }
  // Closes only the images; handles are released only by the free calls the log holds.
  for (VelmHapHandle* image : openedImages) {
    hapClose(image);
  }
  openedImages.clear();
  return same;
}

}  // namespace velm::bench
