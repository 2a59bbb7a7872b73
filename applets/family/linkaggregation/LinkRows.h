#pragma once

// The parameter rows that every two-port link-aggregation applet starts and
// ends with, in the registry's order, and what bounds them: the camera
// link's rows with status and identity first, the buffer's status after the
// region, the trigger system's (four generators and outputs) last. The
// region's geometry and its rules, with the width's step the applet's.

#include <cstdint>

#include "applets/common/DependentLimits.h"
#include "applets/common/ImagePath.h"
#include "applets/common/ImagePathRows.h"
#include "applets/common/ParameterRows.h"
#include "applets/common/TriggerRows.h"
#include "applets/family/linkaggregation/LinkAggregation.h"
#include "applets/family/linkaggregation/LinkTrigger.h"
#include "framework/AppletDefinition.h"

namespace velm::linkaggregation {

inline constexpr FrameworkRevision revision = FrameworkRevision::earlier;

namespace limits {

// The same 4096 on all four sides; at least 16 pixels and 2 lines, width and
// x offset in the applet's step.
constexpr kit::RegionGeometry region(std::uint32_t horizontalStep) {
  return {
      .widthEdge = 4096,
      .xOffsetEdge = 4096,
      .heightEdge = 4096,
      .yOffsetEdge = 4096,
      .widthMinimum = 16,
      .heightMinimum = 2,
      .horizontalStep = horizontalStep,
  };
}

// The region's four, then the trigger's (four generators); no simulator.
template <typename PortCache>
constexpr auto rules(const kit::RegionGeometry& geometry) {
  return kit::joined(kit::regionLimitRules<PortCache>(geometry), kit::triggerLimitRules<PortCache, 4>());
}

}  // namespace limits

namespace rows {

// Camera link, status and identity, then the links with the camera width in
// the applet's step.
template <typename L>
consteval auto linkAndStatusRows(std::uint32_t cameraWidthStep) {
  const auto links = link::rows<L>(cameraWidthStep);
  return kit::rowList<L>(
      kit::rows::timeout<L>(1000000), kit::rows::appletVersion<L>(revision), kit::rows::appletRevision<L>(revision),
      kit::rows::appletId<L>(),
      kit::rows::hapFile<L>("The name of the Hardware-Applet (HAP) file on "
                            "which this Ravenset Advanced is based."),
      kit::rows::dmaStatus<L>(), kit::rows::cameraStatus<L>(), kit::rows::camStatusExtended<L>(),
      kit::rows::answeredBySdk<L>("FG_TRANSFER_LEN"), kit::rows::answeredBySdk<L>("FG_NR_OF_PROCESSES"),
      kit::rows::answeredBySdk<L>("FG_NR_OF_DMAS"), kit::rows::answeredBySdk<L>("FG_NR_OF_CAMS"),
      kit::rows::answeredBySdk<L>("FG_DMA_PORT"), kit::rows::answeredBySdk<L>("FG_CAM_PORT"),
      kit::rows::answeredBySdk<L>("FG_APC_STOP_TIMEOUT"), link::cameraType<L>(), links[0], links[1], links[2]);
}

// The buffer's fill level and overflow, after the region.
template <typename L>
consteval auto bufferStatusRows() {
  return kit::rowList<L>(kit::rows::fillLevel<L>(),
                         kit::rows::overflow<L>("Signals if the image buffer is in overflow state."));
}

// The trigger system's rows, last in every applet of the design: mode and
// state (port 0 has no synchronized mode), trigger input, four pulse form
// generators and four outputs.
template <typename L>
consteval auto triggerRows() {
  return kit::rowList<L>(
      kit::rows::triggerModeGroup<L>(triggerSystem, triggerEntries),
      kit::rows::triggerInputGroup<L>(triggerSystem, triggerEntries), kit::rows::pulseFormGenerator<L>(0),
      kit::rows::pulseFormGenerator<L>(1), kit::rows::pulseFormGenerator<L>(2), kit::rows::pulseFormGenerator<L>(3),
      kit::rows::actionCommandGroup<L>(triggerSystem), kit::rows::triggerOutSelect<L>(triggerSystem, 0, 6),
      kit::rows::triggerOutSelect<L>(triggerSystem, 1, 7), kit::rows::triggerOutSelect<L>(triggerSystem, 2, 5),
      kit::rows::triggerOutSelect<L>(triggerSystem, 3, 5), kit::rows::triggerOutputStatisticsGroup<L>(triggerEntries));
}

}  // namespace rows

}  // namespace velm::linkaggregation
