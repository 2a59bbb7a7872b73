/* Status codes returned by the applet exports and kept as an applet object's
 * last error. 0 or a positive value is success. */
#ifndef VELM_ERRORS_H
#define VELM_ERRORS_H

enum VelmErrorCode {
  FGE_OK = 0,
  FGE_SHADING_UNAVAILABLE = -1,
  FGE_UNAVAILABLE = -12,
  FGE_SOFTWARE_TRIGGER_BUSY = -60,
  FGE_APPLET_OPEN_FAILED = -100,
  FGE_BUFFER_TOO_SMALL = -500,
  FGE_BAD_HANDLE = -2001,
  FGE_SDK_MISSING = -2031,
  FGE_BAD_ARGUMENT = -2070,
  FGE_VALUE_NOT_SUPPORTED = -2075,
  FGE_FILE_OPEN_FAILED = -2076,
  FGE_DOWNSCALE_CONFLICT = -2078,
  FGE_PULSE_TIMING_CONFLICT = -2079,
  /* Memory ran out inside an operation; no other status means this. */
  FGE_OUT_OF_MEMORY = -2090,
  FGE_NOT_SUPPORTED = -2130,
  FGE_TRIGGER_MODE_MISMATCH = -2140,
  FGE_TRIGGER_STATE_MISMATCH = -2141,
  FGE_CONFIG_REJECTED = -5000,
  FGE_FILE_WRITE_FAILED = -5001,
  FGE_OUT_OF_RANGE = -6000,
  FGE_NOT_MULTIPLE = -7080
};

#endif
