#pragma once

// The enumeration tables of the two-port link-aggregation applets, rows in
// display order: the camera formats a link group carries, and the named
// lists that each applet's table list (for the table checks and Info's
// symbols) takes in the same order: the image path's with the applet's
// output formats first, the trigger system's last.

#include <array>

#include "applets/common/EnumTables.h"
#include "applets/common/ImagePathEnums.h"
#include "applets/common/LookupTableRows.h"
#include "applets/common/TriggerEnums.h"
#include "applets/family/linkaggregation/LinkTrigger.h"
#include "velm/ParameterNode.h"

namespace velm::linkaggregation {

// Used by FG_GBE_CAMTYPE: the unpacked mono formats a link group carries.
inline constexpr EnumEntry cameraFormatEntries[] = {
    {.displayName = "Mono 8bit", .value = 0, .symbolName = "MONO8"},
    {.displayName = "Mono 8bit signed", .value = 1, .symbolName = "MONO8_SIGNED"},
    {.displayName = "Mono 10bit", .value = 2, .symbolName = "MONO10"},
    {.displayName = "Mono 12bit", .value = 4, .symbolName = "MONO12"},
    {.displayName = "Mono 16bit", .value = 6, .symbolName = "MONO16"},
};

// The camera's, the link's and the image path's tables, with the applet's
// output formats.
constexpr std::array<kit::NamedEnumTable, 7> imagePathEnumTables(kit::EnumTable outputFormats) {
  return {{
      {.name = "cameraFormatEntries", .entries = cameraFormatEntries},
      {.name = "yesNoEntries", .entries = kit::yesNo},
      {.name = "outputFormatEntries", .entries = outputFormats},
      {.name = "bitAlignmentEntries", .entries = kit::bitAlignments},
      {.name = "lutTypeEntries", .entries = kit::lutTypes},
      {.name = "lutImplementationEntries", .entries = kit::lutImplementations},
      {.name = "onOffEntries", .entries = kit::onOff},
  }};
}

inline constexpr kit::NamedEnumTable triggerEnumTables[] = {
    {.name = "areaTriggerModeEntriesPort0", .entries = kit::areaTriggerModesWithoutSynchronized},
    {.name = "triggerStateEntries", .entries = kit::triggerStates},
    {.name = "applyEntries", .entries = kit::applyCommand},
    {.name = "triggerInSourceEntries", .entries = kit::triggerInputSources},
    {.name = "polarityEntries", .entries = kit::triggerInputPolarities},
    {.name = "busyEntries", .entries = kit::softwareTriggerBusy},
    {.name = "pulseGeneratorEntries", .entries = pulseGeneratorEntries},
    {.name = "triggerOutSourceEntries", .entries = triggerOutSourceEntries},
    {.name = "areaTriggerModeEntries", .entries = kit::areaTriggerModes},
};

}  // namespace velm::linkaggregation
