#pragma once

// The hardware names of an applet layer: the design parameters it reaches
// through velmsdk5 and the registers it writes through velm_hw. An applet
// does not list its names one by one; it lists families as rows (how a
// family's name is formed from a camera port, which ports have it) grouped
// in blocks (port by port, or element by element), and the list is built from
// them in resolution order. Code then names a hardware element by (family,
// port), never by its position in the list, so applets whose lists are
// shifted against each other share the accessors. Where the design keeps its
// common trigger block (which process) is the applet's own data.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velm::kit {

inline constexpr std::int32_t maxHardwarePorts = 4;

// How a family's name is formed for camera port p.
enum class NameForm : std::uint8_t {
  // "Device1_Process" p "_" element: camera port p is processing process p.
  process,
  // "Device1_Process" t "_Trigger_TriggerCam" p "_" element, t the trigger
  // block's process: port p's part of the common trigger block.
  triggerCam,
  // "Device1_Process" t "_Trigger_Monitoring_" element p afterPort: the port
  // sits inside the element.
  monitoring,
  // element as it stands: one name that every port shares.
  whole,
  // "Device1_Process" t "_Trigger_" element: one name of the common trigger
  // block that every port shares.
  triggerShared,
  // element p: a register name such as "CamGenRoll3".
  registerName,
};

// The camera ports that have a family (a whole name is shared by all).
enum class PortRange : std::uint8_t {
  everyPort,
  // Not port 0: the synchronised trigger mode exists for the others only.
  fromSecondPort,
};

template <typename Family>
struct NameRow {
  Family family;
  NameForm form;
  const char* element;
  const char* afterPort = "";
  PortRange ports = PortRange::everyPort;
};

enum class NameOrder : std::uint8_t {
  // For each port in turn, every row of the block.
  portByPort,
  // For each row in turn, every port.
  elementByElement,
};

template <typename Family>
struct NameBlock {
  NameOrder order;
  std::span<const NameRow<Family>> rows;
};

constexpr bool portHasName(PortRange ports, std::int32_t port) { return ports == PortRange::everyPort || port > 0; }

// A name that every port shares: listed once, with port 0.
constexpr bool isSharedName(NameForm form) { return form == NameForm::whole || form == NameForm::triggerShared; }

// Visits every (row, port) of the blocks in resolution order; a shared name
// is visited once, with port 0.
template <typename Family, typename Visit>
constexpr void forEachName(std::span<const NameBlock<Family>> blocks, std::int32_t portCount, Visit&& visit) {
  for (const NameBlock<Family>& block : blocks) {
    const auto visitOne = [&](std::size_t rowIndex, std::int32_t port) {
      const NameRow<Family>& row = block.rows[rowIndex];
      if (isSharedName(row.form) ? port == 0 : portHasName(row.ports, port)) {
        visit(row, port);
      }
    };
    if (block.order == NameOrder::portByPort) {
      for (std::int32_t port = 0; port < portCount; ++port) {
        for (std::size_t i = 0; i < block.rows.size(); ++i) {
          visitOne(i, port);
        }
      }
    } else {
      for (std::size_t i = 0; i < block.rows.size(); ++i) {
        for (std::int32_t port = 0; port < portCount; ++port) {
          visitOne(i, port);
        }
      }
    }
  }
}

// Number of names the blocks give; lets an applet check its list's length
// while compiling.
template <typename Family>
constexpr std::size_t nameCount(std::span<const NameBlock<Family>> blocks, std::int32_t portCount) {
  std::size_t count = 0;
  forEachName(blocks, portCount, [&](const NameRow<Family>&, std::int32_t) { ++count; });
  return count;
}

// Position of (family, port) in the list, -1 when that port has no such name.
template <typename Family>
constexpr std::int32_t namePosition(std::span<const NameBlock<Family>> blocks, std::int32_t portCount, Family family,
                                    std::int32_t port) {
  std::int32_t position = 0;
  std::int32_t found = -1;
  forEachName(blocks, portCount, [&](const NameRow<Family>& row, std::int32_t rowPort) {
    if (found < 0 && row.family == family && (isSharedName(row.form) || rowPort == port)) {
      found = position;
    }
    ++position;
  });
  return found;
}

// A register's shadow before anything is written to it.
template <typename RegisterFamily>
struct RegisterStartValue {
  RegisterFamily family;
  std::uint64_t value;
};

// The name of one (row, port), as the hardware applet spells it, for a design
// whose trigger block is process `triggerProcess`.
std::string formHardwareName(NameForm form, const char* element, const char* afterPort, std::int32_t port,
                             std::int32_t triggerProcess);

// The list built from the blocks: names in resolution order and, per family
// and port, the position of its name. Families are numbered 0..n-1 by the
// applet's enumeration.
template <typename Family>
class HardwareNameList {
 public:
  HardwareNameList(std::span<const NameBlock<Family>> blocks, std::int32_t portCount, std::int32_t triggerProcess)
      : ports(portCount) {
    assert(portCount > 0 && portCount <= maxHardwarePorts);
    forEachName(blocks, portCount, [&](const NameRow<Family>& row, std::int32_t port) {
      const auto family = static_cast<std::size_t>(row.family);
      if (family >= positions.size()) {
        positions.resize(family + 1, absentEverywhere());
      }
      const auto position = static_cast<std::int32_t>(names.size());
      if (isSharedName(row.form)) {
        positions[family].fill(position);
      } else {
        positions[family][static_cast<std::size_t>(port)] = position;
      }
      names.push_back(formHardwareName(row.form, row.element, row.afterPort, port, triggerProcess));
    });
  }

  std::size_t size() const { return names.size(); }
  std::int32_t portCount() const { return ports; }
  const std::string& name(std::size_t position) const { return names[position]; }
  // -1 for a family the port lacks or a port outside the applet's.
  std::int32_t position(Family family, std::int32_t port) const {
    const auto index = static_cast<std::size_t>(family);
    if (index >= positions.size() || port < 0 || port >= ports) {
      return -1;
    }
    return positions[index][static_cast<std::size_t>(port)];
  }
  // The camera port whose name it is; 0 for a name every port shares.
  std::int32_t portOf(std::size_t position) const {
    for (const auto& byPort : positions) {
      for (std::int32_t port = 0; port < ports; ++port) {
        if (byPort[static_cast<std::size_t>(port)] == static_cast<std::int32_t>(position)) {
          return port;
        }
      }
    }
    return 0;
  }

 private:
  static std::array<std::int32_t, maxHardwarePorts> absentEverywhere() {
    std::array<std::int32_t, maxHardwarePorts> none{};
    none.fill(-1);
    return none;
  }

  std::int32_t ports;
  std::vector<std::string> names;
  std::vector<std::array<std::int32_t, maxHardwarePorts>> positions;
};

}  // namespace velm::kit
