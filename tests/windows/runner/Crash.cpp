// A Windows program that crashes in the way its argument names, for the test
// that the runner reports every crash as a failure: "access" writes through
// a null pointer, "thread" does so on a second thread, "throw" lets a C++
// exception escape, "raise" raises a system exception whose code ends in a
// zero byte; "pass" prints and ends normally.

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

void writeThroughNull() {
  volatile int* nowhere = nullptr;
  *nowhere = 1;
}

DWORD WINAPI crashOnThisThread(LPVOID) {
  writeThroughNull();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* how = argc > 1 ? argv[1] : "";
  std::printf("crashing: %s\n", how);
  std::fflush(stdout);
  if (std::strcmp(how, "access") == 0) {
    writeThroughNull();
  } else if (std::strcmp(how, "thread") == 0) {
    HANDLE thread = CreateThread(nullptr, 0, crashOnThisThread, nullptr, 0, nullptr);
    if (thread != nullptr) WaitForSingleObject(thread, INFINITE);
  } else if (std::strcmp(how, "throw") == 0) {
    throw std::runtime_error("escaped");
  } else if (std::strcmp(how, "raise") == 0) {
    RaiseException(0xC0000100, EXCEPTION_NONCONTINUABLE, 0, nullptr);
  } else if (std::strcmp(how, "pass") == 0) {
    return 0;
  }
  return 0;
}
