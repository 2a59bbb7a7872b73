/* Opaque handles that cross the library boundaries. */
#ifndef VELM_HANDLES_H
#define VELM_HANDLES_H

#ifdef __cplusplus
extern "C" {
#endif

/* A board (device) as the register library and the SDK know it. */
typedef struct VelmDeviceHandle VelmDeviceHandle;
/* A hardware-applet image opened by the runtime library. */
typedef struct VelmHapHandle VelmHapHandle;
/* The SDK's own handle on a board for one hardware applet. */
typedef struct VelmSdkHandle VelmSdkHandle;

#ifdef __cplusplus
}
#endif

#endif
