// A board, the sample image and an SDK handle opened for them, as an
// applet's start-up leaves them; everything is given back and checked gone
// afterwards.
#ifndef VELM_TESTS_SIM_SIMFIXTURE_H
#define VELM_TESTS_SIM_SIMFIXTURE_H

#include <gtest/gtest.h>

#include <memory>

#include "SdkLibrary.h"
#include "velm/applet_image.h"
#include "velm/velmrun.h"
#include "velmsim/CallLog.hpp"
#include "velmsim/hap_catalogue.h"
#include "velmsim/velmsim.h"

class SimTest : public testing::Test {
 protected:
  void SetUp() override {
    velmsim_reset();
    sdk = std::make_unique<SdkLibrary>(VELMSDK5_PATH);
    ASSERT_NE(sdk->module, nullptr);
    board = velmsim_createBoard();
    hap = hapOpenFromMemory(velmAppletImage, velmAppletImageSize, 1);
    ASSERT_NE(hap, nullptr);
    handle = sdk->initSlaveAware("Sample.hap", board, hap, 0);
    ASSERT_NE(handle, nullptr);
    velmsim_clearLog();
  }

  void TearDown() override {
    if (handle != nullptr) sdk->freeGrabber(handle);
    hapClose(hap);
    velmsim_destroyBoard(board);
    EXPECT_EQ(velmsim_openSdkHandleCount(), 0);
    EXPECT_EQ(velmsim_openImageCount(), 0);
    EXPECT_EQ(velmsim_boardCount(), 0);
    velmsim_reset();
    sdk.reset();
  }

  // The newest log record.
  static VelmsimCall lastCall() {
    const uint32_t count = velmsim_logCount();
    EXPECT_GT(count, 0u);
    return count == 0 ? VelmsimCall{} : *velmsim_logEntry(count - 1);
  }

  std::unique_ptr<SdkLibrary> sdk;
  VelmDeviceHandle* board = nullptr;
  VelmHapHandle* hap = nullptr;
  VelmSdkHandle* handle = nullptr;
};

// Ids of the sample image's design parameters.
enum SampleId : int32_t {
  kXLength = 17,
  kFillLevel = 18,
  kPixelFormat = 19,
  kLutContent = 20,
  kPeriod = 21,
  kRate = 22,
  kOffset = 23,
  kFile = 24,
};

#endif
