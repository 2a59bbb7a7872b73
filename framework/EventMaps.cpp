/*
 * Builds the read-only event maps from a builder's assignments and looks names up in them. build
 * sizes an open-addressed table of slot indices, merges a repeated name into its first entry, then
 * copies every text into one buffer; find probes that table linearly.
 */
#include "framework/EventMaps.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace velm {

const EventMaps::Named* EventMaps::find(std::string_view name, std::size_t hash) const {
  if (slots.empty()) {
    return nullptr;
  }
  const std::size_t last = slots.size() - 1;
  // Linear probing wrapped by the power-of-two mask: with 8 slots and hash 13 the probe visits 5,
  // 6, 7, 0. A table at most half full always has a free slot, which ends the loop.
  for (std::size_t at = hash & last;; at = (at + 1) & last) {
    const std::uint32_t slot = slots[at];
    if (slot == 0) {
      return nullptr;
    }
    const Named& entry = byName[slot - 1];
    if (entry.hash == hash && text(entry) == name) {
      return &entry;
    }
  }
}

EventMaps EventMaps::Builder::build() const {
  // Keeps the 2n+1 slots and the index-plus-one slot values within uint32.
  if (byName.size() > std::numeric_limits<std::uint32_t>::max() / 2) {
    throw std::length_error("too many event names");
  }
  EventMaps maps;
  // The entries point at the texts handed in until these are copied below.
  std::vector<std::string_view> given;
  given.reserve(byName.size());
  maps.byName.reserve(byName.size());
  // Three names give bit_ceil(7) = 8 slots; no names give a single free slot.
  maps.slots.assign(std::bit_ceil(2 * byName.size() + 1), 0);
  const std::size_t last = maps.slots.size() - 1;
  std::size_t bytes = 0;
  for (const Assignment& assignment : byName) {
    const std::size_t hash = assignment.hash;
    for (std::size_t at = hash & last;; at = (at + 1) & last) {
      std::uint32_t& slot = maps.slots[at];
      if (slot == 0) {
        maps.byName.push_back({hash, 0, static_cast<std::uint32_t>(assignment.name.size()), assignment.mask});
        given.push_back(assignment.name);
        slot = static_cast<std::uint32_t>(maps.byName.size());
        bytes += assignment.name.size() + 1;
        break;
      }
      Named& entry = maps.byName[slot - 1];
      // Compared with the texts handed in, as the entry's offset is set only below; a repeated
      // name keeps its first position and takes the later mask.
      if (entry.hash == hash && given[slot - 1] == assignment.name) {
        entry.mask = assignment.mask;
        break;
      }
    }
  }
  for (std::size_t bit = 0; bit < bitCount; ++bit) {
    if ((bitsNamed >> bit & 1) != 0) {
      bytes += nameOfBit[bit].size() + 1;
    }
  }
  if (bytes > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("event names too long");
  }

  maps.texts = std::make_unique_for_overwrite<char[]>(bytes);
  std::size_t at = 0;
  const auto keep = [&maps, &at](std::string_view name) {
    const auto start = static_cast<std::uint32_t>(at);
    // memcpy is not handed an empty view's data, which may be null.
    if (!name.empty()) {
      std::memcpy(maps.texts.get() + at, name.data(), name.size());
    }
    at += name.size();
    maps.texts[at++] = '\0';
    return start;
  };
  for (std::size_t i = 0; i < given.size(); ++i) {
    maps.byName[i].at = keep(given[i]);
  }
  for (std::size_t bit = 0; bit < bitCount; ++bit) {
    if ((bitsNamed >> bit & 1) != 0) {
      maps.textOfBit[bit] = keep(nameOfBit[bit]);
    }
  }
  maps.bitsNamed = bitsNamed;
  return maps;
}

}  // namespace velm
