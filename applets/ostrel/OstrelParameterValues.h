#pragma once

// The values the Ostrel layer writes on its own: the start-up defaults of
// every port, and the port sections of a configuration file. Both are tables
// of the Ostrel folder walked by the applet kit's engines.

#include "applets/ostrel/OstrelHardware.h"
#include "framework/ConfigFileParser.h"

namespace velm::ostrel {

// Clears the 32 camera simulator registers, then sets 45 parameters of
// every port to their start values. Reports nothing.
void writeStartUpDefaults(HardwareLayer& layer);

// The four port sections of 50 keys each.
void saveConfigValues(HardwareLayer& layer, Fg_ConfigFileParser& parser);
// False at the first key that cannot be read.
bool loadConfigValues(HardwareLayer& layer, Fg_ConfigFileParser& parser);

}  // namespace velm::ostrel
