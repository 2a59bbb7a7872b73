/* Value records and type codes of parameter set and get, shared by the
 * applets and the SDK. */
#ifndef VELM_PARAMETER_VALUES_H
#define VELM_PARAMETER_VALUES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The type argument of set and get: 1 and 2 are four-byte values, 3, 4 and 5
 * eight-byte values, the table forms point to the records below. */
enum ParameterValueType {
  PARAM_TYPE_INT32 = 1,
  PARAM_TYPE_UINT32 = 2,
  PARAM_TYPE_INT64 = 3,
  PARAM_TYPE_UINT64 = 4,
  PARAM_TYPE_DOUBLE = 5,
  PARAM_TYPE_TABLE = 0x1000,
  PARAM_TYPE_TABLE_ENTRY = 0x1002
};

typedef struct TableParameterValue {
  int32_t elementType; /* 0 */
  uint32_t startIndex; /* 4 */
  uint32_t count;      /* 8 */
  uint32_t padding12;  /* 12 */
  void* values;        /* 16 */
} TableParameterValue;

typedef struct TableParameterEntry {
  uint32_t value; /* 0 */
  uint32_t index; /* 4 */
} TableParameterEntry;

#define PARAM_ID_DRA_BASE 1000000
#define PARAM_ID_DKELA_BASE 2000000
#define PARAM_ID_DESCRIPTION 24114

/* Text results whose length the interface does not carry. The description
 * query (get of PARAM_ID_DESCRIPTION) takes a parameter name ended by a zero
 * byte in the value buffer, reads at most this many bytes of it, and writes
 * the description with its zero byte over it, never more than this many
 * bytes: pass a buffer of at least this size. */
#define PARAM_DESCRIPTION_BUFFER_SIZE 256
/* A get of FG_HAP_FILE writes the hardware-applet file name and its zero
 * byte, never more than this many bytes. */
#define PARAM_HAP_FILE_BUFFER_SIZE 16

#ifdef __cplusplus
static_assert(__builtin_offsetof(TableParameterValue, values) == 16, "values pointer at offset 16");
static_assert(sizeof(TableParameterValue) == 24, "table value record is 24 bytes");
#endif

#ifdef __cplusplus
}
#endif

#endif
