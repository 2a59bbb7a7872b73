/* The hardware-applet runtime library (velmrun) as the applets use it.
 * On Windows these roles are imported by ordinal (given beside each); on
 * Linux they are linked by the role names below. */
#ifndef VELM_VELMRUN_H
#define VELM_VELMRUN_H

#include <stdint.h>
#include "velm/handles.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(VELMRUN_BUILDING)
#if defined(_WIN32)
#define VELMRUN_IMPORT __declspec(dllexport)
#else
#define VELMRUN_IMPORT __attribute__((visibility("default")))
#endif
#elif defined(_WIN32)
#define VELMRUN_IMPORT __declspec(dllimport)
#else
#define VELMRUN_IMPORT
#endif

/* Owned by velmrun, read in place: the name pointer lies at byte offset 8,
 * the kind at byte offset 20. The event of index i has mask bit (1 << i). */
typedef struct HapEventDescriptor {
  uint32_t index;     /* 0 */
  uint32_t reserved4; /* 4 */
  const char* name;   /* 8 */
  int32_t reserved16; /* 16 */
  int32_t kind;       /* 20 */
} HapEventDescriptor;

#ifdef __cplusplus
static_assert(sizeof(void*) == 8, "64-bit platforms only");
static_assert(__builtin_offsetof(HapEventDescriptor, name) == 8, "event name at offset 8");
static_assert(__builtin_offsetof(HapEventDescriptor, kind) == 20, "event kind at offset 20");
#endif

/* 143 */ VELMRUN_IMPORT VelmHapHandle* hapOpenFromMemory(const void* image, uint64_t size, int32_t mode);
/*  37 */ VELMRUN_IMPORT VelmHapHandle* hapOpenFile(const char* fileName, int32_t boardType, int32_t mode);
/*  38 */ VELMRUN_IMPORT void hapClose(VelmHapHandle* hap);
/*  42 */ VELMRUN_IMPORT int32_t hapGetRegisterCount(VelmHapHandle* hap);
/*  43 */ VELMRUN_IMPORT const char* hapGetRegisterName(VelmHapHandle* hap, uint32_t index);
/*  45 */ VELMRUN_IMPORT uint32_t hapGetRegisterAddress(VelmHapHandle* hap, const char* name);
/*  46 */ VELMRUN_IMPORT uint32_t hapGetRegisterWidth(VelmHapHandle* hap, uint32_t address);
/*  49 */ VELMRUN_IMPORT int32_t hapIsRegisterWritable(VelmHapHandle* hap, uint32_t address);
/* 150 */ VELMRUN_IMPORT const HapEventDescriptor* hapGetEventDescriptor(VelmHapHandle* hap, uint32_t index);

#ifdef __cplusplus
}
#endif

#endif
