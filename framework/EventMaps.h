#pragma once

// The events an applet object publishes: a mask by name and a name by mask.
// Filled once at start-up, read-only afterwards. An event is one bit of a
// 64-bit mask, so the names by mask are an array by bit; the masks by name
// are an open-addressed hash table; every text is in one buffer of the maps'
// own. A start-up of an image with many events makes a few allocations, not
// two per name, and compares no two names but equal ones.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace velm {

class EventMaps {
 public:
  static constexpr std::size_t bitCount = 64;

  // Eight bytes at a time, each word mixed in by a multiply; the last word
  // overlaps the one before when the length is no multiple of eight. Event
  // names share long beginnings, so every byte goes in. The same at compile
  // time, where an applet's own names are hashed once for good.
  static constexpr std::size_t hashOf(std::string_view name) noexcept {
    constexpr std::uint64_t spread = 0x9E3779B97F4A7C15u;
    const char* at = name.data();
    std::size_t left = name.size();
    std::uint64_t hash = left * spread;
    const auto mix = [&hash](std::uint64_t word) { hash = (std::rotl(hash, 5) ^ word) * spread; };
    if (left < sizeof(std::uint64_t)) {
      std::uint64_t word = 0;
      for (std::size_t i = 0; i < left; ++i) {
        word = word << 8 | static_cast<unsigned char>(at[i]);
      }
      mix(word);
    } else {
      for (; left > sizeof(std::uint64_t); at += sizeof(std::uint64_t), left -= sizeof(std::uint64_t)) {
        mix(wordAt(at));
      }
      mix(wordAt(name.data() + name.size() - sizeof(std::uint64_t)));
    }
    return static_cast<std::size_t>(hash ^ hash >> 29);
  }

  // Assignments made in order; a later one of a name, or of a bit, replaces
  // the earlier one. The texts handed in need to live only until build().
  class Builder {
   public:
    Builder() { byName.reserve(128); }
    // `hash` is hashOf(name).
    void setMask(std::string_view name, std::uint64_t mask, std::size_t hash) { byName.push_back({name, mask, hash}); }
    // `bit` below bitCount.
    void setName(std::size_t bit, std::string_view name) {
      nameOfBit[bit] = name;
      bitsNamed |= std::uint64_t{1} << bit;
    }
    EventMaps build() const;

   private:
    struct Assignment {
      std::string_view name;
      std::uint64_t mask;
      std::size_t hash;
    };
    std::vector<Assignment> byName;
    std::array<std::string_view, bitCount> nameOfBit{};
    std::uint64_t bitsNamed = 0;
  };

  // The mask published under `name`, or none.
  std::optional<std::uint64_t> maskOf(std::string_view name) const {
    const Named* entry = find(name, hashOf(name));
    return entry != nullptr ? std::optional<std::uint64_t>(entry->mask) : std::nullopt;
  }
  // The name published for a one-bit mask; null for none (also for a mask of
  // no bit or of several). Valid as long as the maps.
  const char* nameOf(std::uint64_t mask) const {
    if (!std::has_single_bit(mask)) {
      return nullptr;
    }
    const std::size_t bit = static_cast<std::size_t>(std::countr_zero(mask));
    return (bitsNamed >> bit & 1) != 0 ? texts.get() + textOfBit[bit] : nullptr;
  }

  // Every name with its mask, in the order each name was first assigned.
  template <typename Visit>
  void forEachName(Visit visit) const {
    for (const Named& entry : byName) {
      visit(text(entry), entry.mask);
    }
  }
  // Every named mask with its name, in mask order.
  template <typename Visit>
  void forEachMask(Visit visit) const {
    for (std::size_t bit = 0; bit < bitCount; ++bit) {
      if ((bitsNamed >> bit & 1) != 0) {
        visit(std::uint64_t{1} << bit, std::string_view(texts.get() + textOfBit[bit]));
      }
    }
  }

 private:
  static_assert(std::endian::native == std::endian::little, "words are read as their bytes in memory");
  static constexpr std::uint64_t wordAt(const char* at) noexcept {
    if (std::is_constant_evaluated()) {
      std::uint64_t word = 0;
      for (std::size_t i = 0; i < sizeof word; ++i) {
        word |= std::uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
      }
      return word;
    }
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
  }
  struct Named {
    std::size_t hash;
    std::uint32_t at;
    std::uint32_t length;
    std::uint64_t mask;
  };
  std::string_view text(const Named& entry) const { return {texts.get() + entry.at, entry.length}; }
  const Named* find(std::string_view name, std::size_t hash) const;

  // Every text, each followed by a zero byte; entries hold offsets into it.
  std::unique_ptr<char[]> texts;
  std::vector<Named> byName;
  // Index + 1 into byName, 0 for a free slot; a power of two, at most half full.
  std::vector<std::uint32_t> slots;
  std::array<std::uint32_t, bitCount> textOfBit{};
  std::uint64_t bitsNamed = 0;
};

}  // namespace velm
