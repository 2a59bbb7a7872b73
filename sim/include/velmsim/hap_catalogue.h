/* What the runtime stand-in (velmrun) knows of an image beyond the nine roles
 * that the applets use: the design parameters for the SDK stand-in, register
 * lookups by address for the call log, a count of open images and the reason
 * of the last refusal. Tests and the other stand-ins use these; applets never
 * do. Every record is owned by the image handle and lives until hapClose. */
#ifndef VELMSIM_HAP_CATALOGUE_H
#define VELMSIM_HAP_CATALOGUE_H

#include <stdint.h>

#include "velm/handles.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(VELMRUN_BUILDING)
#if defined(_WIN32)
#define VELMSIM_RUN_API __declspec(dllexport)
#else
#define VELMSIM_RUN_API __attribute__((visibility("default")))
#endif
#elif defined(_WIN32)
#define VELMSIM_RUN_API __declspec(dllimport)
#else
#define VELMSIM_RUN_API
#endif

/* A category of the image's design-parameter tree, in order of first
 * appearance; parentIndex is -1 at root level. */
typedef struct VelmsimCategory {
  const char* displayName;
  const char* name; /* null when the image gives none */
  int32_t parentIndex;
  int32_t depth;
} VelmsimCategory;

/* One enumeration entry of a design parameter, in image order. */
typedef struct VelmsimEnumEntry {
  const char* displayName; /* null for none */
  int32_t value;
  const char* symbol; /* null for none */
} VelmsimEnumEntry;

/* One design parameter. valueKind is a ParameterValueType code: 1 int32,
 * 2 uint32, 3 int64, 4 uint64, 5 double, 0x1000 a table of elementCount
 * values. Integer limits are in the int* fields, double limits (node types 6
 * and 8) in the real* fields. */
typedef struct VelmsimDesignParameter {
  int32_t id;
  int32_t valueKind;
  const char* name;
  const char* displayName;
  int32_t nodeType;
  int32_t access;
  int32_t level;
  int32_t exported;
  const char* unit;   /* null: no unit; "" an empty one */
  const char* filter; /* node type 5: file filter or null */
  int64_t intMin;
  int64_t intMax;
  int64_t intIncrement;
  double realMin;
  double realMax;
  double realIncrement;
  uint32_t elementCount; /* tables: their size; node types 7, 8, 13: element count */
  int32_t categoryIndex;
  uint32_t entryCount;
  const VelmsimEnumEntry* entries;
} VelmsimDesignParameter;

VELMSIM_RUN_API uint32_t velmsim_hapDesignParameterCount(VelmHapHandle* hap);
/* Index 0 to count - 1 in image order; null outside. */
VELMSIM_RUN_API const VelmsimDesignParameter* velmsim_hapDesignParameter(VelmHapHandle* hap, uint32_t index);
VELMSIM_RUN_API uint32_t velmsim_hapCategoryCount(VelmHapHandle* hap);
VELMSIM_RUN_API const VelmsimCategory* velmsim_hapCategory(VelmHapHandle* hap, uint32_t index);

/* Name of the first register of the image at that address; null when none. */
VELMSIM_RUN_API const char* velmsim_hapRegisterNameAt(VelmHapHandle* hap, uint32_t address);
/* 1 for an image handle that is open, else 0. */
VELMSIM_RUN_API int32_t velmsim_hapIsOpen(VelmHapHandle* hap);

/* Nonzero: an image opened with the same bytes as one parsed before shares
 * that parse (benchmarks, through velmsim_setQuiet); 0 drops what was kept. */
VELMSIM_RUN_API void velmsim_hapKeepParsed(int32_t keep);
/* The identity of the kept parse an open image shares, or null. */
VELMSIM_RUN_API const void* velmsim_hapKeptImage(VelmHapHandle* hap);

/* Images opened and not yet closed, in the whole process. */
VELMSIM_RUN_API int32_t velmsim_openImageCount(void);
/* Why the last refused image was refused ("line 7: ..."), "" when no image
 * was refused yet. Per thread; valid until the next open on this thread. */
VELMSIM_RUN_API const char* velmsim_lastImageError(void);

/* The address that velmrun's own code binds for one of its exported role
 * names, e.g. "hapOpenFromMemory"; null for another name. Lets a test prove
 * that no other library's function of the same name interposes. */
VELMSIM_RUN_API const void* velmsim_runOwnAddress(const char* role);

#ifdef __cplusplus
}
#endif

#endif
