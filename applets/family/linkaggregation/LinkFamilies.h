#pragma once

// The design elements that only the link-aggregation design has, as the
// kit's own-element families: the payload length and pixel format of each of
// a camera's two links, the channel swap, the two unused source selects and
// the camera's line length. Their names are in LinkNames.h.

#include "applets/common/HardwareFamilies.h"

namespace velm::linkaggregation::families {

inline constexpr kit::Family mtuSizeLink0 = kit::ownFamily(0);
inline constexpr kit::Family mtuSizeLink1 = kit::ownFamily(1);
inline constexpr kit::Family pixelFormatLink0 = kit::ownFamily(2);
inline constexpr kit::Family pixelFormatLink1 = kit::ownFamily(3);
inline constexpr kit::Family swap = kit::ownFamily(4);
inline constexpr kit::Family selectTop = kit::ownFamily(5);
inline constexpr kit::Family selectBottom = kit::ownFamily(6);
inline constexpr kit::Family cameraWidth = kit::ownFamily(7);

}  // namespace velm::linkaggregation::families
