#pragma once

// What a start-up could not write to the board. The start-up goes on after
// a failed write, as hosts expect to get the object, but not silently: the
// first failure's status becomes the object's last error, and every failure
// is a line of the log the host names (openHostLog):
//   norvaneIV::Error >> <applet> start-up write failed >> <name> port <p> >> <status>;

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velm {

class LogFile;

class StartUpReport {
 public:
  // `name`: the parameter whose start value was not written (FG_TIMEOUT),
  // or the register or design parameter a start-up step could not write.
  void failed(std::string_view name, std::int32_t port, std::int32_t status);

  bool empty() const { return failures.empty(); }
  // The status of the first failure; FGE_OK without one.
  std::int32_t firstStatus() const;
  // One line per failure, in the order they happened.
  void writeTo(LogFile& log, std::string_view applet) const;

 private:
  struct Failure {
    std::string name;
    std::int32_t port;
    std::int32_t status;
  };
  std::vector<Failure> failures;
};

}  // namespace velm
