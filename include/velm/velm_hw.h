/* The register access library (velm_hw) as the applets use it.
 * On Windows imported by ordinal (given beside each); on Linux by name. */
#ifndef VELM_VELM_HW_H
#define VELM_VELM_HW_H

#include <stdint.h>
#include "velm/handles.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(VELM_HW_BUILDING)
#if defined(_WIN32)
#define VELM_HW_IMPORT __declspec(dllexport)
#else
#define VELM_HW_IMPORT __attribute__((visibility("default")))
#endif
#elif defined(_WIN32)
#define VELM_HW_IMPORT __declspec(dllimport)
#else
#define VELM_HW_IMPORT
#endif

/* 12 */ VELM_HW_IMPORT int32_t writeBoardRegister(VelmDeviceHandle* device, uint32_t address, uint64_t value);
/* 13 */ VELM_HW_IMPORT int32_t readBoardRegister(VelmDeviceHandle* device, uint32_t address, uint64_t* value);

#ifdef __cplusplus
}
#endif

#endif
