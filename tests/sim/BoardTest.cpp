// The register library stand-in: one 64-bit register memory per simulated
// board, every access logged, failures on request.
#include "SimFixture.h"
#include "velm/velm_hw.h"

namespace {

// Every test starts from a reset simulator, and TearDown fails a test that leaves any board
// undestroyed before resetting again, so boards cannot carry over from one test into the next.
class Boards : public testing::Test {
 protected:
  void SetUp() override { velmsim_reset(); }
  void TearDown() override {
    EXPECT_EQ(velmsim_boardCount(), 0);
    velmsim_reset();
  }
};

TEST_F(Boards, EachBoardKeepsItsOwnRegisters) {
  VelmDeviceHandle* first = velmsim_createBoard();
  VelmDeviceHandle* second = velmsim_createBoard();
  EXPECT_EQ(velmsim_boardCount(), 2);
  // The two boards share address 0x100 but hold different values, which shows that each handle has
  // its own register memory.
  EXPECT_EQ(writeBoardRegister(first, 0x100, 0xFEDCBA9876543210), 0);
  EXPECT_EQ(writeBoardRegister(second, 0x100, 5), 0);

  uint64_t value = 1;
  EXPECT_EQ(readBoardRegister(first, 0x100, &value), 0);
  EXPECT_EQ(value, 0xFEDCBA9876543210u);
  EXPECT_EQ(readBoardRegister(second, 0x100, &value), 0);
  EXPECT_EQ(value, 5u);
  // An address never written reads as 0 rather than failing.
  EXPECT_EQ(readBoardRegister(first, 0x104, &value), 0);
  EXPECT_EQ(value, 0u);
  // The null out pointer is refused but still logged: it becomes the sixth entry, whose result is
  // checked below.
  EXPECT_EQ(readBoardRegister(first, 0x104, nullptr), VELMSIM_ERROR_BAD_ARGUMENT);

  // Direct access for tests, without log.
  EXPECT_EQ(velmsim_setRegisterValue(first, 0x104, 77), 0);
  EXPECT_EQ(velmsim_registerValue(first, 0x104, &value), 0);
  EXPECT_EQ(value, 77u);
  // The six entries are the two writes and four reads above, the refused read included; the two
  // direct calls add none.
  EXPECT_EQ(velmsim_logCount(), 6u);

  const std::vector<VelmsimCall> calls = velmsim::loggedCalls();
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].function, VELMSIM_FN_WRITE_BOARD_REGISTER);
  EXPECT_EQ(calls[0].device, first);
  EXPECT_EQ(calls[0].address, 0x100u);
  EXPECT_EQ(calls[0].valueKind, VELMSIM_VALUE_UNSIGNED);
  EXPECT_EQ(calls[0].value, 0xFEDCBA9876543210u);
  EXPECT_EQ(calls[0].result, 0);
  EXPECT_STREQ(calls[0].name, "");  // no image known for the board yet
  // Entry 2 is the first read, and a read is logged with the value it returned.
  EXPECT_EQ(calls[2].function, VELMSIM_FN_READ_BOARD_REGISTER);
  EXPECT_EQ(calls[2].value, 0xFEDCBA9876543210u);
  EXPECT_EQ(calls[5].result, VELMSIM_ERROR_BAD_ARGUMENT);

  EXPECT_EQ(velmsim_destroyBoard(first), 0);
  // A second destroy fails, and a destroyed or null handle is refused by register calls and direct
  // access alike.
  EXPECT_EQ(velmsim_destroyBoard(first), VELMSIM_ERROR_BAD_HANDLE);
  EXPECT_EQ(writeBoardRegister(first, 0x100, 1), VELMSIM_ERROR_BAD_HANDLE);
  EXPECT_EQ(readBoardRegister(nullptr, 0x100, &value), VELMSIM_ERROR_BAD_HANDLE);
  EXPECT_EQ(velmsim_registerValue(first, 0x100, &value), VELMSIM_ERROR_BAD_HANDLE);
  EXPECT_EQ(velmsim_destroyBoard(second), 0);
}

// With nth 2 and times 2, the second and third writes to 0x100 fail. Writes to other addresses and
// all reads are not counted, and a failed write stores nothing, so 0x100 still holds 1 until the
// fourth write stores 4.
TEST_F(Boards, RegisterFailuresByAddressAndFunction) {
  VelmDeviceHandle* board = velmsim_createBoard();
  VelmsimFailure rule{};
  rule.function = VELMSIM_FN_WRITE_BOARD_REGISTER;
  rule.address = 0x100;
  rule.match = VELMSIM_MATCH_ADDRESS;
  rule.nth = 2;
  rule.times = 2;
  rule.status = -77;
  ASSERT_EQ(velmsim_failCall(&rule), 0);

  EXPECT_EQ(writeBoardRegister(board, 0x100, 1), 0);
  EXPECT_EQ(writeBoardRegister(board, 0x104, 9), 0);  // other address: not counted
  EXPECT_EQ(writeBoardRegister(board, 0x100, 2), -77);
  EXPECT_EQ(writeBoardRegister(board, 0x100, 3), -77);
  uint64_t value = 0;
  EXPECT_EQ(readBoardRegister(board, 0x100, &value), 0);  // reads are not matched
  EXPECT_EQ(value, 1u);
  EXPECT_EQ(writeBoardRegister(board, 0x100, 4), 0);
  EXPECT_EQ(velmsim_registerValue(board, 0x100, &value), 0);
  EXPECT_EQ(value, 4u);

  velmsim_clearFailures();
  // With nth and times left at zero, only the first matching call fails; the failed read leaves
  // the caller's buffer as it was and is logged with its status.
  rule = VelmsimFailure{};
  rule.function = VELMSIM_FN_READ_BOARD_REGISTER;
  rule.status = -78;
  ASSERT_EQ(velmsim_failCall(&rule), 0);
  value = 123;
  EXPECT_EQ(readBoardRegister(board, 0x104, &value), -78);
  EXPECT_EQ(value, 123u);
  EXPECT_EQ(velmsim::loggedCalls(VELMSIM_FN_READ_BOARD_REGISTER).back().result, -78);
  velmsim_destroyBoard(board);
}

using NamedRegisters = SimTest;

// Once an SDK handle is opened for the board, the log names its registers
// from that image, and rules can name them.
TEST_F(NamedRegisters, LogAndRulesUseTheImagesNames) {
  // The rule names only a register, so it matches the write to 0x108, which the image calls
  // Status. Address 0x999 is not in the image and is logged with an empty name.
  VelmsimFailure rule{};
  rule.name = "Status";
  rule.status = -9;
  ASSERT_EQ(velmsim_failCall(&rule), 0);
  EXPECT_EQ(writeBoardRegister(board, 0x104, 640), 0);
  EXPECT_EQ(writeBoardRegister(board, 0x200, 1), 0);
  EXPECT_EQ(writeBoardRegister(board, 0x999, 1), 0);
  EXPECT_EQ(writeBoardRegister(board, 0x108, 1), -9);
  const std::vector<VelmsimCall> writes = velmsim::loggedCalls(VELMSIM_FN_WRITE_BOARD_REGISTER);
  ASSERT_EQ(writes.size(), 4u);
  EXPECT_STREQ(writes[0].name, "CamGenWidth0");
  EXPECT_STREQ(writes[1].name, "CamGenEnable0");
  EXPECT_STREQ(writes[2].name, "");
  EXPECT_STREQ(writes[3].name, "Status");
  EXPECT_EQ(velmsim::loggedCalls(VELMSIM_FN_WRITE_BOARD_REGISTER, "CamGenWidth0").size(), 1u);
}

}  // namespace
