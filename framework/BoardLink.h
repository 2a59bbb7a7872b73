#pragma once

// Everything the applet object asks of the board software, in one place:
// velmsdk5 (design parameters and the SDK's own parameters, typed and
// untyped), velmrun (the image's registers and events) and velm_hw (register
// writes and reads). The parameter frame and the applet layer both go through
// it, so the form a call takes (typed or untyped, 32 or 64 bits) is decided
// here once.
//
// A started object's link answers from its host context (HostBoardLink). A
// test may derive its own link: the calls it leaves alone answer as board
// software without that entry would (FGE_UNAVAILABLE, nothing, null).

#include <cstdint>

#include "framework/AppletDefinition.h"

struct HapEventDescriptor;
struct ParameterNode;

namespace velm {

class FgWrapperContext;

class BoardLink {
 public:
  virtual ~BoardLink() = default;

  // --- velmsdk5: status 0 on success -------------------------------------

  // velmsdk5's id of a design parameter; 0 for a name the design lacks.
  virtual std::int32_t designParameterId(const char* name) = 0;
  // Fg_setParameterWithType and Fg_getParameterWithType.
  virtual std::int32_t setDesignParameter(std::int32_t id, const void* value, std::uint32_t dma, std::int32_t type) = 0;
  virtual std::int32_t getDesignParameter(std::int32_t id, void* value, std::uint32_t dma, std::int32_t type) = 0;
  // Fg_setParameter and Fg_getParameter: velmsdk5 takes the parameter's own
  // value form.
  virtual std::int32_t setUntypedParameter(std::int32_t id, const void* value, std::uint32_t dma);
  virtual std::int32_t getUntypedParameter(std::int32_t id, void* value, std::uint32_t dma);
  // The first root-level node of velmsdk5's own tree of port 0, or null.
  virtual const ParameterNode* sdkParameterTree();

  // --- velmrun, on the object's image ------------------------------------

  virtual std::uint32_t registerAddress(const char* name) = 0;
  // Registers are numbered from 1; 0 or less means none.
  virtual std::int32_t registerCount();
  virtual const char* registerName(std::uint32_t number);
  // Above 32 bits a register moves eight bytes.
  virtual std::uint32_t registerWidth(std::uint32_t address);
  virtual bool registerWritable(std::uint32_t address);
  // Events are numbered from 0; null past the last one.
  virtual const HapEventDescriptor* eventDescriptor(std::uint32_t index);

  // --- velm_hw, on the object's board: status 0 on success ---------------

  virtual std::int32_t writeRegister(std::uint32_t address, std::uint64_t value) = 0;
  virtual std::int32_t readRegister(std::uint32_t address, std::uint64_t* value);

  // The framework revision the object was written for; it decides the form
  // of the calls below.
  virtual FrameworkRevision revision() const;

  // --- Calls whose form the link decides ---------------------------------

  // A parameter velmsdk5 answers itself (FG_TIMEOUT, FG_CAMSTATUS_EXTENDED,
  // FG_DMASTATUS, ...) or a design parameter a caller names by velmsdk5's
  // id: typed with `type` in the later revision, untyped in the earlier one,
  // which carries no type. The value is the caller's memory either way.
  std::int32_t setSdkParameter(std::int32_t id, const void* value, std::uint32_t dma, std::int32_t type);
  std::int32_t getSdkParameter(std::int32_t id, void* value, std::uint32_t dma, std::int32_t type);

  // A register's value between the caller's memory and the board: eight
  // bytes when velmrun reports the register wider than 32 bits, else four.
  // The width is asked on every access. A four-byte type on a wider register
  // is refused with FGE_BAD_ARGUMENT before the board is touched; a failed
  // read leaves the caller's memory alone.
  std::int32_t writeRegisterValue(std::uint32_t address, const void* value, std::int32_t type);
  std::int32_t readRegisterValue(std::uint32_t address, void* value, std::int32_t type);
};

// The link of an applet object: its SDK handle and function table, its image
// handle, its device handle and its revision, all from its host context. An
// SDK entry that velmsdk5 lacks answers FGE_UNAVAILABLE instead of being
// called.
class HostBoardLink final : public BoardLink {
 public:
  explicit HostBoardLink(FgWrapperContext& host) : host(host) {}

  std::int32_t designParameterId(const char* name) override;
  std::int32_t setDesignParameter(std::int32_t id, const void* value, std::uint32_t dma, std::int32_t type) override;
  std::int32_t getDesignParameter(std::int32_t id, void* value, std::uint32_t dma, std::int32_t type) override;
  std::int32_t setUntypedParameter(std::int32_t id, const void* value, std::uint32_t dma) override;
  std::int32_t getUntypedParameter(std::int32_t id, void* value, std::uint32_t dma) override;
  const ParameterNode* sdkParameterTree() override;

  std::uint32_t registerAddress(const char* name) override;
  std::int32_t registerCount() override;
  const char* registerName(std::uint32_t number) override;
  std::uint32_t registerWidth(std::uint32_t address) override;
  bool registerWritable(std::uint32_t address) override;
  const HapEventDescriptor* eventDescriptor(std::uint32_t index) override;

  std::int32_t writeRegister(std::uint32_t address, std::uint64_t value) override;
  std::int32_t readRegister(std::uint32_t address, std::uint64_t* value) override;

  FrameworkRevision revision() const override;

 private:
  FgWrapperContext& host;
};

}  // namespace velm
