#pragma once

// An applet of the median layer (MedianLayer.h): its rows over the layer's
// record, with what tells the applet apart (its region's rules, its design
// names, its image file, the bytes per pixel of its camera formats, its Info
// and icon). From these every table of the applet follows while compiling:
// registry, tree, configuration keys, start-up defaults, symbols, Info and
// the library's definition. Events, tree nodes and categories, keys and
// default names and the trigger system are the layer's. Include it in the
// one source of each applet library.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "applets/common/AppletLibrary.h"
#include "applets/common/ConfigValues.h"
#include "applets/common/FourPortTables.h"
#include "applets/common/ImagePath.h"
#include "applets/common/ParameterViews.h"
#include "applets/common/PngImage.h"
#include "applets/common/TriggerRows.h"
#include "applets/family/areascan/AreaScanEvents.h"
#include "applets/family/areascan/AreaScanNames.h"
#include "applets/family/areascan/AreaScanTrigger.h"
#include "applets/family/areascan/MedianLayer.h"

namespace velm::areascan::median {

struct Identity {
  kit::InfoIdentity info;
  // What FG_HAP_FILE answers.
  const char* hapFile;
  // The camera simulator's bytes per pixel of the applet's camera formats.
  std::span<const kit::PixelSize> pixelSizes;
  // Info's code of each DMA channel.
  std::int32_t perDmaCode;
  // The icon's colour at (x, y) of 32 x 32.
  kit::Rgba (*iconPixel)(std::size_t x, std::size_t y);
};

// What the kit's four-port tables take from the layer and the applet.
template <const Identity& identity, const auto& rows, const auto& rules,
          const kit::HardwareNameList<kit::Family>& (*designNames)()>
struct Parts {
  static constexpr kit::AppletData data{
      .portCount = portCount,
      .hapFile = identity.hapFile,
      .designNames = designNames,
      .registerNames = registerNameList,
      .registerStarts = kit::cameraSimulatorShadowStarts,
      .pixelSizes = identity.pixelSizes,
      .fillLevel = kit::FillLevelSource::buffer,
      .trigger = &triggerSystem,
  };
  static constexpr const auto& limitRules = rules;
  static constexpr const auto& treeNodes = tree::nodes;
  static constexpr const auto& categories = tree::categories;
  static constexpr auto configKeys = kit::bindConfigKeys(rows, values::keys);
  static constexpr auto defaults = kit::defaultRows(rows, values::defaults);
  static constexpr const auto& eventSchedule = portByPortEventSchedule;
  static constexpr decltype(kit::AppletDescription<Layer>::initTriggerOutputs) initTriggerOutputs =
      &kit::initTriggerOutputs<Layer>;
  static constexpr FrameworkRevision revision = areascan::revision;
  static constexpr const kit::InfoIdentity& info = identity.info;
  static constexpr std::int32_t perDmaCode = identity.perDmaCode;
  static constexpr auto iconPixel = identity.iconPixel;
};

template <const Identity& identity, const auto& rows, const auto& rules,
          const kit::HardwareNameList<kit::Family>& (*designNames)()>
struct Tables : kit::FourPortTables<Layer, Parts<identity, rows, rules, designNames>, rows> {
  using Views = Parts<identity, rows, rules, designNames>;
  static_assert(std::size(rows) == 82 && std::size(Tables::treeRows) == 75);
  static_assert(std::size(Views::configKeys) == 44 && std::size(Views::defaults) == 44);
  static_assert(kit::passKeyCount<Layer>(Views::configKeys, &kit::BoundConfigKey<Layer>::firstPass) == 41);
  static_assert(kit::passKeyCount<Layer>(Views::configKeys, &kit::BoundConfigKey<Layer>::secondPass) == 43);
  static_assert(kit::everyFormatHasAPixelSize(kit::rowNamed<Layer>(rows, "FG_GBE_CAMTYPE").accepts.entries,
                                              identity.pixelSizes));
};

}  // namespace velm::areascan::median
