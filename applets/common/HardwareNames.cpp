#include "applets/common/HardwareNames.h"

namespace velm::kit {

std::string formHardwareName(NameForm form, const char* element, const char* afterPort, std::int32_t port) {
  const std::string digit = std::to_string(port);
  switch (form) {
    case NameForm::process:
      return "Device1_Process" + digit + "_" + element;
    case NameForm::triggerCam:
      return "Device1_Process4_Trigger_TriggerCam" + digit + "_" + element;
    case NameForm::monitoring:
      return "Device1_Process4_Trigger_Monitoring_" + std::string(element) + digit + afterPort;
    case NameForm::whole:
      return element;
    case NameForm::registerName:
      return element + digit;
  }
  return element;
}

}  // namespace velm::kit
