// A minimal applet built on the framework for the applet tests: a layer that
// journals its start-up steps, keeps one plain value per port, fails on
// request, and answers a few test-only Info keys. Built twice: as ProbeLater
// with the later framework revision and as ProbeEarlier with the earlier one.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "framework/AppletDefinition.h"
#include "framework/ErrorStatus.h"
#include "framework/FgKelWrapperImplBase.h"
#include "framework/FgWrapperContext.h"
#include "framework/ParameterTree.h"
#include "framework/os/Platform.h"
#include "tests/applet/probe/ProbeKeys.h"
#include "velm/applet_image.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"
#include "velm/velm_hw.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace velm::probe {

namespace {

#if defined(PROBE_EARLIER_REVISION)
// The earlier build has two ports and the later one four. portCount sizes values and bounds the
// per-port loops in the registry and tree steps.
constexpr const char* appletName = "ProbeEarlier";
constexpr FrameworkRevision revision = FrameworkRevision::earlier;
constexpr std::int32_t portCount = 2;
#else
constexpr const char* appletName = "ProbeLater";
constexpr FrameworkRevision revision = FrameworkRevision::later;
constexpr std::int32_t portCount = 4;
#endif

// Steps are appended as "name;" text, e.g. "construct;registry;" after two steps. It is read
// through probeInfoJournal and emptied by probeInfoClearJournal, or by a new object once no other
// is alive.
std::string journal;
// Raised in the constructor and lowered in the destructor. probeInfo returns it as the status
// itself.
std::int32_t liveObjects = 0;
// Snapshots taken from the newest constructed object. They stay after it dies, so probeInfo can
// still report them.
std::string newestBaseName;
std::string newestKeyValue;
bool newestDirectRegisterAccess = false;

// Throws what VELM_PROBE_THROW asks for when it names this step.
void failIfAsked(const char* step) {
  // The variable must begin with the step's name, and the rest picks the failure. "registry:int"
  // throws FGE_OUT_OF_RANGE and "registry:alloc" throws std::bad_alloc. "registry" alone, or with
  // any other suffix, throws std::logic_error. If the variable is unset or names another step, the
  // function returns quietly.
  const std::optional<std::string> request = os::environmentVariable("VELM_PROBE_THROW");
  if (!request || request->rfind(step, 0) != 0) {
    return;
  }
  const std::string what = request->substr(std::strlen(step));
  if (what == ":int") {
    throwError(FGE_OUT_OF_RANGE);
  }
  if (what == ":alloc") {
    throw std::bad_alloc();
  }
  throw std::logic_error("probe start-up step failed");
}

// Unsets the variable if present, else sets it to empty. On Windows a null value removes it;
// elsewhere setenv's 1 overwrites any value.
void flipExternalImageVariable() {
  const char* name = "__VELM_FORCE_EXTERNAL_HAP";
  const bool present = os::environmentVariable(name).has_value();
#if defined(_WIN32)
  SetEnvironmentVariableA(name, present ? nullptr : "");
#else
  if (present) {
    unsetenv(name);
  } else {
    setenv(name, "", 1);
  }
#endif
}

// A linear search of the seven ids in sdkAnsweredIds.
bool answeredBySdk(std::int32_t id) {
  return std::find(std::begin(sdkAnsweredIds), std::end(sdkAnsweredIds), id) != std::end(sdkAnsweredIds);
}

// Each overridden start-up step appends its name to the journal, so the tests can read the order
// in which the steps ran.
class ProbeObject final : public FgKelWrapperImplBase {
 public:
  // The flip runs in the body, after the base class constructor has run. ProbeKeys describes this
  // point as right after the host switches are read.
  ProbeObject() : FgKelWrapperImplBase(appletDefinition()) {
    if (os::environmentVariable(probeFlipExternalImage)) {
      flipExternalImageVariable();
    }
    // The library stays loaded between starts (on Windows it is kept for the
    // process's life), so the journal begins anew with the first live object.
    if (liveObjects == 0) {
      journal.clear();
    }
    ++liveObjects;
    journal += "construct;";
    newestBaseName = libraryBaseName();
    // The key store is asked for "<base name>::ProbeKey", using the base name just stored.
    newestKeyValue = keyStore().lookupValue(libraryBaseName() + "::ProbeKey");
    newestDirectRegisterAccess = directRegisterAccessEnabled();
  }
  // "destroy;" stays in the journal after the object is gone. When the last object dies
  // liveObjects returns to 0, so the next constructor clears the journal.
  ~ProbeObject() noexcept(false) override {
    --liveObjects;
    journal += "destroy;";
  }

  // Loading accepts any file without reading it, and saving writes nothing.
  LoadStatus loadParameterValues(Fg_ConfigFileParser&) override { return {FGE_OK}; }
  void saveParameterValues(Fg_ConfigFileParser&) override {}

  // Each step is journaled before failIfAsked, so a failing step still shows in the journal. DMA n
  // maps to port n. The name tables hold three probe ids plus one DKELA name with id 2000001.
  void buildParameterRegistry() override {
    journal += "registry;";
    failIfAsked("registry");
    for (std::int32_t port = 0; port < portCount; ++port) {
      dmaToPort[port] = port;
    }
    paramIdByName = {{"PROBE_VALUE", probeValueId}, {"PROBE_FAIL", probeFailId}, {"PROBE_LAST_TYPE", probeLastTypeId}};
    paramNameByIndex = {"PROBE_VALUE", "PROBE_FAIL", "PROBE_LAST_TYPE", "DKELA_ProbeDesignOne"};
    dkelaIdByName = {{"DKELA_ProbeDesignOne", 2000001}};
  }
  void resolveHardwareParameterIds() override { journal += "resolve;"; }
  // One "Probe" category per port, with no parent.
  void buildParameterInfo() override {
    journal += "tree;";
    failIfAsked("tree");
    for (std::int32_t port = 0; port < portCount; ++port) {
      context().getParameterTree()->addCategory(port, nullptr, "Probe");
    }
  }
  void initTriggerOutputs(StartUpReport&) override { journal += "outputs;"; }
  // The register at probeDefaultsMarkAddress gets 1 before every port's value becomes
  // probeDefaultValue, 7.
  void setDefaultParameters(StartUpReport&) override {
    journal += "defaults;";
    failIfAsked("defaults");
    writeBoardRegister(context().getDeviceHandle(), probeDefaultsMarkAddress, 1);
    for (std::int32_t& value : values) {
      value = probeDefaultValue;
    }
  }

  // Everything under the lock; failures thrown, as a layer may.
  std::int32_t setParameterById(std::int32_t id, const void* value, std::uint32_t dma, std::int32_t type) override {
    // The guard lives for the whole switch, so thrown failures also leave through its destructor.
    // lastType is stored before dispatch, so even a refused or unknown id records its type.
    const SetGuard guard = lockForSet();
    const std::int32_t port = getPortOfDma(static_cast<std::int32_t>(dma));
    lastType = type;
    switch (id) {
      case probeValueId:
        // Copies four bytes, whatever type the caller named.
        std::memcpy(&values[port], value, sizeof(std::int32_t));
        return FGE_OK;
      case probeFailId:
        throwError(FGE_OUT_OF_RANGE);
      case probeAllocFailId:
        throw std::bad_alloc();
      case sdkTimeoutId:
        // The timeout goes to the board with the port, not the DMA index, and always as
        // PARAM_TYPE_UINT32. throwIfRefused turns a refusal into an exception.
        throwIfRefused(board().setSdkParameter(id, value, static_cast<std::uint32_t>(port), PARAM_TYPE_UINT32));
        return FGE_OK;
      default:
        throwError(FGE_BAD_ARGUMENT);
    }
  }
  // lastType reads -1 until the first set.
  std::int32_t getParameterById(std::int32_t id, void* value, std::uint32_t dma, std::int32_t type) override {
    const auto guard = lockForGet();
    const std::int32_t port = getPortOfDma(static_cast<std::int32_t>(dma));
    switch (id) {
      case probeValueId:
        std::memcpy(value, &values[port], sizeof(std::int32_t));
        return FGE_OK;
      case probeLastTypeId:
        std::memcpy(value, &lastType, sizeof(std::int32_t));
        return FGE_OK;
      // The status ids go to the board with the port and as UINT32. The answeredBySdk ids pass the
      // caller's DMA index and type unchanged.
      case sdkCameraStatusId:
      case sdkDmaStatusId:
        return board().getSdkParameter(id, value, static_cast<std::uint32_t>(port), PARAM_TYPE_UINT32);
      default:
        if (answeredBySdk(id)) {
          return board().getSdkParameter(id, value, dma, type);
        }
        throwError(FGE_BAD_ARGUMENT);
    }
  }

  // The probe answers events from the hardware applet's own list, as the
  // framework's base class does.
  std::uint64_t getEventMask(const char* name) override { return FgKelWrapper::getEventMask(name); }
  // Both event lookups defer to FgKelWrapper.
  const char* getEventName(std::uint64_t mask) override { return FgKelWrapper::getEventName(mask); }

 private:
  // Zero until setDefaultParameters writes 7 into each.
  std::int32_t values[portCount] = {};
  std::int32_t lastType = -1;
};

// Handed to the framework as createObject in the definition below.
FgKelWrapperImplBase* createProbe() { return new ProbeObject(); }

// Text keys point *text at a global string's buffer, which stays valid only until that string
// changes; clearing the journal ends it. Unknown keys give FGE_NOT_SUPPORTED. The three middle
// arguments are ignored.
std::int32_t probeInfo(std::int32_t key, std::uint32_t, std::uint32_t, void*, const char** text) {
  const auto give = [text](const std::string& item) {
    if (text != nullptr) {
      *text = item.c_str();
    }
    return FGE_OK;
  };
  switch (key) {
    case probeInfoJournal:
      return give(journal);
    case probeInfoLiveObjects:
      // A count, not an error code; the direct register access key likewise returns 1 or 0.
      return liveObjects;
    case probeInfoBaseName:
      return give(newestBaseName);
    case probeInfoKeyValue:
      return give(newestKeyValue);
    case probeInfoDirectRegisterAccess:
      return newestDirectRegisterAccess ? 1 : 0;
    case probeInfoClearJournal:
      journal.clear();
      return FGE_OK;
    default:
      return FGE_NOT_SUPPORTED;
  }
}

}  // namespace

}  // namespace velm::probe

namespace velm {

const AppletDefinition& appletDefinition() {
  // Built once, on the first call. The image and its size come from velm/applet_image.h.
  static const AppletDefinition definition{
      .name = probe::appletName,
      .revision = probe::revision,
      .image = velmAppletImage,
      .imageSize = velmAppletImageSize,
      .createObject = probe::createProbe,
      .info = probe::probeInfo,
  };
  return definition;
}

}  // namespace velm
