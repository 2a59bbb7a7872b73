#pragma once

// The applet object every applet instantiates with its description: its
// rows, limit rules, registry, events, tree and views, its constants and
// its layer type. The framework's generic part runs the exports; this
// object supplies the start-up steps and the set and get dispatch, all from
// the description. An applet is its tables, its few own operations and
//   kit::createApplet<Layer, description>
// in its library's definition (createApplet). Include this header in one
// file per applet.

#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "applets/common/AppletLayer.h"
#include "applets/common/ConfigValues.h"
#include "applets/common/DescriptionQuery.h"
#include "applets/common/HardwareLink.h"
#include "applets/common/HostRegistrySources.h"
#include "applets/common/HostTreeSources.h"
#include "applets/common/ParameterEngine.h"
#include "applets/common/ParameterRegistry.h"
#include "applets/common/ParameterRows.h"
#include "applets/common/TreeBuilder.h"
#include "framework/AppletDefinition.h"
#include "framework/ErrorStatus.h"
#include "framework/FgKelWrapperImplBase.h"
#include "framework/FgWrapperContext.h"
#include "framework/StartUpReport.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::kit {

template <typename Layer>
struct AppletDescription {
  const AppletData& data;
  // In index order: the registry's order.
  std::span<const Parameter<Layer>> rows;
  std::span<const LimitRule<typename Layer::Cache>> limitRules;
  // The registry's names, ids and texts (registryOf the rows).
  std::span<const FgParameterRow> registry;
  std::span<const EventStep> eventSchedule;
  const AppletTreeDefinition& tree;
  std::span<const BoundConfigKey<Layer>> configKeys;
  std::span<const Parameter<Layer>* const> defaults;
  // The trigger outputs' start-up step; none for an applet without a
  // trigger system. Notes the writes the board refused in the report.
  Handler<void (*)(Layer& layer, StartUpReport& report)> initTriggerOutputs = {};
};

template <typename Layer>
class Applet final : public FgKelWrapperImplBase {
 public:
  // `rows` is the registry's rows' part, which the library's objects share;
  // `rowIndex` the dispatch index of the description's rows; `start` the
  // record of the rows' start values that every port begins with;
  // `defaultsPassing` which start-up defaults pass their fixed checks
  // (startValuesPassingFixedChecks). The index's slots and `defaultsPassing`
  // are the library's constants and outlive the object.
  Applet(const AppletDefinition& definition, const AppletDescription<Layer>& description,
         std::shared_ptr<const RowRegistry> rows, DispatchView<Layer> rowIndex, const typename Layer::Cache& start,
         std::span<const std::uint8_t> defaultsPassing)
      : FgKelWrapperImplBase(definition),
        description(description),
        rowRegistry(std::move(rows)),
        hostLink(context()),
        appletLayer(hostLink, description.data, description.limitRules),
        index(rowIndex),
        defaultsPassing(defaultsPassing) {
    for (std::int32_t port = 0; port < appletLayer.portCount(); ++port) {
      appletLayer.cache(port) = start;
    }
  }
  ~Applet() noexcept(false) override = default;

  Layer& layer() { return appletLayer; }

  // The lookup maps from the rows, velmrun's registers and events, and the
  // design parameters that inspect.conf or the SDK's own tree switch on.
  void buildParameterRegistry() override {
    HostRegistrySources sources(context());
    RegistryMaps maps = kit::buildParameterRegistry(
        {.parameters = description.registry,
         .portCount = appletLayer.portCount(),
         .eventSchedule = description.eventSchedule,
         .rows = rowRegistry},
        {.keys = keyStore(), .baseName = libraryBaseName(), .directRegisterAccess = directRegisterAccessEnabled()},
        sources);
    dmaToPort = std::move(maps.dmaToPort);
    paramIdByName = std::move(maps.paramIdByName);
    dkelaIdByName = std::move(maps.dkelaIdByName);
    paramNameByIndex = std::move(maps.paramNameByIndex);
    events = std::move(maps.events);
  }

  // Start-up: the ids of the design parameters, then the register addresses.
  void resolveHardwareParameterIds() override { appletLayer.hardware().resolve(); }

  // Each port's tree from the rows and the view, then the register and
  // design-parameter blocks of the registry's names.
  void buildParameterInfo() override {
    buildHostParameterTrees(context(), description.tree, directRegisterAccessEnabled(), dkelaIdByName,
                            appletLayer.nodes());
  }

  // Catches its own failures: the start-up goes on whatever the outputs do.
  void initTriggerOutputs(StartUpReport& report) override {
    if (description.initTriggerOutputs.present) {
      description.initTriggerOutputs.function(appletLayer, report);
    }
  }

  // A refused value leaves its parameter at its start value and the rest is
  // still written; what the board refused is noted in the report.
  void setDefaultParameters(StartUpReport& report) override {
    appletLayer.hardware().clearRegisters(report);
    writeStartUpDefaults<Layer>(appletLayer, description.defaults, appletLayer.portCount(), defaultsPassing, report);
  }

  LoadStatus loadParameterValues(Fg_ConfigFileParser& parser) override {
    return loadConfigValues<Layer>(appletLayer, description.configKeys, appletLayer.portCount(), parser);
  }
  void saveParameterValues(Fg_ConfigFileParser& parser) override {
    saveConfigValues<Layer>(appletLayer, description.configKeys, appletLayer.portCount(), parser);
  }

  // The layer's part of the frame's set (FgKelWrapperImplBase): the port
  // of the DMA index first (also for an unknown id), then the row and its
  // fixed range, refused there without the lock; the rest of the set path
  // under the object's lock. A refused value is returned as its code,
  // a failure past the checks is thrown.
  std::int32_t setParameterById(std::int32_t id, const void* value, std::uint32_t dma, std::int32_t type) override {
    const std::int32_t port = portOf(dma);
    if (port < 0) {
      return FGE_BAD_ARGUMENT;
    }
    const Parameter<Layer>* row = index.find(id);
    if (row == nullptr) {
      return id == PARAM_ID_DESCRIPTION ? FGE_UNAVAILABLE : FGE_BAD_ARGUMENT;
    }
    return setFromCaller(appletLayer, *row, port, value, type, [this] { return lockForSet(); });
  }

  // The frame's get with this layer's get called directly.
  std::int32_t getParameterWithType(std::int32_t id, void* value, std::uint32_t dma, std::int32_t type) override {
    return getRequest(*this, id, value, dma, type);
  }

  // The same routing for a get; the description query answers the port's
  // text of the name the buffer holds (PARAM_DESCRIPTION_BUFFER_SIZE bytes
  // at most, read or written).
  [[gnu::always_inline]] std::int32_t getParameterById(std::int32_t id, void* value, std::uint32_t dma,
                                                       std::int32_t type) override {
    const std::int32_t port = portOf(dma);
    if (port < 0) {
      return FGE_BAD_ARGUMENT;
    }
    const auto& entry = index.lookUp(id);
    if (entry.row == nullptr && id != PARAM_ID_DESCRIPTION) {
      return FGE_BAD_ARGUMENT;
    }
    const auto guard = lockForGet();
    if (entry.row == nullptr) {
      return queryDescription(rowRegistry->descriptions, static_cast<char*>(value), PARAM_DESCRIPTION_BUFFER_SIZE);
    }
    if (entry.source == GetSource::field) {
      // Most gets read a value the port's cache keeps: copied here, without
      // the call and the switch over every source.
      copyOut(value, appletLayer.cache(port).*entry.row->field);
    } else {
      getValue(appletLayer, *entry.row, entry.source, port, value, dma, type);
    }
    return FGE_OK;
  }

 private:
  // The camera port of a DMA index; -1 without one.
  std::int32_t portOf(std::uint32_t dma) const {
    const std::int32_t port = portOfDma(static_cast<std::int32_t>(dma));
    return port < appletLayer.portCount() ? port : -1;
  }

  const AppletDescription<Layer>& description;
  // The rows' names, ids and texts (which every port answers).
  std::shared_ptr<const RowRegistry> rowRegistry;
  HostHardwareLink hostLink;
  Layer appletLayer;
  DispatchView<Layer> index;
  std::span<const std::uint8_t> defaultsPassing;
};

// A new applet object of this library's definition over the description:
// what the library's definition names to make its objects.
template <typename Layer, const AppletDescription<Layer>& description>
FgKelWrapperImplBase* createApplet() {
  // The rows are the library's constants: their part of the registry and
  // the record of their start values are built for the first object and
  // shared by every later one; their dispatch slots and what their start
  // values pass are found while the library is compiled.
  static const std::shared_ptr<const RowRegistry> rows = std::make_shared<const RowRegistry>(description.registry);
  static const typename Layer::Cache start = startCache<Layer>(description.rows);
  static constexpr auto rowSlots = dispatchSlots<Layer, description.rows.size()>(description.rows);
  static constexpr auto defaultsPassing =
      startValuesPassingFixedChecks<Layer, description.defaults.size()>(description.defaults);
  return new Applet<Layer>(appletDefinition(), description, rows, DispatchView<Layer>(rowSlots), start,
                           defaultsPassing);
}

}  // namespace velm::kit
