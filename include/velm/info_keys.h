/* Keys of an applet library's Info export, the ones that have a name:
 * Info(key, index, sub, value, text). A key gives its answer in the status,
 * in value or in text, as said beside it; an unknown key gives
 * FGE_NOT_SUPPORTED. Texts are constant strings owned by the library. */
#ifndef VELM_INFO_KEYS_H
#define VELM_INFO_KEYS_H

enum VelmInfoKey {
  /* value: the icon's size in bytes (pointer-sized); text: its first byte. */
  INFO_ICON = 0x411,
  /* value: the embedded hardware-applet image's size in bytes
   * (pointer-sized); text: its first byte. */
  INFO_APPLET_IMAGE = 0x412,
  /* text: the applet's GUID. */
  INFO_APPLET_GUID = 0x413,
  /* text: an extra text, empty in every applet. */
  INFO_EXTRA_TEXT = 0x414,
  /* status: the framework revision's version code, 0x30000 or 0x20004. */
  INFO_APPLET_VERSION_CODE = 0x800,
  /* status: the board type the applet is made for. */
  INFO_BOARD_TYPE = 0x880,
  /* text: the applet's description. */
  INFO_DESCRIPTION = 0x1000,
  /* text: the applet's category. */
  INFO_CATEGORY = 0x1010,
  /* text: the applet's tags. */
  INFO_TAGS = 0x1020,
  /* value: the device handle of the last successful start-up. */
  INFO_DEVICE_HANDLE = 0x1030,
  /* value: the hardware-applet image handle of the last successful start-up. */
  INFO_APPLET_HANDLE = 0x1040,
  /* text: the applet's name, such as "Ostrel". */
  INFO_APPLET_NAME = 0x1050,
  /* text: the framework version, "3.0.2.2" or "2.4.2.2". */
  INFO_VERSION = 0x1060,
  /* text: the applet's build version. */
  INFO_BUILD_VERSION = 0x1070,
  /* value: the address of a symbol's name; status: the symbol's value
   * (FGE_BAD_ARGUMENT for an unknown name or a null value). */
  INFO_ENUM_VALUE = 0x1100,
  /* status: the number of DMA channels (camera ports). */
  INFO_DMA_COUNT = 0x1200
};

#endif
