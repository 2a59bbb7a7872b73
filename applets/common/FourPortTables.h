#pragma once

// The tables of a four-port applet library that follow from its rows the
// same way in every layer: registry, tree (wide registers at the largest
// signed value), symbols, description and library. A layer gives what tells
// its applets apart as a parts type, whose static members are:
//   data, limitRules, treeNodes, categories, configKeys, defaults,
//   eventSchedule, initTriggerOutputs (an empty handler without a trigger
//   system), revision, info, perDmaCode (Info's code of every DMA channel)
//   and iconPixel.
// Include it in the one source of each applet library: the library names
// that library's embedded image.

#include <array>
#include <cstdint>

#include "applets/common/AppletLibrary.h"
#include "applets/common/ParameterRegistry.h"
#include "applets/common/ParameterViews.h"
#include "applets/common/TreeBuilder.h"

namespace velm::kit {

template <typename Layer, typename Parts, const auto& rows>
struct FourPortTables {
  static constexpr auto registry = registryOf(rows);
  static constexpr auto treeRows = kit::treeRows(rows, Parts::treeNodes);
  static constexpr AppletTreeDefinition treeDefinition{
      .portCount = 4,
      .categories = Parts::categories,
      .rows = treeRows,
      .wideRegisterMaximum = wideRegisterMaximumSigned,
  };
  static constexpr AppletDescription<Layer> description{
      .data = Parts::data,
      .rows = rows,
      .limitRules = Parts::limitRules,
      .registry = registry,
      .eventSchedule = Parts::eventSchedule,
      .tree = treeDefinition,
      .configKeys = Parts::configKeys,
      .defaults = Parts::defaults,
      .initTriggerOutputs = Parts::initTriggerOutputs,
  };

  // The symbols of every enumeration the rows accept.
  static constexpr auto enumTables = enumTablesOf<enumTableCount(rows)>(rows);
  static constexpr std::array<std::int32_t, 4> perDmaCodes{Parts::perDmaCode, Parts::perDmaCode, Parts::perDmaCode,
                                                           Parts::perDmaCode};
  static constexpr AppletLibrary<Layer> library{
      .identity = Parts::info,
      .infoKeys = fourPortInfoKeys,
      .revision = Parts::revision,
      .description = description,
      .perDmaCodes = perDmaCodes,
      .iconPixel = Parts::iconPixel,
      .enumTables = enumTables,
  };

  static_assert(isWellFormedRows<Layer>(rows));
  static_assert(isWellFormedParameterTable(registry));
  static_assert(isWellFormedConfigKeys<Layer>(Parts::configKeys));
  static_assert(areWellFormedEnumTables(enumTables));
};

}  // namespace velm::kit
