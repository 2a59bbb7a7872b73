// A library a program imports, for the test that a program Wine cannot start
// says why: without it beside the program, Wine does not start the program;
// with VELM_CRASH_AT_LOAD set, its start-up code crashes before the
// program's code runs.

#include <windows.h>

extern "C" __declspec(dllexport) int neededLibraryAnswer() { return 42; }

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH && GetEnvironmentVariableA("VELM_CRASH_AT_LOAD", nullptr, 0) != 0) {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
  }
  return TRUE;
}
