#pragma once

// The Bayer pattern and the white-balance gains of a colour port, once for
// every applet that has them: the pattern table, the values a port keeps
// and the parameter rows. An applet gives what is its own: the highest gain
// its white balance takes and where the pattern goes.

#include <array>
#include <cstdint>

#include "applets/common/EnumTables.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/ParameterRows.h"
#include "velm/ParameterNode.h"

namespace velm::kit {

// FG_BAYERINIT: the colour order of the first pixels from the image's top
// left corner.
inline constexpr EnumEntry bayerPatterns[] = {
    {.displayName = "Green Followed By Red", .value = 3, .symbolName = "GreenFollowedByRed"},
    {.displayName = "Green Followed By Blue", .value = 0, .symbolName = "GreenFollowedByBlue"},
    {.displayName = "Red Followed By Green", .value = 2, .symbolName = "RedFollowedByGreen"},
    {.displayName = "Blue Followed By Green", .value = 1, .symbolName = "BlueFollowedByGreen"},
};

// The values of a colour port: the pattern and the gains as plain factors.
struct WhiteBalanceCache {
  std::uint32_t bayerInit;
  double scalingFactorBlue;
  double scalingFactorGreen;
  double scalingFactorRed;
};

namespace rows {

// FG_BAYERINIT: a row of the pattern table, written unchanged to each of
// `writes` in order; a failing write puts back the ones before it.
template <typename Layer>
constexpr Parameter<Layer> bayerInit(std::uint32_t start, WriteTargets writes) {
  return {.name = "FG_BAYERINIT",
          .accepts = {.entries = bayerPatterns},
          .start = start,
          .field = &Layer::Cache::bayerInit,
          .writes = writes};
}

// One gain of the white balance, kept in `field`.
template <typename Layer>
constexpr Parameter<Layer> whiteBalanceGain(const char* name, double Layer::Cache::*field, Family coefficient,
                                            double maximum) {
  // A gain that is not a number would reach the hardware as one: refused.
  return {.name = name,
          .kind = ValueKind::real,
          .accepts = {.minReal = 0.0, .maxReal = maximum, .finite = true},
          .startReal = 1.0,
          .realField = field,
          .writes = coefficient};
}

// The three gains, blue, green, red: 0.0 up to `maximum` (both taken),
// starting neutral at 1.0, each written as a double to its colour's
// coefficient.
template <typename Layer>
constexpr std::array<Parameter<Layer>, 3> whiteBalanceGains(double maximum) {
  return {whiteBalanceGain<Layer>("FG_SCALINGFACTOR_BLUE", &Layer::Cache::scalingFactorBlue,
                                  Family::WhiteBlueCoefficient, maximum),
          whiteBalanceGain<Layer>("FG_SCALINGFACTOR_GREEN", &Layer::Cache::scalingFactorGreen,
                                  Family::WhiteGreenCoefficient, maximum),
          whiteBalanceGain<Layer>("FG_SCALINGFACTOR_RED", &Layer::Cache::scalingFactorRed, Family::WhiteRedCoefficient,
                                  maximum)};
}

}  // namespace rows

}  // namespace velm::kit
