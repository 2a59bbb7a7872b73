/* The 31 functions that every applet library exports, as the SDK (and any
 * host that loads an applet itself) calls them. Every export but Std_entry
 * and Info takes the address of the caller's slot that holds the applet
 * object Std_entry returned. The *_t types serve callers that bind by name. */
#ifndef VELM_APPLET_EXPORTS_H
#define VELM_APPLET_EXPORTS_H

#include <stdint.h>
#include "velm/handles.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(VELM_APPLET_BUILDING)
#if defined(_WIN32)
/* When an applet library is built on Windows, dllexport puts each declared function into the
   library's export table. Any other build leaves the macro empty, so the declarations are plain. */
#define VELM_APPLET_EXPORT __declspec(dllexport)
#else
/* Default visibility keeps these functions exported even when the library is compiled with hidden
   visibility as its default. */
#define VELM_APPLET_EXPORT __attribute__((visibility("default")))
#endif
#else
#define VELM_APPLET_EXPORT
#endif

/* Only declared here: callers get it as a pointer from Fg_getParameterInfo and never need its
   layout. */
struct ParameterNode;
/* Opaque to every caller. Only pointers to it, and pointers to a slot holding one, cross the
   interface. */
typedef struct VelmAppletObject VelmAppletObject;

/* The caller keeps the returned pointer in its own slot. Every later call except Info then gets
   that slot's address. */
typedef VelmAppletObject* (*Std_entry_t)(VelmDeviceHandle* device, int32_t* error, uint32_t flags);
/* Info takes no applet object, so a host can query it before Std_entry. Keys and their answers are
   the VelmInfoKey values: each key answers in the status, value or text. */
typedef int32_t (*Info_t)(int32_t key, uint32_t index, uint32_t sub, void* value, const char** text);
typedef int32_t (*Fg_FreeGrabber_applet_t)(VelmAppletObject** handle);
/* Returns the status the applet object keeps as its last error, one of the VelmErrorCode values. */
typedef int32_t (*Fg_getLastErrorNumber_applet_t)(VelmAppletObject** handle);

/* The acquisition types repeat the velmsdk5 forwarded-call signatures, with the SDK handle
   replaced by the applet slot. */
typedef int32_t (*Fg_AcquireEx_applet_t)(VelmAppletObject** handle, int32_t a, int64_t b, int32_t c, int64_t d);
typedef int32_t (*Fg_stopAcquireEx_applet_t)(VelmAppletObject** handle, int32_t a, int64_t b, int32_t c);
typedef int64_t (*Fg_getLastPicNumberEx_applet_t)(VelmAppletObject** handle, int32_t a, int64_t b);
/* The argument order differs from the other acquisition calls here: the int64_t comes first. */
typedef int64_t (*Fg_getLastPicNumberBlockingEx_applet_t)(VelmAppletObject** handle, int64_t a, int32_t b, int32_t c,
                                                          int64_t d);
typedef int64_t (*Fg_getStatusEx_applet_t)(VelmAppletObject** handle, int32_t a, int64_t b, int32_t c, int64_t d);
typedef int32_t (*Fg_getAppletId_applet_t)(VelmAppletObject** handle, void* argument);

/* type is a ParameterValueType code. It decides whether value points to four bytes, eight bytes, a
   TableParameterValue or a TableParameterEntry. dma is an unsigned DMA index. */
typedef int32_t (*Fg_setParameterWithType_applet_t)(VelmAppletObject** handle, int32_t id, const void* value,
                                                    uint32_t dma, int32_t type);
/* For PARAM_ID_DESCRIPTION, value is both input and output: it holds the parameter name and
   receives the description. It needs at least PARAM_DESCRIPTION_BUFFER_SIZE bytes. */
typedef int32_t (*Fg_getParameterWithType_applet_t)(VelmAppletObject** handle, int32_t id, void* value, uint32_t dma,
                                                    int32_t type);
typedef int32_t (*Fg_getNrOfParameter_applet_t)(VelmAppletObject** handle);
typedef int32_t (*Fg_getParameterId_applet_t)(VelmAppletObject** handle, int32_t index);
typedef int32_t (*Fg_getParameterIdByName_applet_t)(VelmAppletObject** handle, const char* name);
typedef const char* (*Fg_getParameterName_applet_t)(VelmAppletObject** handle, int32_t index);
typedef struct ParameterNode* (*Fg_getParameterInfo_applet_t)(VelmAppletObject** handle, int32_t port);
/* length is passed by address, so the call can both read the buffer size from it and write a size
   back. */
typedef int32_t (*Fg_getParameterInfoXML_applet_t)(VelmAppletObject** handle, int32_t port, char* buffer,
                                                   uint64_t* length);
typedef int32_t (*Fg_saveConfig_applet_t)(VelmAppletObject** handle, const char* path);
typedef int32_t (*Fg_loadConfig_applet_t)(VelmAppletObject** handle, const char* path);
/* The result is a 64-bit mask, which has room for one bit per event. velmrun gives the event of
   index i the bit 1 << i. */
typedef uint64_t (*Fg_getEventMask_applet_t)(VelmAppletObject** handle, const char* name);
typedef const char* (*Fg_getEventName_applet_t)(VelmAppletObject** handle, uint64_t mask);

/* Shading: no applet offers it. The further arguments are passed on and ignored. */
typedef void* (*Fg_AllocShading_applet_t)(VelmAppletObject** handle, void* a, void* b, void* c);
typedef int32_t (*Fg_FreeShading_applet_t)(VelmAppletObject** handle, void* a, void* b, void* c);
typedef int32_t (*Shad_SetSubValueLine_applet_t)(VelmAppletObject** handle, void* a, void* b, void* c, float value);
typedef int32_t (*Shad_SetMultValueLine_applet_t)(VelmAppletObject** handle, void* a, void* b, void* c, float value);
/* Of the shading setters, only this one takes an int32_t value; the sub and mult setters take a
   float. */
typedef int32_t (*Shad_SetFixedPatternNoiseLine_applet_t)(VelmAppletObject** handle, void* a, void* b, void* c,
                                                          int32_t value);
typedef int32_t (*Shad_GetMaxLine_applet_t)(VelmAppletObject** handle, void* a, void* b, void* c);
typedef int32_t (*Shad_GetAccess_applet_t)(VelmAppletObject** handle, void* a, void* b, void* c);
typedef int32_t (*Shad_FreeAccess_applet_t)(VelmAppletObject** handle, void* a, void* b, void* c);
typedef int32_t (*Shad_WriteActLine_applet_t)(VelmAppletObject** handle, void* a, void* b, void* c);

#if defined(VELM_APPLET_BUILDING)
/* In ascending byte order of the names: ordinals 1 to 31. Declared only
 * where they are defined: several share their names with SDK functions. */
VELM_APPLET_EXPORT int32_t Fg_AcquireEx(VelmAppletObject** handle, int32_t a, int64_t b, int32_t c, int64_t d);
/* Byte order ranks uppercase before lowercase, so Fg_AllocShading (2), Fg_FreeGrabber (3) and
   Fg_FreeShading (4) come before Fg_getAppletId (5). */
VELM_APPLET_EXPORT void* Fg_AllocShading(VelmAppletObject** handle, void* a, void* b, void* c);
VELM_APPLET_EXPORT int32_t Fg_FreeGrabber(VelmAppletObject** handle);
VELM_APPLET_EXPORT int32_t Fg_FreeShading(VelmAppletObject** handle, void* a, void* b, void* c);
VELM_APPLET_EXPORT int32_t Fg_getAppletId(VelmAppletObject** handle, void* argument);
VELM_APPLET_EXPORT uint64_t Fg_getEventMask(VelmAppletObject** handle, const char* name);
VELM_APPLET_EXPORT const char* Fg_getEventName(VelmAppletObject** handle, uint64_t mask);
VELM_APPLET_EXPORT int32_t Fg_getLastErrorNumber(VelmAppletObject** handle);
/* Blocking sorts before Ex because 'B' is below 'E'. That makes this ordinal 9 and
   Fg_getLastPicNumberEx ordinal 10. */
VELM_APPLET_EXPORT int64_t Fg_getLastPicNumberBlockingEx(VelmAppletObject** handle, int64_t a, int32_t b, int32_t c,
                                                         int64_t d);
VELM_APPLET_EXPORT int64_t Fg_getLastPicNumberEx(VelmAppletObject** handle, int32_t a, int64_t b);
VELM_APPLET_EXPORT int32_t Fg_getNrOfParameter(VelmAppletObject** handle);
VELM_APPLET_EXPORT int32_t Fg_getParameterId(VelmAppletObject** handle, int32_t index);
/* A name that extends another sorts right after it: Fg_getParameterId is 12,
   Fg_getParameterIdByName 13, Fg_getParameterInfo 14, Fg_getParameterInfoXML 15. */
VELM_APPLET_EXPORT int32_t Fg_getParameterIdByName(VelmAppletObject** handle, const char* name);
VELM_APPLET_EXPORT struct ParameterNode* Fg_getParameterInfo(VelmAppletObject** handle, int32_t port);
VELM_APPLET_EXPORT int32_t Fg_getParameterInfoXML(VelmAppletObject** handle, int32_t port, char* buffer,
                                                  uint64_t* length);
VELM_APPLET_EXPORT const char* Fg_getParameterName(VelmAppletObject** handle, int32_t index);
VELM_APPLET_EXPORT int32_t Fg_getParameterWithType(VelmAppletObject** handle, int32_t id, void* value, uint32_t dma,
                                                   int32_t type);
VELM_APPLET_EXPORT int64_t Fg_getStatusEx(VelmAppletObject** handle, int32_t a, int64_t b, int32_t c, int64_t d);
/* The lowercase second letters order the remaining Fg_ names: getStatusEx 18, loadConfig 19,
   saveConfig 20, setParameterWithType 21, stopAcquireEx 22. */
VELM_APPLET_EXPORT int32_t Fg_loadConfig(VelmAppletObject** handle, const char* path);
VELM_APPLET_EXPORT int32_t Fg_saveConfig(VelmAppletObject** handle, const char* path);
VELM_APPLET_EXPORT int32_t Fg_setParameterWithType(VelmAppletObject** handle, int32_t id, const void* value,
                                                   uint32_t dma, int32_t type);
VELM_APPLET_EXPORT int32_t Fg_stopAcquireEx(VelmAppletObject** handle, int32_t a, int64_t b, int32_t c);
/* Info follows every Fg_ name because 'I' is above 'F', so it is ordinal 23. */
VELM_APPLET_EXPORT int32_t Info(int32_t key, uint32_t index, uint32_t sub, void* value, const char** text);
/* The Shad_ names take ordinals 24 to 30 in this order. SetFixedPatternNoiseLine, SetMultValueLine
   and SetSubValueLine sort by their fourth letters. */
VELM_APPLET_EXPORT int32_t Shad_FreeAccess(VelmAppletObject** handle, void* a, void* b, void* c);
VELM_APPLET_EXPORT int32_t Shad_GetAccess(VelmAppletObject** handle, void* a, void* b, void* c);
VELM_APPLET_EXPORT int32_t Shad_GetMaxLine(VelmAppletObject** handle, void* a, void* b, void* c);
VELM_APPLET_EXPORT int32_t Shad_SetFixedPatternNoiseLine(VelmAppletObject** handle, void* a, void* b, void* c,
                                                         int32_t value);
VELM_APPLET_EXPORT int32_t Shad_SetMultValueLine(VelmAppletObject** handle, void* a, void* b, void* c, float value);
VELM_APPLET_EXPORT int32_t Shad_SetSubValueLine(VelmAppletObject** handle, void* a, void* b, void* c, float value);
VELM_APPLET_EXPORT int32_t Shad_WriteActLine(VelmAppletObject** handle, void* a, void* b, void* c);
/* Shad_ names come before Std_entry because 'h' is below 't', which leaves Std_entry the last
   ordinal, 31. */
VELM_APPLET_EXPORT VelmAppletObject* Std_entry(VelmDeviceHandle* device, int32_t* error, uint32_t flags);
#endif

#ifdef __cplusplus
}
#endif

#endif
