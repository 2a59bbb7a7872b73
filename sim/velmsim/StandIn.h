/* The simulated board's side of the two stand-in facades: velm_hw and every
 * build of velmsdk5 forward each of their exports to one of these, so all
 * variants share one board, one log and one set of test controls. Not for
 * tests (they use velmsim/velmsim.h). */
#ifndef VELMSIM_STANDIN_H
#define VELMSIM_STANDIN_H

#include <stdint.h>

#include "velm/handles.h"
#include "velmsim/velmsim.h"

#ifdef __cplusplus
extern "C" {
#endif

struct ParameterNode;

/* function is VELMSIM_FN_INIT_HANDLE_SLAVE_AWARE or VELMSIM_FN_INIT_HANDLE. */
VELMSIM_API VelmSdkHandle* velmsimImpl_initHandle(int32_t function, const char* hapFileName, VelmDeviceHandle* device,
                                                  VelmHapHandle* hap, uint32_t flags);
VELMSIM_API int32_t velmsimImpl_lastErrorNumber(VelmSdkHandle* sdk);
VELMSIM_API int32_t velmsimImpl_freeGrabber(VelmSdkHandle* sdk);
/* The six forwarded calls; arguments hold their integer arguments in order. */
VELMSIM_API int64_t velmsimImpl_forward(int32_t function, VelmSdkHandle* sdk, const int64_t arguments[4],
                                        const void* pointerArgument);
/* type -1: untyped, the width comes from the parameter's definition. */
VELMSIM_API int32_t velmsimImpl_setParameter(int32_t function, VelmSdkHandle* sdk, int32_t id, const void* value,
                                             uint32_t dma, int32_t type);
VELMSIM_API int32_t velmsimImpl_getParameter(int32_t function, VelmSdkHandle* sdk, int32_t id, void* value,
                                             uint32_t dma, int32_t type);
VELMSIM_API int32_t velmsimImpl_parameterIdByName(VelmSdkHandle* sdk, const char* name);
VELMSIM_API struct ParameterNode* velmsimImpl_parameterInfo(VelmSdkHandle* sdk, int32_t port);

VELMSIM_API int32_t velmsimImpl_writeRegister(VelmDeviceHandle* device, uint32_t address, uint64_t value);
VELMSIM_API int32_t velmsimImpl_readRegister(VelmDeviceHandle* device, uint32_t address, uint64_t* value);

#ifdef __cplusplus
}
#endif

#endif
