/*
 * Carries out the accessors' writes and reads and the put-back of a failed set. Every design,
 * register and velmsdk5 write passes its status through boardStatus, which counts refusals and
 * keeps the first, with its name. During a load the writers mark each target the board took, and
 * in undoing mode they pass over any target without a mark. WriteSequence records each taken write
 * with the value it replaced, and putBack replays those last first through the try forms, so one
 * refusal does not stop the rest.
 */
#include "applets/common/DesignAccess.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "applets/common/FgCatalogue.h"
#include "framework/ErrorStatus.h"
#include "velm/errors.h"

namespace velm::kit {

namespace {

// The name velmsdk5's own parameter of that id has among the FG_* names
// (a text that lives as long as the library).
std::string_view catalogueName(std::int32_t id) {
  // A linear search of the catalogue; an id it lacks gets the generic text, so a refusal still
  // names something.
  for (const FgParameterRow& row : fgCatalogue) {
    if (row.id == id) {
      return row.name;
    }
  }
  return "velmsdk5 parameter";
}

}  // namespace

// The id and address tables hold 0 until resolve; written has one cell per design parameter and
// DMA index.
DesignAccess::DesignAccess(HardwareLink& link, const HardwareNameList<Family>& designNames,
                           const HardwareNameList<RegisterFamily>& registerNames,
                           std::span<const RegisterStartValue<RegisterFamily>> startValues)
    : link(link),
      designNames(designNames),
      registerNames(registerNames),
      ids(designNames.size(), 0),
      addresses(registerNames.size(), 0),
      shadows(registerNames.size(), 0),
      written(designNames.size() * maxHardwarePorts) {
  // Seeds the shadows with the start values for each port that has the family; a family the port
  // lacks answers a negative position and is skipped.
  for (std::int32_t port = 0; port < registerNames.portCount(); ++port) {
    for (const RegisterStartValue<RegisterFamily>& start : startValues) {
      const std::int32_t position = registerNames.position(start.family, port);
      if (position >= 0) {
        shadows[static_cast<std::size_t>(position)] = start.value;
      }
    }
  }
}

void DesignAccess::resolve() {
  for (std::size_t i = 0; i < ids.size(); ++i) {
    ids[i] = link.designParameterId(designNames.name(i).c_str());
  }
  for (std::size_t k = 0; k < addresses.size(); ++k) {
    addresses[k] = link.registerAddress(registerNames.name(k).c_str());
  }
}

std::int32_t DesignAccess::tryWrite(Family family, std::int32_t port, const void* value, std::uint32_t dma,
                                    std::int32_t type) {
  // The position is found before the null test, so a family the port lacks throws through
  // noDesignParameter even when the value is null.
  const std::size_t position = designPosition(family, port);
  if (value == nullptr) {
    return FGE_BAD_ARGUMENT;
  }
  return writeAt(position, dma, value, type);
}

std::int32_t DesignAccess::writeAt(std::size_t position, std::uint32_t dma, const void* value, std::int32_t type) {
  // Undoing a load: a cell the load never wrote is passed over without a board call and answers
  // FGE_OK, which putBack counts as taken.
  if (loadMode == LoadMode::undoing && !loadWroteDesignCell(position, dma)) {
    return FGE_OK;
  }
  const std::int32_t status =
      boardStatus(link.setDesignParameter(ids[position], value, dma, type), designNames.name(position));
  if (status == FGE_OK) {
    // Only a taken write updates the last written value and, while recording, the load's mark; a
    // DMA index beyond the ports gets neither.
    remember(position, dma, value, type);
    if (loadMode == LoadMode::recording && dma < static_cast<std::uint32_t>(maxHardwarePorts)) {
      loadWroteDesign[position * maxHardwarePorts + dma] = 1;
    }
  }
  return status;
}

// A DMA index beyond the ports has no mark: its write is made as ever.
bool DesignAccess::loadWroteDesignCell(std::size_t position, std::uint32_t dma) const {
  // Cells are laid out by parameter, then DMA index: with 4 ports, position 2 and DMA 1 is cell 9.
  return dma >= static_cast<std::uint32_t>(maxHardwarePorts) || loadWroteDesign[position * maxHardwarePorts + dma] != 0;
}

DesignAccess::LoadRecord::LoadRecord(DesignAccess& design) : design(design) {
  // Each load starts from no marks, sized to the resolved tables; the velmsdk5 list is emptied
  // rather than sized.
  design.loadWroteDesign.assign(design.ids.size() * maxHardwarePorts, 0);
  design.loadWroteRegister.assign(design.addresses.size(), 0);
  design.loadWroteSdk.clear();
  design.loadMode = LoadMode::recording;
}

void DesignAccess::throwBoardFailure(std::int32_t status, std::size_t position) {
  throwError(boardStatus(status, designNames.name(position)));
}

std::optional<std::uint32_t> DesignAccess::lastWritten(Family family, std::int32_t port, std::uint32_t dma) const {
  if (dma >= static_cast<std::uint32_t>(maxHardwarePorts)) {
    return std::nullopt;
  }
  const std::size_t cell = designPosition(family, port) * maxHardwarePorts + dma;
  return written[cell].known ? std::optional<std::uint32_t>(written[cell].value) : std::nullopt;
}

void DesignAccess::read(Family family, std::int32_t port, void* value, std::uint32_t dma, std::int32_t type) {
  if (value == nullptr) {
    throwError(FGE_BAD_ARGUMENT);
  }
  const std::size_t position = designPosition(family, port);
  throwIfRefused(boardStatus(link.getDesignParameter(ids[position], value, dma, type), designNames.name(position)));
}

std::int32_t DesignAccess::tryWriteRegister(RegisterFamily family, std::int32_t port, std::uint64_t value) {
  return writeRegisterAt(registerPosition(family, port), value);
}

std::int32_t DesignAccess::tryWriteSdkParameter(std::int32_t id, std::int32_t port, std::uint32_t value) {
  const std::pair<std::int32_t, std::int32_t> target{id, port};
  // The velmsdk5 marks are a list searched linearly and consulted only during a load; a target is
  // added once, however often it is written.
  const bool written =
      loadMode != LoadMode::none && std::find(loadWroteSdk.begin(), loadWroteSdk.end(), target) != loadWroteSdk.end();
  if (loadMode == LoadMode::undoing && !written) {
    return FGE_OK;
  }
  const std::int32_t status = link.setSdkParameter(id, &value, static_cast<std::uint32_t>(port), singleValueType);
  if (status == FGE_OK && loadMode == LoadMode::recording && !written) {
    loadWroteSdk.push_back(target);
  }
  return boardStatus(status, status == FGE_OK ? std::string_view() : catalogueName(id));
}

std::uint64_t DesignAccess::shadow(RegisterFamily family, std::int32_t port) const {
  return shadows[registerPosition(family, port)];
}

void DesignAccess::clearRegisters(StartUpReport& report) {
  for (std::size_t position = 0; position < addresses.size(); ++position) {
    // Uses the load-aware writer, so a refused register keeps its shadow and the loop goes on to
    // the next.
    const std::int32_t status = writeRegisterAt(position, 0);
    if (status != FGE_OK) {
      report.failed(registerNames.name(position), registerNames.portOf(position), status);
    }
  }
}

// The position is one of the list's (registerPosition, or a loop over it).
std::int32_t DesignAccess::writeRegisterAt(std::size_t position, std::uint64_t value) {
  if (loadMode == LoadMode::undoing && loadWroteRegister[position] == 0) {
    return FGE_OK;
  }
  const std::int32_t status = boardStatus(link.writeRegister(addresses[position], value), registerNames.name(position));
  if (status == FGE_OK) {
    shadows[position] = value;
    if (loadMode == LoadMode::recording) {
      loadWroteRegister[position] = 1;
    }
  }
  return status;
}

std::int32_t DesignAccess::boardStatus(std::int32_t status, std::string_view name) {
  if (status == FGE_OK) {
    return FGE_OK;
  }
  // Every refusal is counted; only the first since forgetRefusals keeps its status and name.
  ++failures.count;
  failures.lastStatus = status;
  if (firstRefusal.status == FGE_OK) {
    firstRefusal.status = status;
    firstRefusal.name = name;
  }
  return status;
}

void DesignAccess::noDesignParameter() {
  // Stops a build with assertions; without them the layer's call fails with FGE_BAD_ARGUMENT
  // instead.
  assert(false && "design parameter family without a member for this port");
  throwError(FGE_BAD_ARGUMENT);
}

std::size_t DesignAccess::registerPosition(RegisterFamily family, std::int32_t port) const {
  const std::int32_t position = registerNames.position(family, port);
  assert(position >= 0 && "register family without a member for this port");
  if (position < 0) {
    throwError(FGE_BAD_ARGUMENT);
  }
  return static_cast<std::size_t>(position);
}

void WriteSequence::write(Family family, double value, double replaced) {
  makeRoom();
  // This write uses PARAM_TYPE_DOUBLE, so remember keeps no last written value for it, and
  // writeOver cannot later find one.
  design.write(family, port, &value, PARAM_TYPE_DOUBLE);
  record({.target = Target::designReal,
          .family = family,
          .unitPort = port,
          .registerFamily = {},
          .id = 0,
          .replaced = 0,
          .replacedReal = replaced});
}

void WriteSequence::writeRegister(RegisterFamily family, std::uint64_t value) {
  const std::size_t position = design.registerPosition(family, port);
  // The shadow is read before the write, since a taken write replaces it.
  const std::uint64_t replaced = design.shadows[position];
  // Room is made before the write, so once the board takes it, record cannot fail for want of
  // memory.
  makeRoom();
  throwIfRefused(design.writeRegisterAt(position, value));
  record({.target = Target::boardRegister,
          .family = {},
          .unitPort = port,
          .registerFamily = family,
          .id = 0,
          .replaced = replaced,
          .replacedReal = 0.0});
}

void WriteSequence::writeSdkParameter(std::int32_t id, std::uint32_t value, std::uint32_t replaced) {
  makeRoom();
  throwIfRefused(design.tryWriteSdkParameter(id, port, value));
  record({.target = Target::sdk,
          .family = {},
          .unitPort = port,
          .registerFamily = {},
          .id = id,
          .replaced = replaced,
          .replacedReal = 0.0});
}

void WriteSequence::writeOver(Family family, std::int32_t unitPort, std::uint32_t value, std::uint32_t fallback) {
  const auto dma = static_cast<std::uint32_t>(port);
  // Read before the write, which updates that cell; the sequence's port is the DMA index even when
  // unitPort names another port.
  const std::uint32_t replaced = design.lastWritten(family, unitPort, dma).value_or(fallback);
  makeRoom();
  design.write(family, unitPort, &value, dma, singleValueType);
  record({.target = Target::design,
          .family = family,
          .unitPort = unitPort,
          .registerFamily = {},
          .id = 0,
          .replaced = replaced,
          .replacedReal = 0.0});
}

void WriteSequence::putBack() {
  while (count > 0) {
    // The pre-decrement walks the entries last first and leaves count at 0 when the loop ends.
    const Entry& entry = this->entry(--count);
    std::int32_t status = FGE_OK;
    switch (entry.target) {
      case Target::design: {
        // The value came in as 32 bits through write or writeOver, so narrowing it loses nothing.
        const auto replaced = static_cast<std::uint32_t>(entry.replaced);
        status =
            design.tryWrite(entry.family, entry.unitPort, &replaced, static_cast<std::uint32_t>(port), singleValueType);
        break;
      }
      case Target::designReal:
        // A real value is put back for the sequence's own port, with PARAM_TYPE_DOUBLE as it was
        // written.
        status = design.tryWrite(entry.family, port, &entry.replacedReal, static_cast<std::uint32_t>(port),
                                 PARAM_TYPE_DOUBLE);
        break;
      case Target::boardRegister:
        status = design.tryWriteRegister(entry.registerFamily, port, entry.replaced);
        break;
      case Target::sdk:
        status = design.tryWriteSdkParameter(entry.id, port, static_cast<std::uint32_t>(entry.replaced));
        break;
    }
    // Counts each try; FGE_OK here includes a write passed over while undoing a load.
    design.notePutBack(status == FGE_OK);
  }
  spilled.clear();
}

}  // namespace velm::kit
