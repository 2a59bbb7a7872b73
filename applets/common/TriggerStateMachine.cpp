/*
 * Gives each trigger step its table label and runs the flag step that ends a trigger transition:
 * all listed trigger parameters become writable, then, in the one configured mode, the software
 * trigger becomes read-only.
 */
#include "applets/common/TriggerStateMachine.h"

namespace velm::kit {

const char* triggerStepLabel(TriggerStep step) {
  switch (step) {
    case TriggerStep::OFF:
      return "OFF";
    case TriggerStep::R0:
      return "R0";
    case TriggerStep::R1:
      return "R1";
    case TriggerStep::RQ:
      return "RQ";
    case TriggerStep::TD:
      return "TD";
    case TriggerStep::GD:
      return "GD";
    case TriggerStep::CM:
      return "CM";
    case TriggerStep::RA:
      return "RA";
    case TriggerStep::X0:
      return "X0";
    case TriggerStep::X1:
      return "X1";
    case TriggerStep::SL0:
      return "SL0";
    case TriggerStep::SL1:
      return "SL1";
    case TriggerStep::PE0:
      return "PE0";
    case TriggerStep::PE1:
      return "PE1";
  }
  // An out-of-range value, such as a cast integer, falls past the switch and gets "?".
  return "?";
}

void applyTriggerAccess(const TriggerAccessRules& rules, PortNodes& nodes, std::int32_t port, std::int32_t newMode) {
  nodes.setAccessOfAll(port, rules.triggerParameterIds, triggerWritableAccess);
  // Runs after the writable pass, so read-only wins even when the software trigger is among the
  // listed ids.
  if (newMode == rules.softwareTriggerReadOnlyMode) {
    nodes.setAccess(port, rules.softwareTriggerId, triggerReadOnlyAccess);
  }
}

}  // namespace velm::kit
