#pragma once

// What the probe applets and the tests that drive them agree on.

#include <cstdint>

#include "tests/support/ParameterIds.h"

namespace velm::probe {

// Parameters of the probe layer.
inline constexpr std::int32_t probeValueId = 100;      // a plain value per port
inline constexpr std::int32_t probeFailId = 101;       // every set throws FGE_OUT_OF_RANGE
inline constexpr std::int32_t probeLastTypeId = 102;   // the value type the dispatcher last received
inline constexpr std::int32_t probeAllocFailId = 103;  // every set runs out of memory
// velmsdk5's own parameters, which the probe layer hands to velmsdk5 as an
// applet layer does: FG_TIMEOUT written, FG_CAMSTATUS_EXTENDED and
// FG_DMASTATUS read into the caller's value for the DMA index's port, and the
// ids velmsdk5 answers alone forwarded with the caller's DMA index and type.
inline constexpr std::int32_t sdkTimeoutId = test::id::FG_TIMEOUT;
inline constexpr std::int32_t sdkCameraStatusId = test::id::FG_CAMSTATUS_EXTENDED;
inline constexpr std::int32_t sdkDmaStatusId = test::id::FG_DMASTATUS;
inline constexpr std::int32_t sdkAnsweredIds[] = {
    test::id::FG_APC_STOP_TIMEOUT, test::id::FG_NR_OF_DMAS, test::id::FG_NR_OF_CAMS,  test::id::FG_NR_OF_PROCESSES,
    test::id::FG_DMA_PORT,         test::id::FG_CAM_PORT,   test::id::FG_TRANSFER_LEN};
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

// Set (any value) while a probe object is made: the object turns the presence
// of __VELM_FORCE_EXTERNAL_HAP over right after the framework has read the
// host switches.
inline constexpr char probeFlipExternalImage[] = "VELM_PROBE_FLIP_EXTERNAL_IMAGE";

}  // namespace velm::probe
