// The register library stand-in: each call goes to the simulated board,
// which logs it, applies the test's failure rules and keeps the value.
#include <cstring>

#include "StandIn.h"
#include "velm/velm_hw.h"
#include "velmsim/velmsim.h"

extern "C" {

VELM_HW_IMPORT int32_t writeBoardRegister(VelmDeviceHandle* device, uint32_t address, uint64_t value) {
  return velmsimImpl_writeRegister(device, address, value);
}

VELM_HW_IMPORT int32_t readBoardRegister(VelmDeviceHandle* device, uint32_t address, uint64_t* value) {
  return velmsimImpl_readRegister(device, address, value);
}

VELM_HW_IMPORT const void* velmsim_hwOwnAddress(const char* role) {
  if (role == nullptr) return nullptr;
  if (std::strcmp(role, "writeBoardRegister") == 0) return reinterpret_cast<const void*>(&writeBoardRegister);
  if (std::strcmp(role, "readBoardRegister") == 0) return reinterpret_cast<const void*>(&readBoardRegister);
  return nullptr;
}

}  // extern "C"
