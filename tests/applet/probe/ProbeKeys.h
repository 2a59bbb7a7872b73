#pragma once

// What the probe applets and the tests that drive them agree on.

#include <cstdint>

namespace velm::probe {

// Parameters of the probe layer.
inline constexpr std::int32_t probeValueId = 100;       // a plain value per port
inline constexpr std::int32_t probeFailId = 101;        // every set throws FGE_OUT_OF_RANGE
inline constexpr std::int32_t probeLastTypeId = 102;    // the value type the dispatcher last received
inline constexpr std::int32_t probeAllocFailId = 103;   // every set runs out of memory
// The value every port holds after the start-up defaults.
inline constexpr std::int32_t probeDefaultValue = 7;
// Register the defaults set to 1.
inline constexpr std::uint32_t probeDefaultsMarkAddress = 0x20;

// Test-only Info keys.
inline constexpr std::int32_t probeInfoJournal = 0x7000;               // text: the steps so far
inline constexpr std::int32_t probeInfoLiveObjects = 0x7001;           // status: objects alive
inline constexpr std::int32_t probeInfoBaseName = 0x7002;              // text: newest object's base name
inline constexpr std::int32_t probeInfoKeyValue = 0x7003;              // text: its "<base>::ProbeKey"
inline constexpr std::int32_t probeInfoDirectRegisterAccess = 0x7004;  // status: its switch
inline constexpr std::int32_t probeInfoClearJournal = 0x7005;

}  // namespace velm::probe
