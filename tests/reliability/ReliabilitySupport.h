#pragma once

// What the reliability tests share: Ostrel started through its exports on a
// simulated board, values of each parameter's own kind as the exports take
// them, the stand-ins' calls that reach velmsdk5 or the board, and the log
// of a start-up's failed writes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/applet/AppletHarness.h"
#include "tests/support/WholeFile.h"
#include "velm/parameter_values.h"

namespace velm::test {

// A value as a caller of set and get hands it over: the type argument and
// the bytes the pointer shows (for the table form, the record and the
// elements behind it).
struct ExportValue {
  std::int32_t type = PARAM_TYPE_UINT32;
  std::vector<unsigned char> bytes;
  std::vector<std::uint32_t> elements;

  static ExportValue uint32(std::uint32_t value) {
    ExportValue v;
    v.bytes.resize(sizeof value);
    std::memcpy(v.bytes.data(), &value, sizeof value);
    return v;
  }
  static ExportValue real(double value) {
    ExportValue v;
    v.type = PARAM_TYPE_DOUBLE;
    v.bytes.resize(sizeof value);
    std::memcpy(v.bytes.data(), &value, sizeof value);
    return v;
  }
  static ExportValue text(const std::string& value) {
    ExportValue v;
    v.bytes.assign(value.begin(), value.end());
    v.bytes.push_back(0);
    return v;
  }
  static ExportValue entry(std::uint32_t value, std::uint32_t index) {
    ExportValue v;
    v.type = PARAM_TYPE_TABLE_ENTRY;
    const TableParameterEntry record{.value = value, .index = index};
    v.bytes.resize(sizeof record);
    std::memcpy(v.bytes.data(), &record, sizeof record);
    return v;
  }
  static ExportValue range(std::uint32_t start, std::vector<std::uint32_t> values) {
    ExportValue v;
    v.type = PARAM_TYPE_TABLE;
    v.elements = std::move(values);
    const TableParameterValue record{.elementType = PARAM_TYPE_UINT32,
                                     .startIndex = start,
                                     .count = static_cast<std::uint32_t>(v.elements.size()),
                                     .padding12 = 0,
                                     .values = nullptr};
    v.bytes.resize(sizeof record);
    std::memcpy(v.bytes.data(), &record, sizeof record);
    return v;
  }

  // A value of the same form for a get to fill: the entry keeps its index,
  // the range its start and count; text and numbers get room for any result.
  ExportValue emptyCopy() const {
    ExportValue v = *this;
    std::fill(v.elements.begin(), v.elements.end(), 0u);
    if (type == PARAM_TYPE_TABLE_ENTRY) {
      TableParameterEntry record{};
      std::memcpy(&record, v.bytes.data(), sizeof record);
      record.value = 0;
      std::memcpy(v.bytes.data(), &record, sizeof record);
    } else if (type != PARAM_TYPE_TABLE) {
      v.bytes.assign(1024, 0);
    }
    return v;
  }

  // The pointer set and get receive.
  void* pointer() {
    if (type == PARAM_TYPE_TABLE) {
      TableParameterValue record{};
      std::memcpy(&record, bytes.data(), sizeof record);
      record.values = elements.data();
      std::memcpy(bytes.data(), &record, sizeof record);
    }
    return bytes.data();
  }

  // What a get wrote: the bytes without the record's pointer, and the elements.
  std::vector<unsigned char> contents() const {
    std::vector<unsigned char> all(bytes.begin(), bytes.end());
    if (type == PARAM_TYPE_TABLE) {
      all.resize(offsetof(TableParameterValue, values));
    }
    const auto* raw = reinterpret_cast<const unsigned char*>(elements.data());
    all.insert(all.end(), raw, raw + elements.size() * sizeof(std::uint32_t));
    return all;
  }
};

inline std::int32_t setValue(AppletSession& session, std::int32_t id, ExportValue value, std::uint32_t dma) {
  return session.exports().setParameterWithType(session.handle(), id, value.pointer(), dma, value.type);
}

// The get of a value of that form; the status and what it wrote.
struct ReadBack {
  std::int32_t status = 0;
  std::vector<unsigned char> contents;
  bool operator==(const ReadBack&) const = default;
};

inline ReadBack getValue(AppletSession& session, std::int32_t id, const ExportValue& form, std::uint32_t dma) {
  ExportValue value = form.emptyCopy();
  const std::int32_t status =
      session.exports().getParameterWithType(session.handle(), id, value.pointer(), dma, value.type);
  return {status, value.contents()};
}

// Calls of the SDK's parameter access and of the register library: what a
// setter does to the hardware.
inline bool isHardwareCall(const VelmsimCall& call) {
  switch (call.function) {
    case VELMSIM_FN_SET_PARAMETER_WITH_TYPE:
    case VELMSIM_FN_GET_PARAMETER_WITH_TYPE:
    case VELMSIM_FN_SET_PARAMETER:
    case VELMSIM_FN_GET_PARAMETER:
    case VELMSIM_FN_WRITE_BOARD_REGISTER:
    case VELMSIM_FN_READ_BOARD_REGISTER:
      return true;
    default:
      return false;
  }
}

// The camera port a start-up's call is for: a design parameter's DMA index,
// the digit that ends a register's name (CamGenWidth2).
inline std::int32_t portOfCall(const VelmsimCall& call) {
  if (call.function == VELMSIM_FN_WRITE_BOARD_REGISTER || call.function == VELMSIM_FN_READ_BOARD_REGISTER) {
    const std::string name = call.name;
    return name.empty() ? -1 : name.back() - '0';
  }
  return static_cast<std::int32_t>(call.dma);
}

// The log a start-up writes its failed writes to: VELM_LOG_FILE names a file
// in a scratch directory for the object's life.
class StartUpLog {
 public:
  StartUpLog() : variable("VELM_LOG_FILE", path()) {}

  std::string path() const { return directory.path() + "/applet.log"; }
  bool exists() const { return std::filesystem::exists(path()); }
  void remove() const { std::filesystem::remove(path()); }
  // The whole text, read as text (line ends "\n" on every platform); "" when
  // no log was made.
  std::string text() const { return exists() ? readTextFile(path()) : std::string(); }
  // The log's own lines ("norvaneIV::..."), the banners left out.
  std::vector<std::string> lines() const {
    std::vector<std::string> kept;
    std::istringstream in(text());
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with("norvaneIV::")) {
        kept.push_back(line);
      }
    }
    return kept;
  }

 private:
  TemporaryDirectory directory;
  ScopedEnvironment variable;
};

}  // namespace velm::test
