/*
 * Spells the hardware name of one (row, port) pair from its NameForm. The port and trigger process
 * are turned into decimal text and joined with fixed prefixes. For example, triggerCam with port
 * 2, trigger process 0 and element "Enable" gives "Device1_Process0_Trigger_TriggerCam2_Enable".
 */
#include "applets/common/HardwareNames.h"

namespace velm::kit {

std::string formHardwareName(NameForm form, const char* element, const char* afterPort, std::int32_t port,
                             std::int32_t triggerProcess) {
  const std::string digit = std::to_string(port);
  const std::string trigger = "Device1_Process" + std::to_string(triggerProcess) + "_Trigger_";
  switch (form) {
    case NameForm::process:
      return "Device1_Process" + digit + "_" + element;
    case NameForm::triggerCam:
      return trigger + "TriggerCam" + digit + "_" + element;
    case NameForm::monitoring:
      // The port digit comes after the element and before afterPort.
      return trigger + "Monitoring_" + element + digit + afterPort;
    case NameForm::whole:
      return element;
    case NameForm::triggerShared:
      return trigger + element;
    case NameForm::registerName:
      return element + digit;
  }
  // A form outside the listed cases falls back to the bare element.
  return element;
}

}  // namespace velm::kit
