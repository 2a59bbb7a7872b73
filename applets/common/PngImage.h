#pragma once

// A PNG file made while compiling: 8-bit RGBA pixels, no filtering, the
// image data in stored (uncompressed) deflate blocks. Small images only: it
// is meant for an applet's icon, drawn by a function of the pixel position.

#include <array>
#include <cstddef>
#include <cstdint>

namespace velm::kit {

struct Rgba {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
  std::uint8_t alpha;
};

// The applets' 32 x 32 icons are drawn in doubled coordinates about the
// centre, so that the centre lies on whole numbers: -31 to 31 in odd steps.
constexpr int iconCoordinate(std::size_t position) { return 2 * static_cast<int>(position) + 1 - 32; }

// Whether the pixel at doubled coordinates (dx, dy) lies outside a square
// of half-edge `halfEdge` with corners rounded to `cornerRadius`.
constexpr bool outsideRoundedSquare(int dx, int dy, int halfEdge, int cornerRadius) {
  const int cornerX = (dx < 0 ? -dx : dx) - halfEdge;
  const int cornerY = (dy < 0 ? -dy : dy) - halfEdge;
  const int outsideCorner = (cornerX > 0 ? cornerX * cornerX : 0) + (cornerY > 0 ? cornerY * cornerY : 0);
  return outsideCorner > cornerRadius * cornerRadius;
}

namespace png {

constexpr std::size_t maxStoredBlock = 65535;

constexpr std::size_t rawSize(std::size_t width, std::size_t height) { return height * (1 + width * 4); }

constexpr std::size_t zlibSize(std::size_t raw) {
  const std::size_t blocks = raw == 0 ? 1 : (raw + maxStoredBlock - 1) / maxStoredBlock;
  return 2 + blocks * 5 + raw + 4;
}

constexpr std::size_t fileSize(std::size_t width, std::size_t height) {
  // Signature, then IHDR, IDAT and IEND, each with length, type and CRC.
  return 8 + (12 + 13) + (12 + zlibSize(rawSize(width, height))) + 12;
}

constexpr std::uint32_t crc32(const unsigned char* bytes, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 1u) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
  }
  return crc ^ 0xFFFFFFFFu;
}

template <std::size_t Size>
struct Writer {
  std::array<unsigned char, Size> bytes{};
  std::size_t at = 0;

  constexpr void byte(std::uint32_t value) { bytes[at++] = static_cast<unsigned char>(value & 0xFFu); }
  constexpr void bigEndian32(std::uint32_t value) {
    byte(value >> 24);
    byte(value >> 16);
    byte(value >> 8);
    byte(value);
  }
  constexpr void littleEndian16(std::uint32_t value) {
    byte(value);
    byte(value >> 8);
  }
  constexpr void text(const char* value) {
    for (; *value != '\0'; ++value) {
      byte(static_cast<unsigned char>(*value));
    }
  }
  // The chunk's CRC covers its type and data, which start 4 bytes after `lengthAt`.
  constexpr void closeChunk(std::size_t lengthAt) {
    const std::size_t typeAt = lengthAt + 4;
    const auto dataSize = static_cast<std::uint32_t>(at - typeAt - 4);
    const std::size_t end = at;
    at = lengthAt;
    bigEndian32(dataSize);
    at = end;
    bigEndian32(crc32(bytes.data() + typeAt, end - typeAt));
  }
};

}  // namespace png

// `pixel(x, y)` gives the colour of each pixel, rows from the top.
template <std::size_t Width, std::size_t Height, typename PixelFunction>
constexpr std::array<unsigned char, png::fileSize(Width, Height)> makeRgbaPng(PixelFunction pixel) {
  static_assert(Width > 0 && Height > 0);
  png::Writer<png::fileSize(Width, Height)> out;
  constexpr unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const unsigned char signatureByte : signature) {
    out.byte(signatureByte);
  }

  std::size_t chunk = out.at;
  out.bigEndian32(0);
  out.text("IHDR");
  out.bigEndian32(static_cast<std::uint32_t>(Width));
  out.bigEndian32(static_cast<std::uint32_t>(Height));
  out.byte(8);  // bits per sample
  out.byte(6);  // colour type: RGBA
  out.byte(0);  // deflate
  out.byte(0);  // adaptive filtering (every row: filter 0)
  out.byte(0);  // not interlaced
  out.closeChunk(chunk);

  chunk = out.at;
  out.bigEndian32(0);
  out.text("IDAT");
  out.byte(0x78);  // deflate, 32K window
  out.byte(0x01);  // no dictionary, header check bits
  std::array<unsigned char, png::rawSize(Width, Height)> raw{};
  std::size_t r = 0;
  for (std::size_t y = 0; y < Height; ++y) {
    raw[r++] = 0;
    for (std::size_t x = 0; x < Width; ++x) {
      const Rgba colour = pixel(x, y);
      raw[r++] = colour.red;
      raw[r++] = colour.green;
      raw[r++] = colour.blue;
      raw[r++] = colour.alpha;
    }
  }
  std::uint32_t adlerLow = 1;
  std::uint32_t adlerHigh = 0;
  for (std::size_t start = 0; start < raw.size(); start += png::maxStoredBlock) {
    const std::size_t length = raw.size() - start < png::maxStoredBlock ? raw.size() - start : png::maxStoredBlock;
    const bool last = start + length == raw.size();
    out.byte(last ? 1 : 0);
    out.littleEndian16(static_cast<std::uint32_t>(length));
    out.littleEndian16(static_cast<std::uint32_t>(~length & 0xFFFFu));
    for (std::size_t i = start; i < start + length; ++i) {
      out.byte(raw[i]);
      adlerLow = (adlerLow + raw[i]) % 65521u;
      adlerHigh = (adlerHigh + adlerLow) % 65521u;
    }
  }
  out.bigEndian32((adlerHigh << 16) | adlerLow);
  out.closeChunk(chunk);

  chunk = out.at;
  out.bigEndian32(0);
  out.text("IEND");
  out.closeChunk(chunk);
  return out.bytes;
}

}  // namespace velm::kit
