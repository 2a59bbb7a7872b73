/* The frame grabber SDK (velmsdk5) as the applets use it: the applet loads the
 * library by file name and binds these functions by name, so this header
 * gives their types only. The SDK stand-in defines functions of these types
 * under these names. */
#ifndef VELM_VELMSDK5_H
#define VELM_VELMSDK5_H

#include <stdint.h>
#include "velm/handles.h"

#ifdef __cplusplus
extern "C" {
#endif

struct ParameterNode;

/* File name of the SDK library on this platform. */
#if defined(_WIN32)
#define VELMSDK5_LIBRARY_NAME "velmsdk5.dll"
#else
#define VELMSDK5_LIBRARY_NAME "libvelmsdk5.so"
#endif

typedef VelmSdkHandle* (*Fg_InitHandleSlaveAware_t)(const char* hapFileName, VelmDeviceHandle* device,
                                                    VelmHapHandle* hap, uint32_t flags);
typedef VelmSdkHandle* (*Fg_InitHandle_t)(const char* hapFileName, VelmDeviceHandle* device, VelmHapHandle* hap);
typedef int32_t (*Fg_getLastErrorNumber_t)(VelmSdkHandle* sdk);
typedef int32_t (*Fg_FreeGrabber_t)(VelmSdkHandle* sdk);

/* Forwarded acquisition calls: the applet passes the arguments unchanged. */
typedef int32_t (*Fg_getAppletId_t)(VelmSdkHandle* sdk, void* argument);
typedef int64_t (*Fg_getStatusEx_t)(VelmSdkHandle* sdk, int32_t a, int64_t b, int32_t c, int64_t d);
typedef int32_t (*Fg_AcquireEx_t)(VelmSdkHandle* sdk, int32_t a, int64_t b, int32_t c, int64_t d);
typedef int32_t (*Fg_stopAcquireEx_t)(VelmSdkHandle* sdk, int32_t a, int64_t b, int32_t c);
typedef int64_t (*Fg_getLastPicNumberEx_t)(VelmSdkHandle* sdk, int32_t a, int64_t b);
typedef int64_t (*Fg_getLastPicNumberBlockingEx_t)(VelmSdkHandle* sdk, int64_t a, int32_t b, int32_t c, int64_t d);

/* Parameter access. Ids are signed 32-bit, DMA indexes unsigned 32-bit, types
 * signed 32-bit (ParameterValueType). */
typedef int32_t (*Fg_setParameterWithType_t)(VelmSdkHandle* sdk, int32_t id, const void* value, uint32_t dma,
                                             int32_t type);
typedef int32_t (*Fg_getParameterWithType_t)(VelmSdkHandle* sdk, int32_t id, void* value, uint32_t dma, int32_t type);
typedef int32_t (*Fg_setParameter_t)(VelmSdkHandle* sdk, int32_t id, const void* value, uint32_t dma);
typedef int32_t (*Fg_getParameter_t)(VelmSdkHandle* sdk, int32_t id, void* value, uint32_t dma);
typedef int32_t (*Fg_getParameterIdByName_t)(VelmSdkHandle* sdk, const char* name);
typedef struct ParameterNode* (*Fg_getParameterInfo_t)(VelmSdkHandle* sdk, int32_t port);

/* Bound by the applet but never called by it. */
typedef void (*VelmSdkUnusedFunction_t)(void);

#ifdef __cplusplus
}
#endif

#endif
