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

template <const Identity& identity, const auto& rows, const auto& rules,
          const kit::HardwareNameList<kit::Family>& (*designNames)()>
struct Tables {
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
  static constexpr auto registry = kit::registryOf(rows);
  static constexpr auto treeRows = kit::treeRows(rows, tree::nodes);
  // A register of 64 bits or more shows the largest signed 64-bit value.
  static constexpr kit::AppletTreeDefinition treeDefinition{
      .portCount = portCount,
      .categories = tree::categories,
      .rows = treeRows,
      .wideRegisterMaximum = kit::wideRegisterMaximumSigned,
  };
  static constexpr auto configKeys = kit::bindConfigKeys(rows, values::keys);
  static constexpr auto defaultRows = kit::defaultRows(rows, values::defaults);
  static constexpr kit::AppletDescription<Layer> description{
      .data = data,
      .rows = rows,
      .limitRules = rules,
      .registry = registry,
      .eventSchedule = portByPortEventSchedule,
      .tree = treeDefinition,
      .configKeys = configKeys,
      .defaults = defaultRows,
      .initTriggerOutputs = &kit::initTriggerOutputs<Layer>,
  };

  // The symbols of every enumeration the rows accept.
  static constexpr auto enumTables = kit::enumTablesOf<kit::enumTableCount(rows)>(rows);
  static constexpr std::array<std::int32_t, portCount> perDmaCodes{identity.perDmaCode, identity.perDmaCode,
                                                                   identity.perDmaCode, identity.perDmaCode};
  static constexpr kit::AppletLibrary<Layer> library{
      .identity = identity.info,
      .infoKeys = kit::fourPortInfoKeys,
      .revision = revision,
      .description = description,
      .perDmaCodes = perDmaCodes,
      .iconPixel = identity.iconPixel,
      .enumTables = enumTables,
  };

  static_assert(std::size(rows) == 82 && std::size(treeRows) == 75);
  static_assert(std::size(configKeys) == 44 && std::size(defaultRows) == 44);
  static_assert(kit::passKeyCount<Layer>(configKeys, &kit::BoundConfigKey<Layer>::firstPass) == 41);
  static_assert(kit::passKeyCount<Layer>(configKeys, &kit::BoundConfigKey<Layer>::secondPass) == 43);
  static_assert(kit::isWellFormedRows<Layer>(rows));
  static_assert(kit::isWellFormedParameterTable(registry));
  static_assert(kit::isWellFormedConfigKeys<Layer>(configKeys));
  static_assert(kit::areWellFormedEnumTables(enumTables));
  static_assert(kit::everyFormatHasAPixelSize(kit::rowNamed<Layer>(rows, "FG_GBE_CAMTYPE").accepts.entries,
                                              identity.pixelSizes));
};

}  // namespace velm::areascan::median
