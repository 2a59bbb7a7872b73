/* Test controls of the simulated board (library velmsim): boards and their
 * register memory, the ordered log of every call into the SDK stand-in
 * (velmsdk5) and the register library stand-in (velm_hw), value presets,
 * failure injection, the results of the forwarded acquisition calls, a hook
 * inside design-parameter writes, and counters that show what is still open.
 *
 * Used by tests and the example host only; applets never include this. All
 * state is process-wide and guarded by one lock; velmsim_reset() returns
 * every setting to its start (boards and open handles stay). Image lookups
 * and the open-image counter are velmrun's: velmsim/hap_catalogue.h. */
#ifndef VELMSIM_VELMSIM_H
#define VELMSIM_VELMSIM_H

#include <stdint.h>

#include "velm/handles.h"
#include "velm/velm_hw.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(VELMSIM_BUILDING)
#if defined(_WIN32)
#define VELMSIM_API __declspec(dllexport)
#else
#define VELMSIM_API __attribute__((visibility("default")))
#endif
#elif defined(_WIN32)
#define VELMSIM_API __declspec(dllimport)
#else
#define VELMSIM_API
#endif

/* Statuses of the stand-ins themselves (besides those a test injects). */
#define VELMSIM_ERROR_BAD_HANDLE (-2001)   /* unknown SDK handle or board */
#define VELMSIM_ERROR_BAD_ARGUMENT (-2070) /* unknown parameter id, null value, bad type, table range */
#define VELMSIM_ERROR_NO_IMAGE (-100)      /* init without an open image */

/* The calls the log records and failure rules name. */
enum VelmsimFunction {
  VELMSIM_FN_ANY = 0,
  VELMSIM_FN_INIT_HANDLE_SLAVE_AWARE = 1,
  VELMSIM_FN_INIT_HANDLE = 2,
  VELMSIM_FN_GET_LAST_ERROR_NUMBER = 3,
  VELMSIM_FN_FREE_GRABBER = 4,
  VELMSIM_FN_GET_APPLET_ID = 5,
  VELMSIM_FN_GET_STATUS_EX = 6,
  VELMSIM_FN_ACQUIRE_EX = 7,
  VELMSIM_FN_STOP_ACQUIRE_EX = 8,
  VELMSIM_FN_GET_LAST_PIC_NUMBER_EX = 9,
  VELMSIM_FN_GET_LAST_PIC_NUMBER_BLOCKING_EX = 10,
  VELMSIM_FN_SET_PARAMETER_WITH_TYPE = 11,
  VELMSIM_FN_GET_PARAMETER_WITH_TYPE = 12,
  VELMSIM_FN_SET_PARAMETER = 13,
  VELMSIM_FN_GET_PARAMETER = 14,
  VELMSIM_FN_GET_PARAMETER_ID_BY_NAME = 15,
  VELMSIM_FN_GET_PARAMETER_INFO = 16,
  VELMSIM_FN_WRITE_BOARD_REGISTER = 17,
  VELMSIM_FN_READ_BOARD_REGISTER = 18
};

/* How the value of a logged call was decoded. */
enum VelmsimValueKind {
  VELMSIM_VALUE_NONE = 0,
  VELMSIM_VALUE_SIGNED = 1,     /* value holds it sign-extended */
  VELMSIM_VALUE_UNSIGNED = 2,   /* value */
  VELMSIM_VALUE_DOUBLE = 3,     /* realValue */
  VELMSIM_VALUE_TABLE = 4,      /* elementType, tableStart, tableCount, tableValues (tableIndexes for 0x1002) */
  VELMSIM_VALUE_TABLE_ENTRY = 5 /* value and entryIndex */
};

/* One call as the stand-ins saw it. Texts are never null ("" for none); they
 * and the table arrays live until velmsim_clearLog or velmsim_reset. */
typedef struct VelmsimCall {
  int32_t function;         /* VelmsimFunction */
  int32_t type;             /* value type given, or the one an untyped call used (-1 for none) */
  int64_t result;           /* what the call returned; 1/0 for a handle or node returned or not */
  VelmSdkHandle* sdk;       /* the SDK handle passed, or the one an init returned */
  VelmDeviceHandle* device; /* the board the call reached */
  VelmHapHandle* hap;       /* init: the image handle passed */
  const char* name;         /* resolved parameter or register name; init: the file name */
  int32_t id;               /* parameter id (id by name: the id returned) */
  uint32_t address;         /* register address */
  uint32_t dma;             /* DMA index */
  uint32_t flags;           /* init flags (0 for Fg_InitHandle) */
  int32_t valueKind;        /* VelmsimValueKind of the value written or read */
  uint64_t value;           /* integer value (signed ones sign-extended), register value, entry value */
  double realValue;         /* VELMSIM_VALUE_DOUBLE */
  int32_t elementType;      /* tables */
  uint32_t entryIndex;      /* VELMSIM_VALUE_TABLE_ENTRY */
  uint32_t tableStart;
  uint32_t tableCount;
  const uint64_t* tableValues;  /* tableCount values (4-byte element types zero- or sign-extended) */
  const uint32_t* tableIndexes; /* element type 0x1002: the index of each value; else null */
  int64_t arguments[4];         /* forwarded calls: their integer arguments in order; info: the port */
  const void* pointerArgument;  /* Fg_getAppletId: its pointer argument */
} VelmsimCall;

/* --- Boards ------------------------------------------------------------- */

/* A new simulated board with an empty (all zero) register memory. */
VELMSIM_API VelmDeviceHandle* velmsim_createBoard(void);
/* 0, or VELMSIM_ERROR_BAD_HANDLE for an unknown board. */
VELMSIM_API int32_t velmsim_destroyBoard(VelmDeviceHandle* device);
/* The two as a host that loads velmsim at run time binds them by name. */
typedef VelmDeviceHandle* (*velmsim_createBoard_t)(void);
typedef int32_t (*velmsim_destroyBoard_t)(VelmDeviceHandle* device);
VELMSIM_API int32_t velmsim_boardCount(void);
/* Register memory read and written directly, without log or failure rules. */
VELMSIM_API int32_t velmsim_registerValue(VelmDeviceHandle* device, uint32_t address, uint64_t* value);
VELMSIM_API int32_t velmsim_setRegisterValue(VelmDeviceHandle* device, uint32_t address, uint64_t value);

/* --- Call log ----------------------------------------------------------- */

VELMSIM_API void velmsim_clearLog(void);
VELMSIM_API uint32_t velmsim_logCount(void);
/* Entry 0 is the oldest; null past the end. */
VELMSIM_API const VelmsimCall* velmsim_logEntry(uint32_t index);

/* What the calls since the last velmsim_clearLog or velmsim_reset did,
 * counted in quiet mode too: the calls the log holds (or would hold), the
 * writes among them (parameters, typed or untyped, and board registers,
 * failed or not) and those a failure rule failed. */
typedef struct VelmsimTally {
  uint32_t calls;
  uint32_t writes;
  uint32_t failed;
} VelmsimTally;
VELMSIM_API void velmsim_tally(VelmsimTally* tally);

/* --- Values of the SDK's parameters --------------------------------------- */

/* From now on every read of that parameter and DMA index (typed or untyped,
 * any SDK handle) answers this value, whatever was written; for a status
 * parameter that the hardware drives. The name is a design parameter's or
 * one of the SDK's own ("FG_CAMSTATUS_EXTENDED"); a double read gets the
 * value converted. Returns 0, or VELMSIM_ERROR_BAD_ARGUMENT for a null name. */
VELMSIM_API int32_t velmsim_presetValue(const char* name, uint32_t dma, uint64_t value);
VELMSIM_API int32_t velmsim_presetValueById(int32_t id, uint32_t dma, uint64_t value);
VELMSIM_API void velmsim_clearPresets(void);

/* The value last written to a design or SDK parameter through the newest
 * open SDK handle of the board, without log: 0, VELMSIM_ERROR_BAD_HANDLE when
 * the board has no SDK handle, VELMSIM_ERROR_BAD_ARGUMENT when the name is
 * unknown or was never written. Either output may be null. */
VELMSIM_API int32_t velmsim_designValue(VelmDeviceHandle* device, const char* name, uint32_t dma, uint64_t* value,
                                        double* realValue);

/* --- Failure injection ------------------------------------------------------ */

#define VELMSIM_MATCH_ID 1u
#define VELMSIM_MATCH_DMA 2u
#define VELMSIM_MATCH_ADDRESS 4u
#define VELMSIM_ALWAYS 0xFFFFFFFFu

/* A rule: among the calls that match it, counted from when it is added, the
 * nth (0 and 1: the next one) and the times - 1 after it (0 and 1: just that
 * one; VELMSIM_ALWAYS: every later one) fail with status. A failing call
 * stores, writes and hands out nothing, sets the last error to status and
 * returns it; init returns no handle, id by name 0, parameter info null;
 * Fg_FreeGrabber still releases the handle. Fg_getLastErrorNumber never
 * fails. Several rules: each counts its own matches; the oldest that fires
 * gives the status. */
typedef struct VelmsimFailure {
  int32_t function; /* VelmsimFunction; VELMSIM_FN_ANY matches all */
  const char* name; /* resolved name; null matches all (copied) */
  int32_t id;       /* compared when match has VELMSIM_MATCH_ID */
  uint32_t dma;     /* compared when match has VELMSIM_MATCH_DMA */
  uint32_t address; /* compared when match has VELMSIM_MATCH_ADDRESS */
  uint32_t match;
  uint32_t nth;
  uint32_t times;
  int32_t status;
} VelmsimFailure;

/* 0, or VELMSIM_ERROR_BAD_ARGUMENT for a null rule. */
VELMSIM_API int32_t velmsim_failCall(const VelmsimFailure* rule);
VELMSIM_API void velmsim_clearFailures(void);

/* From now on Fg_InitHandleSlaveAware and Fg_InitHandle return no handle and
 * leave error as the process-wide last error; 0 lets them work again. */
VELMSIM_API void velmsim_failInit(int32_t error);

/* The result of a forwarded acquisition call (VELMSIM_FN_GET_APPLET_ID to
 * VELMSIM_FN_GET_LAST_PIC_NUMBER_BLOCKING_EX): from now on it returns result
 * and leaves lastError as its handle's last error. Until then such a call
 * returns 0 and leaves the last error alone. 0, or VELMSIM_ERROR_BAD_ARGUMENT
 * for another function. */
VELMSIM_API int32_t velmsim_setForwardedResult(int32_t function, int64_t result, int32_t lastError);

/* The newest init call (either function) since the last reset: 1 and a copy
 * of its log record (file name, device, image, flags, handle returned), or 0. */
VELMSIM_API int32_t velmsim_lastInit(VelmsimCall* record);

/* Runs after every successful write of a parameter through the SDK (typed or
 * untyped), on the caller's thread, outside the stand-ins' lock, with the
 * call's log record; it may call back into the SDK or the applet. A write
 * made from inside the hook does not run it again. Null removes it. */
typedef void (*VelmsimWriteHook)(const VelmsimCall* call, void* context);
VELMSIM_API void velmsim_setWriteHook(VelmsimWriteHook hook, void* context);

/* --- Snapshots ------------------------------------------------------------ */

/* What a board stores: its register memory and, when it has one, what its
 * newest SDK handle stores (the values and tables written per id and DMA
 * index, and its last error). A test takes one once and puts it back or
 * compares it as often as it likes, instead of replaying the calls that led
 * there. Neither is logged nor fails on request. */
typedef struct VelmsimSnapshot VelmsimSnapshot;

/* A copy of what the board stores; null for an unknown board. */
VELMSIM_API VelmsimSnapshot* velmsim_takeSnapshot(VelmDeviceHandle* device);
/* Makes the board (any board, not only the one it was taken of) and its
 * newest SDK handle store exactly what the snapshot holds. 0, or
 * VELMSIM_ERROR_BAD_HANDLE for an unknown board, a null snapshot, or when one
 * of the two has an SDK handle and the other has not. */
VELMSIM_API int32_t velmsim_restoreSnapshot(VelmDeviceHandle* device, const VelmsimSnapshot* snapshot);
/* What a comparison may leave out: values and tables of the newest SDK
 * handle written since for the first time, and that handle's last error. */
#define VELMSIM_SNAPSHOT_NEW_VALUES 1u
#define VELMSIM_SNAPSHOT_LAST_ERROR 2u

/* 1 when the board and its newest SDK handle store what the snapshot holds,
 * but for what leaveOut (VELMSIM_SNAPSHOT_* bits) names; 0 when not, or
 * VELMSIM_ERROR_BAD_HANDLE as for restoring. A register or table entry never
 * written counts as a 0 written; a parameter value never written differs
 * from every written one, as velmsim_designValue tells them apart. */
VELMSIM_API int32_t velmsim_snapshotMatches(VelmDeviceHandle* device, const VelmsimSnapshot* snapshot,
                                            uint32_t leaveOut);
/* Null is ignored. */
VELMSIM_API void velmsim_freeSnapshot(VelmsimSnapshot* snapshot);

/* --- Counters and reset -------------------------------------------------------- */

/* SDK handles opened and not yet released. */
VELMSIM_API int32_t velmsim_openSdkHandleCount(void);

/* Quiet mode, for benchmarks that time the applet rather than the stand-ins:
 * nonzero logs no call (the log keeps what it holds) and a call makes no
 * allocation of its own once its value is stored; values, presets, failure
 * rules, the last init record and the hook work as before (a hook's record
 * then names the call by a text valid while the SDK handle is open). Images
 * opened with equal bytes share one parse and their SDK handles one
 * catalogue. 0 ends it and drops what was shared. velmsim_reset leaves it. */
VELMSIM_API void velmsim_setQuiet(int32_t quiet);

/* Clears the log, presets, failure rules, init failure, forwarded results,
 * the hook, the newest init record and the process-wide last error. */
VELMSIM_API void velmsim_reset(void);

/* --- Symbol checks -------------------------------------------------------------- */

/* The address that velm_hw's own code binds for "writeBoardRegister" or
 * "readBoardRegister" (null for another name); exported by velm_hw. */
VELM_HW_IMPORT const void* velmsim_hwOwnAddress(const char* role);
/* The same for the SDK stand-in, exported by velmsdk5 (every variant) and
 * bound by name from the SDK library a test loaded. */
typedef const void* (*velmsim_sdkOwnAddress_t)(const char* role);

#ifdef __cplusplus
}
#endif

#endif
