#pragma once

// The accessors of an applet layer: one write and one read per design
// parameter (through velmsdk5) and one writer per register (through velm_hw),
// each found by (family, port). The ids and addresses are resolved once at
// start-up, in list order; a register writer keeps the last value the board
// accepted as the register's shadow, the only record of a write-only
// register. The accessors hold no parameter logic: they pair a value with the
// right id or address, turn a failure into the layer's convention (an
// integer code, thrown when asked) and keep what the board was told (the
// shadows, the last value per DMA index) and, during a configuration load,
// which targets the load wrote, so that undoing a refused value writes
// nothing else (LoadRecord, OnlyWhatTheLoadWrote).

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "applets/common/HardwareFamilies.h"
#include "applets/common/HardwareLink.h"
#include "applets/common/HardwareNames.h"
#include "framework/ErrorStatus.h"
#include "framework/StartUpReport.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::kit {

// The value type the layers hand velmsdk5 for every single value, whatever
// the width of the variable behind the pointer.
inline constexpr std::int32_t singleValueType = PARAM_TYPE_UINT32;

class DesignAccess {
 public:
  // The name lists must outlive the accessors (an applet keeps them static).
  DesignAccess(HardwareLink& link, const HardwareNameList<Family>& designNames,
               const HardwareNameList<RegisterFamily>& registerNames,
               std::span<const RegisterStartValue<RegisterFamily>> startValues);

  // Looks every name up once, design parameters first, each in list order.
  // Takes every answer as it comes: an unknown design name keeps velmsdk5's
  // 0, and the first write through it fails at velmsdk5, visibly.
  void resolve();

  // The accessors throw the board's failure (a null value is
  // FGE_BAD_ARGUMENT), as the kit reports every failure; a try form answers
  // the status instead, for a caller that goes on after a failure (a
  // put-back, the start-up). `dma` and `type` go to velmsdk5 unchecked.
  std::int32_t tryWrite(Family family, std::int32_t port, const void* value, std::uint32_t dma, std::int32_t type);
  void write(Family family, std::int32_t port, const void* value, std::uint32_t dma, std::int32_t type) {
    throwIfRefused(tryWrite(family, port, value, dma, type));
  }
  void read(Family family, std::int32_t port, void* value, std::uint32_t dma, std::int32_t type);

  // The form every set ends in: the port's own DMA index, failures thrown.
  // It calls the link itself, inline in the set: what a failure takes stays
  // out of line.
  void write(Family family, std::int32_t port, const void* value, std::int32_t type) {
    const std::size_t position = designPosition(family, port);
    const auto dma = static_cast<std::uint32_t>(port);
    if (loadMode != LoadMode::none) [[unlikely]] {
      throwIfRefused(writeAt(position, dma, value, type));
      return;
    }
    if (const std::int32_t status = link.setDesignParameter(ids[position], value, dma, type); status != FGE_OK) {
      throwBoardFailure(status, position);
    }
    remember(position, dma, value, type);
  }
  // A single value, as every setter writes one.
  template <typename Value>
  void write(Family family, std::int32_t port, const Value& value) {
    write(family, port, &value, singleValueType);
  }
  template <typename Value>
  void read(Family family, std::int32_t port, Value& value) {
    read(family, port, &value, static_cast<std::uint32_t>(port), singleValueType);
  }

  // Register writer: on success the shadow takes the value; a refused write
  // leaves it, so the shadow never holds what the board did not accept.
  std::int32_t tryWriteRegister(RegisterFamily family, std::int32_t port, std::uint64_t value);
  void writeRegister(RegisterFamily family, std::int32_t port, std::uint64_t value) {
    throwIfRefused(tryWriteRegister(family, port, value));
  }

  // velmsdk5's own parameter of that id for the port (FG_TIMEOUT's 600), a
  // single value in the link's form of the revision.
  std::int32_t tryWriteSdkParameter(std::int32_t id, std::int32_t port, std::uint32_t value);

  // The calls the board refused so far and the status of the last one. An
  // operation that compares the count before and after itself knows whether
  // the board failed in it, whatever code it ended with.
  struct BoardFailures {
    std::uint64_t count = 0;
    std::int32_t lastStatus = 0;
  };
  const BoardFailures& boardFailures() const { return failures; }

  // The first call the board refused since forgetRefusals: its status
  // (FGE_OK for none) and the name of the design parameter or register it
  // named (a text of the name lists, which outlive the accessors), for a
  // caller that reports each failure of a sequence it keeps going: the
  // start-up.
  struct Refusal {
    std::int32_t status = FGE_OK;
    std::string_view name;
  };
  void forgetRefusals() { firstRefusal = {}; }
  const Refusal& firstRefusalSinceForgotten() const { return firstRefusal; }

  // The writes that put back an earlier value (WriteSequence) so far, and
  // after how many of them the target holds the earlier value: the board
  // took the write, or it was passed over during a load
  // (OnlyWhatTheLoadWrote) since the load never wrote that target, and the
  // board still holds what it held before.
  struct PutBacks {
    std::uint64_t tried = 0;
    std::uint64_t taken = 0;
  };
  const PutBacks& putBacks() const { return putBackCount; }

 private:
  enum class LoadMode : std::uint8_t { none, recording, undoing };

 public:
  // What a configuration load wrote, so that a value it refuses can undo
  // what the load wrote from it and write nothing else: a board started
  // without the defaults may hold values that the object's caches never
  // saw, and those stay as they are. While a LoadRecord lives, every target
  // the board takes a write for (a design parameter with its DMA index, a
  // register, a velmsdk5 parameter) is noted.
  class LoadRecord {
   public:
    explicit LoadRecord(DesignAccess& design);
    ~LoadRecord() { design.loadMode = LoadMode::none; }
    LoadRecord(const LoadRecord&) = delete;
    LoadRecord& operator=(const LoadRecord&) = delete;

   private:
    DesignAccess& design;
  };
  // While one of these lives inside a LoadRecord, a write reaches the board
  // only when the load already wrote its target; any other is passed over as
  // taken, without a call, and its shadow and last written value stay.
  class OnlyWhatTheLoadWrote {
   public:
    explicit OnlyWhatTheLoadWrote(DesignAccess& design) : design(design), earlier(design.loadMode) {
      if (earlier != LoadMode::none) {
        design.loadMode = LoadMode::undoing;
      }
    }
    ~OnlyWhatTheLoadWrote() { design.loadMode = earlier; }
    OnlyWhatTheLoadWrote(const OnlyWhatTheLoadWrote&) = delete;
    OnlyWhatTheLoadWrote& operator=(const OnlyWhatTheLoadWrote&) = delete;

   private:
    DesignAccess& design;
    const LoadMode earlier;
  };

  // The value of the register's shadow.
  std::uint64_t shadow(RegisterFamily family, std::int32_t port) const;

  // The single value the board last took for the design parameter with that
  // DMA index through these accessors; none before the first, or for a DMA
  // index beyond the ports. velmsdk5 keeps a design parameter's value per
  // DMA index, so a put-back names the index it writes with.
  std::optional<std::uint32_t> lastWritten(Family family, std::int32_t port, std::uint32_t dma) const;

  // Every register of the list gets 0, in list order; a refused write keeps
  // its shadow, is noted in the report and the others are still written.
  void clearRegisters(StartUpReport& report);

  // The resolved tables and the shadows, in list order.
  std::span<const std::int32_t> designParameterIds() const { return ids; }
  std::span<const std::uint32_t> registerAddresses() const { return addresses; }
  std::span<const std::uint64_t> registerShadows() const { return shadows; }

 private:
  friend class WriteSequence;

  // Keeps a single value the board took as the last written with that DMA
  // index (the four bytes velmsdk5 takes for one).
  void remember(std::size_t position, std::uint32_t dma, const void* value, std::int32_t type) {
    if (type == singleValueType && dma < static_cast<std::uint32_t>(maxHardwarePorts)) {
      Written& cell = written[position * maxHardwarePorts + dma];
      std::memcpy(&cell.value, value, sizeof cell.value);
      cell.known = true;
    }
  }
  void notePutBack(bool taken) {
    ++putBackCount.tried;
    putBackCount.taken += taken ? 1 : 0;
  }
  // A design parameter's write with its DMA index, through what a load
  // records: the board's status, FGE_OK for a write passed over.
  std::int32_t writeAt(std::size_t position, std::uint32_t dma, const void* value, std::int32_t type);
  std::int32_t writeRegisterAt(std::size_t position, std::uint64_t value);
  // Whether the load wrote the design parameter with that DMA index (one
  // beyond the ports counts as written: it is never passed over).
  bool loadWroteDesignCell(std::size_t position, std::uint32_t dma) const;
  // A board status: counted (and kept when it is the first refusal, with
  // what it named) when it is a failure; answered as it is.
  std::int32_t boardStatus(std::int32_t status, std::string_view name);
  // The position of a design parameter in the list (its id's and, times
  // the ports, its written cells'). A family that the port lacks is a
  // programming error of the layer.
  std::size_t designPosition(Family family, std::int32_t port) const {
    const std::int32_t position = designNames.position(family, port);
    if (position < 0) {
      noDesignParameter();
    }
    return static_cast<std::size_t>(position);
  }
  [[noreturn]] static void noDesignParameter();
  // Counts the failure as boardStatus does and throws it.
  [[noreturn]] void throwBoardFailure(std::int32_t status, std::size_t position);
  std::size_t registerPosition(RegisterFamily family, std::int32_t port) const;

  HardwareLink& link;
  const HardwareNameList<Family>& designNames;
  const HardwareNameList<RegisterFamily>& registerNames;
  std::vector<std::int32_t> ids;
  std::vector<std::uint32_t> addresses;
  std::vector<std::uint64_t> shadows;
  // Per design parameter and DMA index of a port: the last single value
  // taken, and whether there is one.
  struct Written {
    std::uint32_t value = 0;
    bool known = false;
  };
  std::vector<Written> written;
  BoardFailures failures;
  Refusal firstRefusal;
  PutBacks putBackCount;

  // What a load records (LoadRecord): a mark per design parameter and DMA
  // index of a port, and per register, made when the board took a write;
  // velmsdk5's parameters by id and DMA index. Empty until the first load.
  LoadMode loadMode = LoadMode::none;
  std::vector<std::uint8_t> loadWroteDesign;
  std::vector<std::uint8_t> loadWroteRegister;
  std::vector<std::pair<std::int32_t, std::int32_t>> loadWroteSdk;
};

// The writes of one set in order, each with the value it replaced, so that a
// set that fails part-way can put back what it wrote. A register replaces
// its shadow (what the board was last told); a design parameter, which
// cannot be asked without a read on every set, the value the caller names.
// The first `capacity` writes are kept on the stack, with no allocation on
// the way; an operation that writes more spills the rest to the heap, room
// for each made before its write, so no write the board took goes unrecorded.
class WriteSequence {
 public:
  static constexpr std::size_t capacity = 8;

  WriteSequence(DesignAccess& design, std::int32_t port) : design(design), port(port) {}
  WriteSequence(const WriteSequence&) = delete;
  WriteSequence& operator=(const WriteSequence&) = delete;

  // Each write throws the board's status when refused; only a write the
  // board took is recorded.
  void write(Family family, std::uint32_t value, std::uint32_t replaced) {
    makeRoom();
    design.write(family, port, &value, singleValueType);
    record({.target = Target::design,
            .family = family,
            .unitPort = port,
            .registerFamily = {},
            .id = 0,
            .replaced = replaced,
            .replacedReal = 0.0});
  }
  void write(Family family, double value, double replaced);
  void writeRegister(RegisterFamily family, std::uint64_t value);
  void writeSdkParameter(std::int32_t id, std::uint32_t value, std::uint32_t replaced);
  // A design parameter of `unitPort` (which may be another port than the
  // sequence's), written with the sequence's DMA index. It replaces what the
  // board last took for it with that index (DesignAccess::lastWritten), or
  // `fallback` when nothing was written there yet: for parameters that
  // several setters, ports or transition steps write, so that no cached
  // value tells what the board holds.
  void writeOver(Family family, std::int32_t unitPort, std::uint32_t value, std::uint32_t fallback);

  // Runs `writes` (calls of this sequence and anything else that may
  // throw); when it throws, puts back what the sequence wrote and passes the
  // exception on.
  template <typename Writes>
  void run(Writes&& writes) {
    try {
      writes();
    } catch (...) {
      putBack();
      throw;
    }
  }

  // Every recorded write, last first, gets the value it replaced; one that
  // the board refuses is left as it is and the earlier ones are still tried
  // (best effort). Reports nothing; the design access counts each try. The
  // sequence is left empty, so a later run puts back only its own writes.
  void putBack();

 private:
  enum class Target : std::uint8_t { design, designReal, boardRegister, sdk };
  struct Entry {
    Target target;
    Family family;
    // The port whose design parameter it is (the sequence's for the others).
    std::int32_t unitPort;
    RegisterFamily registerFamily;
    std::int32_t id;
    std::uint64_t replaced;
    double replacedReal;
  };
  // Before each write: room for its entry, so that recording it cannot fail
  // once the board took it (an allocation that fails, fails the set first).
  void makeRoom() {
    if (count >= capacity && spilled.size() == spilled.capacity()) [[unlikely]] {
      spilled.reserve(2 * spilled.size() + capacity);
    }
  }
  void record(const Entry& entry) {
    if (count < capacity) {
      entries[count] = entry;
    } else {
      spilled.push_back(entry);
    }
    ++count;
  }
  const Entry& entry(std::size_t index) const { return index < capacity ? entries[index] : spilled[index - capacity]; }

  DesignAccess& design;
  std::int32_t port;
  std::array<Entry, capacity> entries;
  std::size_t count = 0;
  std::vector<Entry> spilled;
};

// Whether a failed set leaves its new value on the board: it put back
// something and the board refused every put-back (none was taken, none
// passed over during a load), so the last write the board took was one of
// the new value's.
inline bool newValueStands(const DesignAccess::PutBacks& before, const DesignAccess::PutBacks& after) {
  return after.tried != before.tried && after.taken == before.taken;
}

}  // namespace velm::kit
