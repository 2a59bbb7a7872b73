#pragma once

// The enumeration tables of the image-path families, once for every applet
// that has them: the camera formats of the gray and of the colour cameras,
// the one output format of each applet kind, the bit alignment, the camera
// simulator's image source, its start switch and the yes/no flags. Rows in
// display order (not value order); an applet names the tables its rows use.

#include "applets/common/EnumTables.h"
#include "velm/ParameterNode.h"

namespace velm::kit {

// FG_GBE_CAMTYPE of the gray cameras; 14 bit stands before 16 bit.
inline constexpr EnumEntry monoCameraFormats[] = {
    {.displayName = "Mono 8bit", .value = 0, .symbolName = "MONO8"},
    {.displayName = "Mono 8bit signed", .value = 1, .symbolName = "MONO8_SIGNED"},
    {.displayName = "Mono 10bit", .value = 2, .symbolName = "MONO10"},
    {.displayName = "Mono 10bit packed", .value = 3, .symbolName = "MONO10_PACKED"},
    {.displayName = "Mono 12bit", .value = 4, .symbolName = "MONO12"},
    {.displayName = "Mono 12bit packed", .value = 5, .symbolName = "MONO12_PACKED"},
    {.displayName = "Mono 14bit", .value = 7, .symbolName = "MONO14"},
    {.displayName = "Mono 16bit", .value = 6, .symbolName = "MONO16"},
};

// FG_GBE_CAMTYPE of the colour cameras.
inline constexpr EnumEntry rgbCameraFormats[] = {
    {.displayName = "RGB 8bit packed", .value = 0, .symbolName = "RGB8_PACKED"},
    {.displayName = "BGR 8bit packed", .value = 1, .symbolName = "BGR8_PACKED"},
    {.displayName = "RGBA 8bit packed", .value = 2, .symbolName = "RGBA8_PACKED"},
    {.displayName = "BGRA 8bit packed", .value = 3, .symbolName = "BGRA8_PACKED"},
};

// FG_FORMAT: each applet has exactly one output format.
inline constexpr EnumEntry gray8OutputFormat[] = {
    {.displayName = "Gray 8bit", .value = 3, .symbolName = "FG_GRAY"},
};
inline constexpr EnumEntry gray16OutputFormat[] = {
    {.displayName = "Gray 16bit", .value = 1, .symbolName = "FG_GRAY16"},
};
inline constexpr EnumEntry color24OutputFormat[] = {
    {.displayName = "Color 24bit", .value = 2, .symbolName = "FG_COL24"},
};

// FG_BITALIGNMENT.
inline constexpr EnumEntry bitAlignments[] = {
    {.displayName = "Left Aligned", .value = 1, .symbolName = "FG_LEFT_ALIGNED"},
    {.displayName = "Right Aligned", .value = 0, .symbolName = "FG_RIGHT_ALIGNED"},
};

// FG_GEN_ENABLE: the camera port or the simulator.
inline constexpr EnumEntry imageSources[] = {
    {.displayName = "Camera", .value = 0, .symbolName = "FG_CAMPORT"},
    {.displayName = "Generator", .value = 1, .symbolName = "FG_GENERATOR"},
};

// FG_GEN_START and every other on/off switch.
inline constexpr EnumEntry onOff[] = {
    {.displayName = "On", .value = 1, .symbolName = "FG_ON"},
    {.displayName = "Off", .value = 0, .symbolName = "FG_OFF"},
};

// Read-only flags and yes/no switches.
inline constexpr EnumEntry yesNo[] = {
    {.displayName = "Yes", .value = 1, .symbolName = "FG_YES"},
    {.displayName = "No", .value = 0, .symbolName = "FG_NO"},
};

}  // namespace velm::kit
