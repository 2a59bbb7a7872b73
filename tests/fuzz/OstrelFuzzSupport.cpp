#include "tests/fuzz/OstrelFuzzSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "applets/ostrel/OstrelParameters.h"
#include "tests/fuzz/FuzzSupport.h"
#include "velm/parameter_values.h"
#include "velm/velmrun.h"
#include "velmsim/hap_catalogue.h"

namespace velm::fuzz {

void keepLoaded(const std::string& libraryPath) {
  static std::vector<std::unique_ptr<test::Library>> kept;
  test::loadProcessSdk();
  kept.push_back(std::make_unique<test::Library>(libraryPath));
  require(kept.back()->loaded(), "cannot load " + libraryPath);
}

std::vector<std::int32_t> ostrelParameterIds() {
  std::vector<std::int32_t> ids;
  for (const kit::FgParameterRow& row : ostrel::parameterTable) {
    ids.push_back(row.id);
  }
  return ids;
}

ImageIds imageIdsBeside(const std::string& libraryPath, const std::string& imageFileName) {
  const std::string path = (std::filesystem::path(libraryPath).parent_path() / imageFileName).string();
  std::ifstream file(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  VelmHapHandle* hap = hapOpenFromMemory(bytes.data(), bytes.size(), 0);
  require(hap != nullptr, "cannot open the image " + path);
  ImageIds ids;
  const std::int32_t registers = hapGetRegisterCount(hap);
  for (std::int32_t i = 1; i <= registers; ++i) {
    ids.registerAddresses.push_back(hapGetRegisterAddress(hap, hapGetRegisterName(hap, static_cast<std::uint32_t>(i))));
  }
  const std::uint32_t parameters = velmsim_hapDesignParameterCount(hap);
  for (std::uint32_t i = 0; i < parameters; ++i) {
    ids.designIds.push_back(velmsim_hapDesignParameter(hap, i)->id);
  }
  hapClose(hap);
  return ids;
}

void readEveryParameter(test::AppletSession& session) {
  for (const std::int32_t id : ostrelParameterIds()) {
    for (std::uint32_t dma = 0; dma < 4; ++dma) {
      // Large enough for any value, text or single LUT entry (index 0).
      std::vector<unsigned char> buffer(1024, 0);
      const std::int32_t status =
          session.exports().getParameterWithType(session.handle(), id, buffer.data(), dma, PARAM_TYPE_UINT32);
      require(isSystemStatus(status), "reading id " + std::to_string(id) + " gives " + std::to_string(status));
      require(session.lastError() == status, "reading id " + std::to_string(id) + ": the last error differs");
    }
  }
}

}  // namespace velm::fuzz
