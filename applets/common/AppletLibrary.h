#pragma once

// The library side of an applet, written once: its definition (name,
// framework revision, embedded image, the kit's applet object over its
// description) and its Info (identity keys, one code per DMA channel, icon,
// embedded image, the symbols of its enumeration tables). An applet states
// only its data, as an AppletLibrary. Include this header in the one source
// of a library that defines appletDefinition(): it names that library's
// embedded image.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "applets/common/AppletObject.h"
#include "applets/common/EnumTables.h"
#include "applets/common/InfoEngine.h"
#include "applets/common/PngImage.h"
#include "framework/AppletDefinition.h"
#include "velm/applet_image.h"

namespace velm::kit {

// What an applet library states about itself.
template <typename Layer>
struct AppletLibrary {
  // Its name (the library's and the type's) and Info's identity texts.
  InfoIdentity identity;
  // Info's key table of the applet's framework revision and port count,
  // over the identity: fourPortInfoKeys or twoPortInfoKeys.
  std::array<InfoKeyRow, 35> (*infoKeys)(const InfoIdentity& identity);
  FrameworkRevision revision;
  const AppletDescription<Layer>& description;
  // One code per DMA channel; their number bounds the per-DMA keys.
  std::span<const std::int32_t> perDmaCodes;
  // The icon's colour at (x, y) of 32 x 32.
  Rgba (*iconPixel)(std::size_t x, std::size_t y);
  // The symbols Info answers: every entry of these tables.
  std::span<const NamedEnumTable> enumTables;
};

// The hardware-applet image linked into this library, handed out whole.
inline std::span<const unsigned char> embeddedAppletImage() {
  return {velmAppletImage, static_cast<std::size_t>(velmAppletImageSize)};
}

// The library's Info, from what it states.
template <typename Layer, const AppletLibrary<Layer>& library>
struct LibraryInfo {
  static constexpr auto keys = library.infoKeys(library.identity);
  static constexpr auto icon = makeRgbaPng<32, 32>(library.iconPixel);

  // Built on the first symbol query (thread-safe as a function-local
  // static) and released when the library is unloaded.
  static const SymbolMap& symbols() {
    static const SymbolMap map = buildSymbolMap(library.enumTables);
    return map;
  }

  static constexpr AppletInfo info{
      .keys = keys,
      .perDmaCodes = library.perDmaCodes,
      .icon = icon,
      .appletImage = embeddedAppletImage,
      .symbols = symbols,
  };

  static std::int32_t answer(std::int32_t key, std::uint32_t index, std::uint32_t sub, void* value, const char** text) {
    return answerInfo(info, key, index, sub, value, text);
  }
};

// What the library's appletDefinition() returns.
template <typename Layer, const AppletLibrary<Layer>& library>
const AppletDefinition& libraryDefinition() {
  static const AppletDefinition definition{
      .name = library.identity.name,
      .revision = library.revision,
      .image = velmAppletImage,
      .imageSize = velmAppletImageSize,
      .createObject = createApplet<Layer, library.description>,
      .info = LibraryInfo<Layer, library>::answer,
  };
  return definition;
}

}  // namespace velm::kit
