#pragma once

// What makes one applet library different from another at start-up: its
// name, the framework revision it was written for, its image and how its
// applet object is made. Each applet library defines appletDefinition() once.

#include <cstdint>

namespace velm {

class FgKelWrapperImplBase;

enum class FrameworkRevision {
  // Sablon and Tirsk: the start flags are one yes/no value, set and get carry
  // no value type, design parameters go through the SDK's untyped calls.
  earlier,
  // Every other applet: the flags reach the SDK whole, bit 0 skips the
  // defaults, set and get hand the value type on.
  later,
};

struct AppletDefinition {
  // The applet's name ("Ostrel"): its type name, its library's base name and,
  // with ".hap" appended, the name of its external image file.
  const char* name;
  FrameworkRevision revision;
  // The hardware-applet image linked into the library, handed whole to velmrun.
  const void* image;
  std::uint64_t imageSize;
  // A new applet object of this applet.
  FgKelWrapperImplBase* (*createObject)();
  // Answers Info: identity items by numeric key, without an applet object.
  std::int32_t (*info)(std::int32_t key, std::uint32_t index, std::uint32_t sub, void* value, const char** text);
};

const AppletDefinition& appletDefinition();

}  // namespace velm
