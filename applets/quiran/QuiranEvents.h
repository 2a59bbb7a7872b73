#pragma once

// Quiran's event aliases are Ostrel's 52; Quiran registers them in four
// steps, one per camera port: a pass over the runtime events, then the
// port's frame start and end, the sixteen trigger input edges, the port's
// five monitoring events and its two transfer events. So a later port's pass
// gives an earlier port's kind-1 events their own names back.

#include <cstddef>
#include <span>
#include <string_view>

#include "applets/common/ParameterRegistry.h"
#include "applets/ostrel/OstrelEvents.h"

namespace velm::quiran {

namespace events {

using Aliases = std::span<const kit::EventAlias>;

// Ostrel's table: port 0's frame events, the sixteen edges, port 0's seven
// others; then each later port's nine.
inline constexpr Aliases table = ostrel::eventAliases;
inline constexpr Aliases edges = table.subspan(2, 16);

constexpr std::size_t portStart(std::size_t port) { return port == 0 ? 0 : 25 + 9 * (port - 1); }
constexpr Aliases frameAliases(std::size_t port) { return table.subspan(portStart(port), 2); }
constexpr Aliases otherAliases(std::size_t port) { return table.subspan(portStart(port) + (port == 0 ? 18 : 2), 7); }

constexpr bool startsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}
constexpr bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Each port's lists hold that port's aliases, the edges only the edges.
constexpr bool splitsByPort() {
  constexpr std::string_view digits[] = {"0", "1", "2", "3"};
  constexpr std::string_view letters[] = {"_A", "_B", "_C", "_D"};
  for (std::size_t port = 0; port < 4; ++port) {
    const Aliases frame = frameAliases(port);
    const Aliases other = otherAliases(port);
    if (!startsWith(frame[0].alias, "FG_START_OF_FRAME_CAM_PORT_") || !endsWith(frame[0].alias, digits[port]) ||
        !startsWith(frame[1].alias, "FG_END_OF_FRAME_CAM_PORT_") || !endsWith(frame[1].alias, digits[port]) ||
        !startsWith(other[0].alias, "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CAM") ||
        !endsWith(other[0].alias, digits[port]) || !endsWith(other[5].alias, letters[port]) ||
        !endsWith(other[6].alias, letters[port])) {
      return false;
    }
  }
  for (const kit::EventAlias& edge : edges) {
    if (!startsWith(edge.alias, "FG_TRIGGER_INPUT")) {
      return false;
    }
  }
  return true;
}

}  // namespace events

inline constexpr kit::EventStep eventSchedule[] = {
    {.aliases = {events::frameAliases(0), events::edges, events::otherAliases(0)}},
    {.aliases = {events::frameAliases(1), events::edges, events::otherAliases(1)}},
    {.aliases = {events::frameAliases(2), events::edges, events::otherAliases(2)}},
    {.aliases = {events::frameAliases(3), events::edges, events::otherAliases(3)}},
};

static_assert(events::table.size() == 52 && events::portStart(3) + 9 == 52);
static_assert(events::splitsByPort());

}  // namespace velm::quiran
