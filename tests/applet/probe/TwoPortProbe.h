#pragma once

// What the two-port probe applets on the kit's template share beside their
// rows: the frame of their tree, their Info (the name, two DMA indices of
// code 8, the embedded image, no symbols) and their library's definition on
// the earlier revision.

#include <cstddef>
#include <cstdint>
#include <span>

#include "applets/common/AppletObject.h"
#include "applets/common/InfoEngine.h"
#include "applets/common/TreeBuilder.h"
#include "framework/AppletDefinition.h"
#include "velm/applet_image.h"

namespace velm::probe {

constexpr kit::AppletTreeDefinition twoPortTree(std::span<const kit::TreeCategoryRow> categories,
                                                std::span<const kit::TreeNodeRow> rows) {
  return {
      .portCount = 2, .categories = categories, .rows = rows, .wideRegisterMaximum = kit::wideRegisterMaximumSigned};
}

// `Name` names a character array with static storage.
template <const char* Name>
std::int32_t twoPortInfo(std::int32_t key, std::uint32_t index, std::uint32_t sub, void* value, const char** text) {
  static constexpr kit::InfoKeyRow keys[] = {
      {.key = kit::INFO_APPLET_NAME, .answer = kit::InfoAnswer::text, .text = Name},
      {.key = kit::INFO_DMA_COUNT, .answer = kit::InfoAnswer::number, .number = 2},
  };
  static constexpr std::int32_t perDmaCodes[] = {8, 8};
  static constexpr kit::AppletInfo info{
      .keys = keys,
      .perDmaCodes = perDmaCodes,
      .icon = {},
      .appletImage =
          [] {
            return std::span<const unsigned char>(static_cast<const unsigned char*>(velmAppletImage),
                                                  static_cast<std::size_t>(velmAppletImageSize));
          },
      .symbols = []() -> const kit::SymbolMap& {
        static const kit::SymbolMap map;
        return map;
      },
  };
  return kit::answerInfo(info, key, index, sub, value, text);
}

// The library's definition: a probe named `Name` on the earlier revision
// whose objects are the kit's applet over `description`.
template <const char* Name, typename Layer, const kit::AppletDescription<Layer>& description>
const AppletDefinition& twoPortDefinition() {
  static const AppletDefinition definition{
      .name = Name,
      .revision = FrameworkRevision::earlier,
      .image = velmAppletImage,
      .imageSize = velmAppletImageSize,
      .createObject = kit::createApplet<Layer, description>,
      .info = twoPortInfo<Name>,
  };
  return definition;
}

}  // namespace velm::probe
