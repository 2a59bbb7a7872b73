// A program that imports NeededLibrary.dll and prints what it answers.

#include <cstdio>

extern "C" __declspec(dllimport) int neededLibraryAnswer();

int main() {
  std::printf("the library answered %d\n", neededLibraryAnswer());
  return 0;
}
