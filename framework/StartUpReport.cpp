/*
 * Keeps the start-up's failed writes in order and replays them as log lines; firstStatus gives the
 * earliest failure's status, or FGE_OK when nothing failed.
 */
#include "framework/StartUpReport.h"

#include "framework/LogFile.h"
#include "velm/errors.h"

namespace velm {

void StartUpReport::failed(std::string_view name, std::int32_t port, std::int32_t status) {
  failures.push_back({std::string(name), port, status});
}

std::int32_t StartUpReport::firstStatus() const { return failures.empty() ? FGE_OK : failures.front().status; }

void StartUpReport::writeTo(LogFile& log, std::string_view applet) const {
  const std::string text = std::string(applet) + " start-up write failed";
  for (const Failure& failure : failures) {
    // The detail is the name and port, such as "gain port 2", followed by the status.
    log.logErrorInt(text, failure.name + " port " + std::to_string(failure.port), failure.status);
  }
}

}  // namespace velm
