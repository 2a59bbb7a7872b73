#pragma once

// An applet of the line-scan layer: the layer's rows with the applet's own
// replacing some (by id), and what tells it from the others (its image file,
// the bytes per pixel of its camera formats, its Info and its icon). From
// these the layer derives every table of the applet while compiling:
// registry, tree, configuration keys, start-up defaults, symbols, Info and
// the library's definition. Include it in the one source of each applet
// library: it names that library's embedded image.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "applets/common/AppletLibrary.h"
#include "applets/common/FourPortTables.h"
#include "applets/common/ImagePath.h"
#include "applets/common/ParameterRegistry.h"
#include "applets/common/ParameterViews.h"
#include "applets/common/PngImage.h"
#include "applets/family/linescan/LineScanLimits.h"
#include "applets/family/linescan/LineScanNames.h"
#include "applets/family/linescan/LineScanParameters.h"
#include "applets/family/linescan/LineScanTree.h"

namespace velm::linescan {

// The icon of the line-scan applets: a square of scan lines crossed by the
// sensor's line, each applet in its own colours.
struct IconColours {
  kit::Rgba frame;
  // The scan lines from the top, repeating.
  std::array<kit::Rgba, 3> lines;
  kit::Rgba sensor;
};

constexpr kit::Rgba iconPixel(const IconColours& colours, std::size_t x, std::size_t y) {
  if (x < 2 || y < 2 || x > 29 || y > 29) {
    return {0, 0, 0, 0};
  }
  const bool border = x < 4 || y < 4 || x > 27 || y > 27;
  const bool betweenLines = (y - 4) % 4 == 3;
  if (border || betweenLines) {
    return colours.frame;
  }
  if (x == 9 || x == 10) {
    return colours.sensor;
  }
  return colours.lines[((y - 4) / 4) % colours.lines.size()];
}

struct Identity {
  kit::InfoIdentity info;
  // What FG_HAP_FILE answers.
  const char* hapFile;
  // The camera simulator's bytes per pixel of the applet's camera formats.
  std::span<const kit::PixelSize> pixelSizes;
  // Info's code of each DMA channel.
  std::int32_t perDmaCode;
  IconColours icon;
};

// How many rows the enumeration tables hold together: the applet's symbols.
constexpr std::size_t entryCount(std::span<const kit::NamedEnumTable> tables) {
  std::size_t count = 0;
  for (const kit::NamedEnumTable& table : tables) {
    count += table.entries.size();
  }
  return count;
}

template <typename Rows>
constexpr std::size_t writableRowCount(const Rows& rows) {
  std::size_t count = 0;
  for (const kit::Parameter<Layer>& row : rows) {
    count += row.writable() ? 1 : 0;
  }
  return count;
}

// No event aliases: one pass over the runtime events.
inline constexpr kit::EventStep eventSchedule[] = {{.aliases = {}}};

// What the kit's four-port tables take from the layer and the applet:
// sections and start-up defaults hold every stored value, in index order.
template <const Identity& identity, const auto& rows>
struct Parts {
  static constexpr kit::AppletData data{
      .portCount = portCount,
      .hapFile = identity.hapFile,
      .designNames = designNameList,
      .registerNames = registerNameList,
      .registerStarts = kit::cameraSimulatorShadowStarts,
      .pixelSizes = identity.pixelSizes,
      .fillLevel = kit::FillLevelSource::buffer,
  };
  static constexpr const auto& limitRules = limits::rules;
  static constexpr const auto& treeNodes = tree::nodes;
  static constexpr const auto& categories = tree::categories;
  static constexpr auto configKeys = kit::storedRowKeys<kit::storedRowCount(rows)>(rows);
  static constexpr auto defaults = kit::storedRows<kit::storedRowCount(rows)>(rows);
  static constexpr const auto& eventSchedule = linescan::eventSchedule;
  // No trigger outputs to prepare: the start-up goes from the tree to the
  // start-up defaults.
  static constexpr decltype(kit::AppletDescription<Layer>::initTriggerOutputs) initTriggerOutputs = {};
  static constexpr FrameworkRevision revision = linescan::revision;
  static constexpr const kit::InfoIdentity& info = identity.info;
  static constexpr std::int32_t perDmaCode = identity.perDmaCode;
  static constexpr kit::Rgba (*iconPixel)(std::size_t, std::size_t) = [](std::size_t x, std::size_t y) {
    return linescan::iconPixel(identity.icon, x, y);
  };
};

// Every table of one applet, from its identity and rows.
template <const Identity& identity, const auto& rows>
struct LineScanTables : kit::FourPortTables<Layer, Parts<identity, rows>, rows> {
  using Views = Parts<identity, rows>;
  static_assert(std::size(rows) == 38 && writableRowCount(rows) == 17);
  static_assert(std::size(LineScanTables::enumTables) == 5);
  static_assert(std::size(LineScanTables::treeRows) == 31);
  static_assert(std::size(Views::configKeys) == 17 && std::size(Views::defaults) == 17);
  static_assert(kit::everyFormatHasAPixelSize(kit::rowNamed<Layer>(rows, "FG_GBE_CAMTYPE").accepts.entries,
                                              identity.pixelSizes));
};

}  // namespace velm::linescan
