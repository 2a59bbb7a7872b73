#pragma once

// The parameter rows that every four-port area-scan applet starts and ends
// with, in the registry's order: identity, camera link, region of interest,
// output format and camera simulator (indices 0 to 35), then, after the
// applet's own image processing, the trigger system's. An applet gives what
// is its own of the image path (ImagePath); ids and description texts come
// from the kit's catalogue when the applet catalogues its rows.

#include <cstdint>

#include "applets/common/EnumTables.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/ImagePath.h"
#include "applets/common/ImagePathEnums.h"
#include "applets/common/ImagePathRows.h"
#include "applets/common/ParameterRows.h"
#include "applets/common/TriggerRows.h"
#include "applets/family/areascan/AreaScanTrigger.h"
#include "framework/AppletDefinition.h"

namespace velm::areascan {

inline constexpr FrameworkRevision revision = FrameworkRevision::later;

// What an applet of the family chooses of its image path.
struct ImagePath {
  kit::EnumTable cameraFormats;
  kit::RegionGeometry region;
  // Its one output format, stored without a write, and the processing depth.
  kit::EnumTable outputFormats;
  std::uint32_t formatStart;
  std::uint32_t pixelDepth;
};

namespace rows {

// Identity and status, camera link, region of interest (the bounds of each
// side also follow the other side), output format and camera simulator.
template <typename L>
consteval auto imagePathRows(const ImagePath& path) {
  using F = kit::Family;
  return kit::rowList<L>(kit::rows::identityAndStatus<L>(revision, 1000000),
                         kit::rows::cameraType<L>(path.cameraFormats, 0),
                         kit::rows::regionWidth<L>(path.region, 1024, F::BufferXLength),
                         kit::rows::regionHeight<L>(path.region, 1024, F::BufferYLength),
                         kit::rows::regionXOffset<L>(path.region, 0, F::BufferXOffset),
                         kit::rows::regionYOffset<L>(path.region, 0, F::BufferYOffset), kit::rows::fillLevel<L>(),
                         kit::rows::overflow<L>(), kit::rows::outputFormat<L>(path.outputFormats, path.formatStart),
                         kit::rows::bitAlignment<L>(kit::bitAlignments, 1), kit::rows::pixelDepth<L>(path.pixelDepth),
                         kit::rows::cameraSimulator<L>(kit::imageSources, kit::onOff));
}

// The trigger system's rows, the last of every applet of the family.
template <typename L>
consteval auto triggerSystemRows() {
  return kit::rowList<L>(
      // Trigger mode and state (port 0 has no synchronized mode), trigger
      // input.
      kit::rows::triggerModeGroup<L>(triggerSystem, triggerEntries),
      kit::rows::triggerInputGroup<L>(triggerSystem, triggerEntries),

      // Pulse form generators.
      kit::rows::pulseFormGenerator<L>(0), kit::rows::pulseFormGenerator<L>(1),

      // Trigger outputs; the board's digital output drives output 1 of ports 1
      // and 3 whatever the port.
      kit::rows::actionCommandGroup<L>(triggerSystem), kit::rows::triggerOutSelect<L>(triggerSystem, 0, 6),
      kit::rows::triggerOutSelect<L>(triggerSystem, 1, 7), kit::rows::triggerOutputStatisticsGroup<L>(triggerEntries),
      kit::rows::digitalOutput<L>(triggerSystem, 3));
}

}  // namespace rows

}  // namespace velm::areascan
