#pragma once

// Helpers of the service tests: a private scratch directory per test and
// environment variables set for the length of a test.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <system_error>

namespace velm::testing {

class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
      path_ = base / ("velm-services-" + std::to_string(random()));
      if (std::filesystem::create_directory(path_)) {
        break;
      }
    }
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string text() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

inline void setVariable(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
  _putenv_s(name.c_str(), value ? value->c_str() : "");
#else
  if (value) {
    setenv(name.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name.c_str());
  }
#endif
}

// Sets (or removes) a variable and puts the old state back afterwards.
class ScopedVariable {
 public:
  ScopedVariable(std::string name, const std::optional<std::string>& value) : name(std::move(name)) {
    if (const char* old = std::getenv(this->name.c_str())) {
      previous = old;
    }
    setVariable(this->name, value);
  }
  ~ScopedVariable() { setVariable(name, previous); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name;
  std::optional<std::string> previous;
};

// The variable that names the user's temporary directory.
#ifdef _WIN32
inline const char* const temporaryDirectoryVariable = "TMP";
#else
inline const char* const temporaryDirectoryVariable = "TMPDIR";
#endif

}  // namespace velm::testing
