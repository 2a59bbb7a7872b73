#pragma once

// The part of every applet's FgKelWrapperImpl that is the same in all
// applets: the lock around set and get, the key store from inspect.conf, the
// direct-register-access switch, the library's base name, the lookup maps and
// the operations that only read them, the parameter access frame and the
// applet's identity. An applet derives its FgKelWrapperImpl from it and
// supplies the start-up steps and the set and get dispatchers of its layer.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/AppletDefinition.h"
#include "framework/BoardLink.h"
#include "framework/ConfigKeyStore.h"
#include "framework/ErrorStatus.h"
#include "framework/EventMaps.h"
#include "framework/FgKelWrapper.h"
#include "framework/FgWrapperContext.h"
#include "framework/ParameterInfoBuilderXML.h"
#include "framework/ParameterNames.h"
#include "framework/StartUpReport.h"
#include "framework/templates/PlatformLocks.h"
#include "velm/parameter_values.h"

namespace velm {

class FgKelWrapperImplBase : public FgKelWrapper {
 public:
  static constexpr std::int32_t maxPortCount = 4;

  // Reads the host's switches once and settles them with the revision in the
  // host context, finds the library's own file and loads inspect.conf from
  // its directory.
  explicit FgKelWrapperImplBase(const AppletDefinition& definition);
  ~FgKelWrapperImplBase() noexcept(false) override;

  // The layer's start-up steps in their fixed order; the defaults only when
  // asked. Failures are the layer's to swallow; what it throws leaves here.
  // The writes the board refused keep the start-up going, but their first
  // status becomes the last error and each is logged (StartUpReport).
  void completeStartUp(bool writeDefaults);

  // Start-up steps of the applet layer. The two that write the board go on
  // after a refused write and note it in the report.
  virtual void buildParameterRegistry() = 0;
  virtual void resolveHardwareParameterIds() = 0;
  virtual void initTriggerOutputs(StartUpReport& report) = 0;
  virtual void setDefaultParameters(StartUpReport& report) = 0;
  // The layer's set and get dispatchers, called with a non-null value
  // pointer and without the lock. A refusal decided from what start-up fixed
  // (the port of the DMA index, the row, its fixed range) is returned as its
  // code before the lock is taken: refusals cost no more than a lookup. The
  // rest runs under lockForSet or lockForGet and returns FGE_OK or a code; a
  // failure deeper down may still be thrown as an integer code (throwError).
  virtual std::int32_t setParameterById(std::int32_t id, const void* value, std::uint32_t dma, std::int32_t type) = 0;
  virtual std::int32_t getParameterById(std::int32_t id, void* value, std::uint32_t dma, std::int32_t type) = 0;

  // The parameter access frame: null check before the lock, the lock for the
  // whole call, routing by id, the result kept as the last error. Integer
  // codes thrown by the layer become the result; anything else leaves the
  // call with the last error untouched.
  std::int32_t setParameterWithType(std::int32_t id, const void* value, std::uint32_t dma, std::int32_t type) override;
  std::int32_t getParameterWithType(std::int32_t id, void* value, std::uint32_t dma, std::int32_t type) override;

  // The get's frame, written once: the virtual above runs it with the
  // layer's get through the object's table; an applet object that knows its
  // own type runs it with its get called directly (a get costs about what
  // one more call does).
  template <typename Object>
  static std::int32_t getRequest(Object& object, std::int32_t id, void* value, std::uint32_t dma, std::int32_t type) {
    FgWrapperContext& host = object.context();
    if (value == nullptr) {
      return host.setLastError(FGE_BAD_ARGUMENT);
    }
    std::int32_t result = FGE_OK;
    if (id > PARAM_ID_DKELA_BASE) {
      const auto guard = object.lockForGet();
      result = object.boardLink.getSdkParameter(id - PARAM_ID_DKELA_BASE, value, dma, type);
    } else if (object.isRegisterId(id)) {
      const auto guard = object.lockForGet();
      result = object.boardLink.readRegisterValue(static_cast<std::uint32_t>(id - PARAM_ID_DRA_BASE), value, type);
    } else {
      try {
        result = object.getParameterById(id, value, dma, type);
      } catch (int code) {
        result = code;
      }
    }
    return host.setLastError(result);
  }

  std::int32_t getParameterIdByName(const char* name) override;
  const char* getParameterName(std::int32_t index) override;
  std::int32_t getParameterId(std::int32_t index) override;
  std::int32_t getNrOfParameter() override;
  // Configuration files and the XML description hold the object's lock
  // while they read or apply values.
  std::int32_t saveConfig(VelmSdkHandle* sdk, const char* path) override;
  std::int32_t loadConfig(VelmSdkHandle* sdk, const char* path) override;
  std::int32_t getParameterInfoXML(VelmAppletObject** handle, std::int32_t port, char* buffer,
                                   std::uint64_t* length) override;
  std::uint64_t getEventMask(const char* name) override;
  const char* getEventName(std::uint64_t mask) override;

  void processChannelToDma() override;
  void mapDmaToFormat() override;
  void setDmaAlignment() override;
  void getDmaAlignment() override;

  const char* getVendorName() override;
  const char* getAppletTypeName() override;
  const char* getAppletVersion() override;
  std::int32_t getLoadAppletId() override;

  // The camera port of a DMA channel; throws FGE_BAD_ARGUMENT without one.
  std::int32_t getPortOfDma(std::int32_t dma) const;
  // The same without a throw: -1 without a port. Inline: every set and get
  // asks for the port of its DMA index.
  std::int32_t portOfDma(std::int32_t dma) const noexcept {
    if (portsOfDmasTaken) {
      return static_cast<std::uint32_t>(dma) < portByDma.size() ? portByDma[static_cast<std::uint32_t>(dma)]
                                                                : portOfDmaOutsideArray(dma);
    }
    return portOfDmaInMap(dma);
  }

  // The object's lock for the rest of a set (which also forgets the XML
  // documents: a set may move limits and access flags) or a get.
  class SetGuard final : public templates::platform::CriticalSectionGuard {
   public:
    SetGuard(templates::platform::CriticalSection* lock, ParameterInfoXmlCache& documents)
        : CriticalSectionGuard(lock) {
      documents.forget();
    }
  };
  [[nodiscard]] SetGuard lockForSet() { return SetGuard(&criticalSection, xmlDocuments); }
  [[nodiscard]] templates::platform::CriticalSectionGuard lockForGet() {
    return templates::platform::CriticalSectionGuard(&criticalSection);
  }

  FrameworkRevision revision() const { return frameworkRevision; }
  // The object's link to the board software; the frame routes design
  // parameters and registers through it.
  BoardLink& board() { return boardLink; }
  // The image file's name: the applet's name and ".hap".
  const std::string& hapFileName() const { return imageFileName; }
  // The library's file name without directory and extension; "none" when
  // the library's file cannot be found.
  const std::string& libraryBaseName() const { return baseName; }
  ConfigKeyStore& keyStore() { return configKeys; }

  // True when the frame routes the id to the register library.
  bool isRegisterId(std::int32_t id) const {
    if (!directRegisterAccess) {
      return false;
    }
    // The register at address 0 has the range's first id; it is a register
    // only when the registry published one there.
    return id > PARAM_ID_DRA_BASE || (id == PARAM_ID_DRA_BASE && registerAtAddressZero);
  }
  // True when the frame hands the id to the layer's dispatchers.
  bool routesToLayer(std::int32_t id) const { return id <= PARAM_ID_DKELA_BASE && !isRegisterId(id); }

 private:
  // Declared first so that they are released last, after the maps.
  templates::platform::CriticalSection criticalSection;
  ConfigKeyStore configKeys;
  std::string baseName;
  std::string appletName;
  std::string imageFileName;
  FrameworkRevision frameworkRevision;
  HostBoardLink boardLink;
  // The XML documents of the ports; forgotten by every set and load, which
  // may move limits and access flags in the tree.
  ParameterInfoXmlCache xmlDocuments;
  std::int32_t portOfDmaOutsideArray(std::int32_t dma) const noexcept;
  std::int32_t portOfDmaInMap(std::int32_t dma) const noexcept;

  // dmaToPort taken once the registry has filled the map: an array indexed
  // by the DMA index (-1 for an index without a port) up to the highest
  // small one, the pairs of any other index beside it.
  std::vector<std::int32_t> portByDma;
  std::vector<std::pair<std::int32_t, std::int32_t>> portsOfDmas;
  bool portsOfDmasTaken = false;
  // Whether the registry published a register at address 0 (id 1000000).
  bool registerAtAddressZero = false;

 protected:
  // Filled by the layer's registry at start-up, read-only afterwards.
  std::map<std::int32_t, std::int32_t> dmaToPort;
  // The maps looked up by a caller's name hash it and compare in place.
  // FG_* and DRA_ names; the library's own may be shared by its objects.
  ParameterIds paramIdByName;
  std::map<std::string, std::int32_t> dkelaIdByName;
  // Every name in index order.
  ParameterNameList paramNameByIndex;
  EventMaps events;
};

}  // namespace velm
