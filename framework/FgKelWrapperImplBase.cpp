/*
 * Implements the frame shared by all applet objects. The constructor settles the host switches and
 * takes the library's base name and key-file directory from the library's own file;
 * completeStartUp runs the layer's steps and turns dmaToPort into an array. Set and get route each
 * id to the board software, to registers or to the layer, and keep the result as the last error.
 * Configuration files reach the object through a view sharing its lock and XML cache.
 */
#include "framework/FgKelWrapperImplBase.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "framework/ConfigFile.h"
#include "framework/ErrorStatus.h"
#include "framework/FgWrapperContext.h"
#include "framework/LogFile.h"
#include "framework/ParameterInfoBuilderXML.h"
#include "framework/Switches.h"
#include "framework/os/Platform.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm {

namespace {

// Lies inside whichever library this framework is linked into, so its
// address names the applet library's own file.
const char moduleAnchor = 0;

// DMA indices below this are looked up in an array; the applets' are the
// port numbers.
constexpr std::int32_t maxArrayDma = 256;

// What configuration files need of the applet object.
class ConfigFileView final : public ConfigFileApplet {
 public:
  // Holds only references; saveConfig and loadConfig build one per call, so it never outlives the
  // object.
  ConfigFileView(FgKelWrapper& object, templates::platform::CriticalSection& lock, ParameterInfoXmlCache& xmlDocuments)
      : object(object), lock(lock), xmlDocuments(xmlDocuments) {}
  const char* getVendorName() override { return object.getVendorName(); }
  const char* getAppletTypeName() override { return object.getAppletTypeName(); }
  const char* getAppletVersion() override { return object.getAppletVersion(); }
  std::int32_t getLoadAppletId() override { return object.getLoadAppletId(); }
  void saveParameterValues(Fg_ConfigFileParser& parser) override { object.saveParameterValues(parser); }
  // Called with the lock held; the loaded values move limits in the tree.
  LoadStatus loadParameterValues(Fg_ConfigFileParser& parser) override {
    xmlDocuments.forget();
    return object.loadParameterValues(parser);
  }
  void setLastError(std::int32_t code) override { object.context().setLastError(code); }
  templates::platform::CriticalSection& objectCriticalSection() override { return lock; }

 private:
  FgKelWrapper& object;
  templates::platform::CriticalSection& lock;
  ParameterInfoXmlCache& xmlDocuments;
};

}  // namespace

// Members start in declaration order after the base, so boardLink gets the base's already built
// context; a definition named cam gives the image file cam.hap.
FgKelWrapperImplBase::FgKelWrapperImplBase(const AppletDefinition& definition)
    : configKeys(true, false),
      baseName("none"),
      appletName(definition.name),
      imageFileName(std::string(definition.name) + ".hap"),
      frameworkRevision(definition.revision),
      boardLink(context()) {
  configKeys.setCaseSensitive(true);
  // Nothing reads the environment after this: the object keeps what it found.
  context().settle(definition.revision, readHostSwitches());
  // isRegisterId reads this copy of the settled switch on every set and get.
  directRegisterAccess = context().switches().directRegisterAccess;

  // Without the library's path, baseName stays none and no key file is loaded.
  std::optional<std::string> path = os::modulePathOf(&moduleAnchor);
  if (!path) {
    return;
  }
  // Either separator counts. For /opt/lib/libcam.so the split is at 8, the name libcam.so becomes
  // libcam, and the key file is /opt/lib, the native separator and inspect.conf.
  const std::size_t split = path->find_last_of("\\/");
  if (split == std::string::npos) {
    return;
  }
  std::string_view name = std::string_view(*path).substr(split + 1);
  // Only the last extension goes: a.b.so gives a.b, and .so gives an empty name, which keeps none.
  if (const std::size_t dot = name.find_last_of('.'); dot != std::string_view::npos) {
    name = name.substr(0, dot);
  }
  // A file right after the root separator (split 0) also keeps none and loads no key file.
  if (split == 0 || name.empty()) {
    return;
  }
  // Copied before the path's buffer is reused below, as name views that buffer.
  baseName = name;
  // The key file's path in the library's own path's buffer: the directory
  // stays, the file name is replaced. A missing key file just leaves the
  // store empty.
  std::string& keyFile = *path;
  keyFile.resize(split);
  keyFile += static_cast<char>(std::filesystem::path::preferred_separator);
  keyFile += "inspect.conf";
  configKeys.loadFile(keyFile, true, true);
}

FgKelWrapperImplBase::~FgKelWrapperImplBase() noexcept(false) = default;

void FgKelWrapperImplBase::completeStartUp(bool writeDefaults) {
  buildParameterRegistry();
  // Small DMA indices go to the array, the rest to pairs: {0:0, 1:1, 300:2} gives [0, 1] and (300,
  // 2); {3:1} gives [-1, -1, -1, 1]; a negative index goes to the pairs.
  for (const auto& [dma, port] : dmaToPort) {
    if (dma >= 0 && dma < maxArrayDma) {
      if (static_cast<std::size_t>(dma) >= portByDma.size()) {
        portByDma.resize(static_cast<std::size_t>(dma) + 1, -1);
      }
      portByDma[static_cast<std::size_t>(dma)] = port;
    } else {
      portsOfDmas.emplace_back(dma, port);
    }
  }
  // From here portOfDma reads the array and the pairs instead of the map.
  portsOfDmasTaken = true;
  // FG_ ids lie below the register range and design parameters are kept
  // apart, so an id of 1000000 in this map is a register's.
  registerAtAddressZero = paramIdByName.containsId(PARAM_ID_DRA_BASE);
  resolveHardwareParameterIds();
  buildParameterInfo();
  // The two writing steps note refused writes here and go on; an empty report leaves the last
  // error and opens no log.
  StartUpReport report;
  initTriggerOutputs(report);
  if (writeDefaults) {
    setDefaultParameters(report);
  }
  if (!report.empty()) {
    context().setLastError(report.firstStatus());
    LogFile log(openHostLog());
    log.writeLogBanner();
    report.writeTo(log, appletName);
  }
}

std::int32_t FgKelWrapperImplBase::setParameterWithType(std::int32_t id, const void* value, std::uint32_t dma,
                                                        std::int32_t type) {
  FgWrapperContext& host = context();
  // A null value is refused before any lock is taken or the layer is asked.
  if (value == nullptr) {
    return host.setLastError(FGE_BAD_ARGUMENT);
  }
  std::int32_t result = FGE_OK;
  // Ids above PARAM_ID_DKELA_BASE reach the board software with the base taken off: base + 7 is
  // its parameter 7. The base itself falls through to the tests below.
  if (id > PARAM_ID_DKELA_BASE) {
    const SetGuard guard = lockForSet();
    result = boardLink.setSdkParameter(id - PARAM_ID_DKELA_BASE, value, dma, type);
  } else if (isRegisterId(id)) {
    // The register address is the id less PARAM_ID_DRA_BASE, never negative here since
    // isRegisterId passed.
    const SetGuard guard = lockForSet();
    result = boardLink.writeRegisterValue(static_cast<std::uint32_t>(id - PARAM_ID_DRA_BASE), value, type);
  } else {
    // No lock here: the layer takes it itself after its refusals.
    try {
      // Both revisions hand the layer the caller's type; a layer of the
      // earlier one reads it only to refuse a form it does not take.
      result = setParameterById(id, value, dma, type);
    } catch (int code) {
      result = code;
    }
  }
  return host.setLastError(result);
}

std::int32_t FgKelWrapperImplBase::getParameterWithType(std::int32_t id, void* value, std::uint32_t dma,
                                                        std::int32_t type) {
  // The template reaches the layer's get through this object's virtual table.
  return getRequest(*this, id, value, dma, type);
}

std::int32_t FgKelWrapperImplBase::getParameterIdByName(const char* name) {
  FgWrapperContext& host = context();
  // An empty name is refused like a null one, without a lookup.
  if (name == nullptr || name[0] == '\0') {
    return host.setLastError(FGE_BAD_ARGUMENT);
  }
  const std::int32_t* found = paramIdByName.find(std::string_view(name));
  if (found == nullptr) {
    return host.setLastError(FGE_BAD_ARGUMENT);
  }
  host.setLastError(FGE_OK);
  return *found;
}

const char* FgKelWrapperImplBase::getParameterName(std::int32_t index) {
  FgWrapperContext& host = context();
  // Negative or too large indices give null; a returned name stays owned by paramNameByIndex.
  if (index < 0 || static_cast<std::size_t>(index) >= paramNameByIndex.size()) {
    host.setLastError(FGE_BAD_ARGUMENT);
    return nullptr;
  }
  host.setLastError(FGE_OK);
  return paramNameByIndex[static_cast<std::size_t>(index)];
}

std::int32_t FgKelWrapperImplBase::getParameterId(std::int32_t index) {
  FgWrapperContext& host = context();
  if (index < 0 || static_cast<std::size_t>(index) >= paramNameByIndex.size()) {
    return host.setLastError(FGE_BAD_ARGUMENT);
  }
  const std::int32_t* id = paramIdByName.findOutOfLine(paramNameByIndex[static_cast<std::size_t>(index)]);
  if (id == nullptr) {
    return host.setLastError(FGE_BAD_ARGUMENT);
  }
  host.setLastError(FGE_OK);
  return *id;
}

std::int32_t FgKelWrapperImplBase::getNrOfParameter() { return static_cast<std::int32_t>(paramNameByIndex.size()); }

std::int32_t FgKelWrapperImplBase::saveConfig(VelmSdkHandle*, const char* path) {
  // The sdk argument is not used; the view lends the object's lock and XML cache to the file code.
  ConfigFileView view(*this, criticalSection, xmlDocuments);
  return saveConfigFile(view, path);
}

std::int32_t FgKelWrapperImplBase::loadConfig(VelmSdkHandle*, const char* path) {
  ConfigFileView view(*this, criticalSection, xmlDocuments);
  return loadConfigFile(view, path);
}

std::int32_t FgKelWrapperImplBase::getParameterInfoXML(VelmAppletObject**, std::int32_t port, char* buffer,
                                                       std::uint64_t* length) {
  FgWrapperContext& host = context();
  // The builder gets the lock and the cache, and its status becomes the last error.
  return host.setLastError(velm::getParameterInfoXML(host.getParameterTree(), &criticalSection, appletName, port,
                                                     buffer, length, &xmlDocuments));
}

std::uint64_t FgKelWrapperImplBase::getEventMask(const char* name) {
  FgWrapperContext& host = context();
  // Unlike the base class, this reads the applet's own event maps and sets the last error:
  // FGE_BAD_ARGUMENT for a null or unknown name, FGE_OK otherwise.
  if (name == nullptr) {
    host.setLastError(FGE_BAD_ARGUMENT);
    return 0;
  }
  const std::optional<std::uint64_t> mask = events.maskOf(name);
  if (!mask.has_value()) {
    host.setLastError(FGE_BAD_ARGUMENT);
    return 0;
  }
  host.setLastError(FGE_OK);
  return *mask;
}

const char* FgKelWrapperImplBase::getEventName(std::uint64_t mask) {
  FgWrapperContext& host = context();
  // Null for a mask of no bit, of several bits or of an unnamed bit.
  const char* name = events.nameOf(mask);
  host.setLastError(name != nullptr ? FGE_OK : FGE_BAD_ARGUMENT);
  return name;
}

// Thrown as std::runtime_error, not an int code, so the frames' int catch does not take it.
void FgKelWrapperImplBase::processChannelToDma() {
  throw std::runtime_error("processChannelToDma() is not implemented.");
}

void FgKelWrapperImplBase::mapDmaToFormat() { throw std::runtime_error("mapDmaToFormat() is not implemented."); }

void FgKelWrapperImplBase::setDmaAlignment() { throw std::runtime_error("setDmaAlignment() is not implemented."); }

void FgKelWrapperImplBase::getDmaAlignment() { throw std::runtime_error("getDmaAlignment() is not implemented."); }

const char* FgKelWrapperImplBase::getVendorName() { return "Velmora GmbH"; }

const char* FgKelWrapperImplBase::getAppletTypeName() { return appletName.c_str(); }

const char* FgKelWrapperImplBase::getAppletVersion() { return "2.2"; }

std::int32_t FgKelWrapperImplBase::getLoadAppletId() { return 0; }

// Thrown as an int code, so a layer dispatcher calling this inside the frame gets FGE_BAD_ARGUMENT
// as its result.
std::int32_t FgKelWrapperImplBase::getPortOfDma(std::int32_t dma) const {
  const std::int32_t port = portOfDma(dma);
  if (port < 0) {
    throwError(FGE_BAD_ARGUMENT);
  }
  return port;
}

// A linear search of the pairs; -1 when the index has none.
std::int32_t FgKelWrapperImplBase::portOfDmaOutsideArray(std::int32_t dma) const noexcept {
  for (const auto& [channel, port] : portsOfDmas) {
    if (channel == dma) {
      return port;
    }
  }
  return -1;
}

// Used until completeStartUp has taken the map.
std::int32_t FgKelWrapperImplBase::portOfDmaInMap(std::int32_t dma) const noexcept {
  const auto found = dmaToPort.find(dma);
  return found == dmaToPort.end() ? -1 : found->second;
}

}  // namespace velm
