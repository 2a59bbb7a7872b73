#pragma once

// The applet object as the framework knows it: the base of every applet's
// FgKelWrapperImpl. The exports reach an applet only through these 32
// virtual operations, declared here in their fixed order.

#include <cstdint>
#include <map>
#include <memory>

#include "framework/LoadStatus.h"
#include "velm/handles.h"

struct ParameterNode;
// The object as the exports' callers see it: opaque. The caller keeps it in a
// slot and passes the slot's address as the handle.
struct VelmAppletObject;

namespace velm {

class FgWrapperContext;
class Fg_ConfigFileParser;

class FgKelWrapper {
 public:
  FgKelWrapper();
  FgKelWrapper(const FgKelWrapper&) = delete;
  FgKelWrapper& operator=(const FgKelWrapper&) = delete;

  // Values of all ports from and to an open configuration file.
  virtual LoadStatus loadParameterValues(Fg_ConfigFileParser& parser) = 0;
  virtual void saveParameterValues(Fg_ConfigFileParser& parser) = 0;
  // Not implemented by any applet; they only throw.
  virtual void processChannelToDma() = 0;
  virtual void mapDmaToFormat() = 0;
  virtual void setDmaAlignment() = 0;
  virtual void getDmaAlignment() = 0;
  // Destroys the host context (SDK library, image, trees), then the node map.
  // May raise: a lock destroyed while held says so.
  virtual ~FgKelWrapper() noexcept(false);
  virtual void buildParameterInfo() = 0;
  virtual std::int32_t setParameterWithType(std::int32_t id, const void* value, std::uint32_t dma,
                                            std::int32_t type) = 0;
  virtual std::int32_t getParameterWithType(std::int32_t id, void* value, std::uint32_t dma, std::int32_t type) = 0;
  virtual std::int32_t getParameterIdByName(const char* name) = 0;
  virtual const char* getParameterName(std::int32_t index) = 0;
  virtual std::int32_t getParameterId(std::int32_t index) = 0;
  virtual std::int32_t getNrOfParameter() = 0;
  virtual std::int32_t saveConfig(VelmSdkHandle* sdk, const char* path) = 0;
  virtual std::int32_t loadConfig(VelmSdkHandle* sdk, const char* path) = 0;
  virtual std::int32_t getParameterInfoXML(VelmAppletObject** handle, std::int32_t port, char* buffer,
                                           std::uint64_t* length) = 0;
  // No applet offers shading: no shading object, every line operation
  // FGE_NOT_SUPPORTED. The arguments are ignored.
  virtual void* allocShading(void* a, void* b, void* c);
  virtual std::int32_t freeShading(void* a, void* b, void* c);
  virtual std::int32_t setSubValueLine(void* a, void* b, void* c, float value);
  virtual std::int32_t setMultValueLine(void* a, void* b, void* c, float value);
  virtual std::int32_t setFixedPatternNoiseLine(void* a, void* b, void* c, std::int32_t value);
  virtual std::int32_t getMaxLine(void* a, void* b, void* c);
  virtual std::int32_t getAccess(void* a, void* b, void* c);
  virtual std::int32_t freeAccess(void* a, void* b, void* c);
  virtual std::int32_t writeActLine(void* a, void* b, void* c);
  // Through the hardware applet's own event list: event i has the bit 1 << i.
  // The last error is not touched.
  virtual std::uint64_t getEventMask(const char* name);
  virtual const char* getEventName(std::uint64_t mask);
  virtual const char* getVendorName() = 0;
  virtual const char* getAppletTypeName() = 0;
  virtual const char* getAppletVersion() = 0;
  virtual std::int32_t getLoadAppletId() = 0;

  FgWrapperContext& context() { return *hostContext; }
  bool directRegisterAccessEnabled() const { return directRegisterAccess; }

 protected:
  bool directRegisterAccess = false;

 private:
  std::unique_ptr<FgWrapperContext> hostContext;
};

}  // namespace velm
