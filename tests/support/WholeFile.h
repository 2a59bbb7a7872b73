#pragma once

// A whole file read back by a test. The readers differ in what they do with a
// file that cannot be opened, and each says so in its name:
//  - readWholeFile and readTextFile throw: the file was shipped beside the
//    tests or written by the case, and its absence is the fault to report;
//  - readWholeFileOrEmpty gives "": for a case that tells a file that was not
//    made from one that was, and for the fuzzers, which must not throw.
// readTextFile reads in text mode, so that the platform's line ends come back
// as "\n"; the others read the bytes as they are.

#include <fstream>
#include <ios>
#include <iterator>
#include <stdexcept>
#include <string>

namespace velm::test {

namespace detail {
inline std::string readAll(std::ifstream& in) {
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace detail

inline std::string readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read " + path);
  }
  return detail::readAll(in);
}

inline std::string readWholeFileOrEmpty(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return detail::readAll(in);
}

inline std::string readTextFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    throw std::runtime_error("cannot read " + path);
  }
  return detail::readAll(in);
}

}  // namespace velm::test
