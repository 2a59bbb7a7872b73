#pragma once

// An applet's layer: what its rows and operations act on. Per camera port a
// record of the current values (the applet's `Cache`), the design-parameter
// and register accessors, the link to the board software, the published
// nodes, the applet's dependent-limit rules and its constants. An applet
// uses kit::Layer<Cache> as it stands, or derives from it to add what its
// own operations share.

#include <cstdint>
#include <span>
#include <vector>

#include "applets/common/DependentLimits.h"
#include "applets/common/DesignAccess.h"
#include "applets/common/HardwareLink.h"
#include "applets/common/HardwareNames.h"
#include "applets/common/ImagePath.h"
#include "applets/common/PortNodes.h"
#include "framework/ErrorStatus.h"
#include "velm/errors.h"

namespace velm::kit {

class CustomLutFileReads;
struct LutDescription;
struct TriggerSystem;

// The constants of an applet that the kit's families read while it runs.
struct AppletData {
  std::int32_t portCount;
  // What FG_HAP_FILE answers.
  const char* hapFile;
  // The applet's hardware names, built once per process.
  const HardwareNameList<Family>& (*designNames)();
  const HardwareNameList<RegisterFamily>& (*registerNames)();
  std::span<const RegisterStartValue<RegisterFamily>> registerStarts = {};
  // The camera simulator's bytes per pixel by camera format.
  std::span<const PixelSize> pixelSizes = {};
  FillLevelSource fillLevel = FillLevelSource::buffer;
  // The trigger system of every port (TriggerSystem.h); none without one.
  const TriggerSystem* trigger = nullptr;
  // The lookup table of every port (LookupTable.h); none without one.
  const LutDescription* lut = nullptr;
};

template <typename CacheType>
class Layer {
 public:
  using Cache = CacheType;

  Layer(HardwareLink& link, const AppletData& data, std::span<const LimitRule<Cache>> rules)
      : hardwareLink(link),
        appletData(data),
        limitRules(rules),
        design(link, data.designNames(), data.registerNames(), data.registerStarts),
        caches(static_cast<std::size_t>(data.portCount)) {
    std::vector<std::int32_t> boundedIds;
    boundedIds.reserve(rules.size());
    for (const LimitRule<Cache>& rule : rules) {
      boundedIds.push_back(rule.boundedId);
    }
    portNodes.keepRuleIds(std::move(boundedIds));
  }
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  // The port's record; FGE_BAD_ARGUMENT for a port the applet lacks.
  Cache& cache(std::int32_t port) {
    if (port < 0 || port >= portCount()) {
      throwError(FGE_BAD_ARGUMENT);
    }
    return caches[static_cast<std::size_t>(port)];
  }
  DesignAccess& hardware() { return design; }
  HardwareLink& link() { return hardwareLink; }
  PortNodes& nodes() { return portNodes; }
  const AppletData& data() const { return appletData; }
  std::int32_t portCount() const { return appletData.portCount; }
  std::span<const LimitRule<Cache>> rules() const { return limitRules; }
  // What the configuration load running has read of LUT files; none between
  // loads.
  CustomLutFileReads* lutFileReads() const { return runningLoadReads; }
  void setLutFileReads(CustomLutFileReads* reads) { runningLoadReads = reads; }

 private:
  HardwareLink& hardwareLink;
  const AppletData& appletData;
  std::span<const LimitRule<Cache>> limitRules;
  DesignAccess design;
  PortNodes portNodes;
  std::vector<Cache> caches;
  CustomLutFileReads* runningLoadReads = nullptr;
};

}  // namespace velm::kit
