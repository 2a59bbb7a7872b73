// The SDK stand-in as an applet uses it: handles, the design-parameter
// catalogue, values per (id, DMA index) with their widths, the SDK's own
// parameters and the forwarded acquisition calls, all seen through the log.
#include <cstring>
#include <vector>

#include "SimFixture.h"
#include "velm/parameter_values.h"

namespace {

using SdkHandles = SimTest;

// The fixture's handle stays open, so one more init makes two. The last init then records each
// argument it got, the new handle and result 1.
TEST_F(SdkHandles, InitRecordsWhatItReceived) {
  VelmSdkHandle* second = sdk->initSlaveAware("Other.hap", board, hap, 0x80000003u);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, handle);
  EXPECT_EQ(velmsim_openSdkHandleCount(), 2);

  VelmsimCall init{};
  ASSERT_EQ(velmsim_lastInit(&init), 1);
  EXPECT_EQ(init.function, VELMSIM_FN_INIT_HANDLE_SLAVE_AWARE);
  EXPECT_STREQ(init.name, "Other.hap");
  EXPECT_EQ(init.device, board);
  EXPECT_EQ(init.hap, hap);
  EXPECT_EQ(init.flags, 0x80000003u);
  EXPECT_EQ(init.sdk, second);
  EXPECT_EQ(init.result, 1);

  // The plain init is logged as its own function, with flags 0.
  VelmSdkHandle* plain = sdk->init("Plain.hap", board, hap);
  ASSERT_NE(plain, nullptr);
  ASSERT_EQ(velmsim_lastInit(&init), 1);
  EXPECT_EQ(init.function, VELMSIM_FN_INIT_HANDLE);
  EXPECT_EQ(init.flags, 0u);

  EXPECT_EQ(sdk->freeGrabber(second), 0);
  EXPECT_EQ(sdk->freeGrabber(plain), 0);
  // A second free of the same handle is refused, and the count falls back to the fixture's one
  // handle.
  EXPECT_EQ(sdk->freeGrabber(plain), VELMSIM_ERROR_BAD_HANDLE);
  EXPECT_EQ(velmsim_openSdkHandleCount(), 1);
}

// A failed init leaves a process-wide last error, read through a null handle. Three causes are
// checked: the failure set by velmsim_failInit, a destroyed board and a closed image, each with
// its own number.
TEST_F(SdkHandles, FailedInitLeavesAProcessWideLastError) {
  velmsim_failInit(-2099);
  EXPECT_EQ(sdk->initSlaveAware("Sample.hap", board, hap, 0), nullptr);
  EXPECT_EQ(sdk->lastError(nullptr), -2099);
  EXPECT_EQ(sdk->init("Sample.hap", board, hap), nullptr);
  velmsim_failInit(0);

  VelmDeviceHandle* gone = velmsim_createBoard();
  velmsim_destroyBoard(gone);
  EXPECT_EQ(sdk->initSlaveAware("Sample.hap", gone, hap, 0), nullptr);
  EXPECT_EQ(sdk->lastError(nullptr), VELMSIM_ERROR_BAD_HANDLE);

  VelmHapHandle* closed = hapOpenFromMemory(velmAppletImage, velmAppletImageSize, 1);
  hapClose(closed);
  EXPECT_EQ(sdk->initSlaveAware("Sample.hap", board, closed, 0), nullptr);
  EXPECT_EQ(sdk->lastError(nullptr), VELMSIM_ERROR_NO_IMAGE);

  // A failed init is still recorded as the last init, with no handle and result 0, and it opens
  // nothing.
  VelmsimCall init{};
  ASSERT_EQ(velmsim_lastInit(&init), 1);
  EXPECT_EQ(init.sdk, nullptr);
  EXPECT_EQ(init.result, 0);
  EXPECT_EQ(velmsim_openSdkHandleCount(), 1);
}

// Closing the image leaves the handle working: names still resolve and a design value can still be
// written.
TEST_F(SdkHandles, HandleOutlivesItsImage) {
  // The catalogue is the handle's own copy.
  hapClose(hap);
  hap = nullptr;
  EXPECT_EQ(sdk->idByName(handle, "Device1_Process4_Trigger_File"), kFile);
  const uint32_t width = 64;
  EXPECT_EQ(sdk->setWithType(handle, kXLength, &width, 0, PARAM_TYPE_UINT32), 0);
}

// Name lookup covers design parameters and the SDK's own names alike. It is exact and
// case-sensitive and answers 0 when nothing matches. Each lookup is logged with the name asked for
// and the id answered.
TEST_F(SdkHandles, IdsByName) {
  struct {
    const char* name;
    int32_t id;
  } const cases[] = {
      {"Device1_Process0_Buffer_XLength", 17},
      {"Device1_Process4_Trigger_File", 24},
      {"FG_TIMEOUT", 600},
      {"FG_DMASTATUS", 24092},
      {"Device1_Process0_Buffer_xlength", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sdk->idByName(handle, c.name), c.id) << c.name;
    EXPECT_STREQ(lastCall().name, c.name);
    EXPECT_EQ(lastCall().id, c.id);
  }
  // A null name or a null handle answers 0 too.
  EXPECT_EQ(sdk->idByName(handle, nullptr), 0);
  EXPECT_EQ(sdk->idByName(nullptr, "FG_TIMEOUT"), 0);
}

// One value written with one type and read back with another: the bytes
// each read leaves in a buffer filled with 0xAA beforehand.
struct WidthCase {
  // The type the set is called with.
  int32_t setType;
  uint64_t written;  // the first 4 or 8 bytes are passed
  // The type of the following get, which reads into a buffer filled with 0xAA.
  int32_t getType;
  // All 8 buffer bytes after that get, so any bytes it left unwritten still show 0xAA.
  uint64_t bufferAfter;
  // How the set is logged: its value kind and its 64-bit value, which is sign-extended for signed
  // types.
  int32_t loggedKind;
  uint64_t loggedValue;
};

// Tracing row one: 0xFFFFFFFB set as INT32 is -5 and is logged sign-extended as
// 0xFFFFFFFFFFFFFFFB. An INT32 get writes 4 bytes and leaves the upper half at 0xAAAAAAAA, while
// an INT64 get sign-extends. A UINT64 get of a UINT32 value fills the upper half with zeros, and a
// UINT64 read as UINT32 keeps its low 32 bits.
TEST_F(SdkHandles, TypedValuesKeepTheirWidth) {
  const WidthCase cases[] = {
      {PARAM_TYPE_INT32, 0xFFFFFFFB, PARAM_TYPE_INT32, 0xAAAAAAAAFFFFFFFB, VELMSIM_VALUE_SIGNED, 0xFFFFFFFFFFFFFFFB},
      {PARAM_TYPE_INT32, 0xFFFFFFFB, PARAM_TYPE_INT64, 0xFFFFFFFFFFFFFFFB, VELMSIM_VALUE_SIGNED, 0xFFFFFFFFFFFFFFFB},
      {PARAM_TYPE_UINT32, 0xFFFFFFFB, PARAM_TYPE_UINT64, 0x00000000FFFFFFFB, VELMSIM_VALUE_UNSIGNED, 0xFFFFFFFB},
      {PARAM_TYPE_UINT32, 0x12345678, PARAM_TYPE_UINT32, 0xAAAAAAAA12345678, VELMSIM_VALUE_UNSIGNED, 0x12345678},
      {PARAM_TYPE_INT64, 0xFFFFFEDCBA987655, PARAM_TYPE_INT64, 0xFFFFFEDCBA987655, VELMSIM_VALUE_SIGNED,
       0xFFFFFEDCBA987655},
      {PARAM_TYPE_UINT64, 0x000000FFFFFFFFFF, PARAM_TYPE_UINT32, 0xAAAAAAAAFFFFFFFF, VELMSIM_VALUE_UNSIGNED,
       0x000000FFFFFFFFFF},
      // 2.5 and -7.75 as IEEE doubles; an integer read truncates.
      {PARAM_TYPE_DOUBLE, 0x4004000000000000, PARAM_TYPE_DOUBLE, 0x4004000000000000, VELMSIM_VALUE_DOUBLE, 0},
      {PARAM_TYPE_DOUBLE, 0xC01F000000000000, PARAM_TYPE_INT32, 0xAAAAAAAAFFFFFFF9, VELMSIM_VALUE_DOUBLE, 0},
      // An integer read as a double: -5 gives -5.0.
      {PARAM_TYPE_INT32, 0xFFFFFFFB, PARAM_TYPE_DOUBLE, 0xC014000000000000, VELMSIM_VALUE_SIGNED, 0xFFFFFFFFFFFFFFFB},
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "set type " << c.setType << ", get type " << c.getType);
    uint64_t written = c.written;
    ASSERT_EQ(sdk->setWithType(handle, kPeriod, &written, 1, c.setType), 0);
    const VelmsimCall set = lastCall();
    EXPECT_EQ(set.function, VELMSIM_FN_SET_PARAMETER_WITH_TYPE);
    EXPECT_STREQ(set.name, "Device1_Process4_Trigger_Period");
    EXPECT_EQ(set.id, kPeriod);
    EXPECT_EQ(set.dma, 1u);
    EXPECT_EQ(set.type, c.setType);
    EXPECT_EQ(set.valueKind, c.loggedKind);
    // A double is logged in realValue rather than value, so value is compared only for integer
    // kinds.
    if (c.loggedKind != VELMSIM_VALUE_DOUBLE) {
      EXPECT_EQ(set.value, c.loggedValue);
    }

    uint64_t buffer = 0xAAAAAAAAAAAAAAAA;
    ASSERT_EQ(sdk->getWithType(handle, kPeriod, &buffer, 1, c.getType), 0);
    EXPECT_EQ(buffer, c.bufferAfter);
  }
  // A double survives set and get unchanged, and both calls log it in realValue.
  double real = 0;
  const double written = 2.5;
  ASSERT_EQ(sdk->setWithType(handle, kRate, &written, 0, PARAM_TYPE_DOUBLE), 0);
  EXPECT_EQ(lastCall().realValue, 2.5);
  ASSERT_EQ(sdk->getWithType(handle, kRate, &real, 0, PARAM_TYPE_DOUBLE), 0);
  EXPECT_EQ(real, 2.5);
  EXPECT_EQ(lastCall().realValue, 2.5);
}

// An untyped call moves as many bytes as the parameter's own kind needs. For a 32-bit kind only
// the low 4 bytes of written count, so 0x11111111 is ignored and the get leaves the buffer's upper
// half at 0xAA. The log records the type that kind implies, and the SDK's own 600 moves as INT32.
TEST_F(SdkHandles, UntypedCallsMoveTheWidthOfTheParametersKind) {
  struct {
    int32_t id;
    uint64_t written;
    uint64_t bufferAfter;
    int32_t loggedType;
  } const cases[] = {
      {kXLength, 0x1111111100000400, 0xAAAAAAAA00000400, PARAM_TYPE_UINT32},
      {kPixelFormat, 0x22222222FFFFFFFF, 0xAAAAAAAAFFFFFFFF, PARAM_TYPE_INT32},
      {kPeriod, 0x0000001234567890, 0x0000001234567890, PARAM_TYPE_UINT64},
      {kOffset, 0xFFFFFFFFFFFFFFFD, 0xFFFFFFFFFFFFFFFD, PARAM_TYPE_INT64},
      {600, 0x3333333300000064, 0xAAAAAAAA00000064, PARAM_TYPE_INT32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const uint64_t written = c.written;
    ASSERT_EQ(sdk->set(handle, c.id, &written, 2), 0);
    EXPECT_EQ(lastCall().function, VELMSIM_FN_SET_PARAMETER);
    EXPECT_EQ(lastCall().type, c.loggedType);
    uint64_t buffer = 0xAAAAAAAAAAAAAAAA;
    ASSERT_EQ(sdk->get(handle, c.id, &buffer, 2), 0);
    EXPECT_EQ(lastCall().function, VELMSIM_FN_GET_PARAMETER);
    EXPECT_EQ(buffer, c.bufferAfter);
  }
}

// Values are stored per DMA index: writing index 3 does not touch index 1, which reads 0 because
// it was never written.
TEST_F(SdkHandles, ValuesAreKeptPerDmaIndex) {
  const uint32_t zero = 0;
  const uint32_t three = 3;
  ASSERT_EQ(sdk->setWithType(handle, kXLength, &three, 3, PARAM_TYPE_UINT32), 0);
  ASSERT_EQ(sdk->setWithType(handle, kXLength, &zero, 0, PARAM_TYPE_UINT32), 0);
  uint32_t value = 99;
  ASSERT_EQ(sdk->getWithType(handle, kXLength, &value, 3, PARAM_TYPE_UINT32), 0);
  EXPECT_EQ(value, 3u);
  ASSERT_EQ(sdk->getWithType(handle, kXLength, &value, 1, PARAM_TYPE_UINT32), 0);
  EXPECT_EQ(value, 0u);  // never written

  uint64_t stored = 0;
  // velmsim_designValue reads what is stored by name and, unlike a get, refuses an index never
  // written.
  EXPECT_EQ(velmsim_designValue(board, "Device1_Process0_Buffer_XLength", 3, &stored, nullptr), 0);
  EXPECT_EQ(stored, 3u);
  EXPECT_EQ(velmsim_designValue(board, "Device1_Process0_Buffer_XLength", 2, &stored, nullptr),
            VELMSIM_ERROR_BAD_ARGUMENT);
}

// Each refusal comes before anything is stored or copied, so the get leaves out at 7. The
// null-value case passes null to the get as well, and the board's pointer passed as an SDK handle
// is refused with BAD_HANDLE.
TEST_F(SdkHandles, RefusedAccesses) {
  const uint32_t value = 1;
  uint32_t out = 7;
  const TableParameterValue table{PARAM_TYPE_UINT32, 0, 1, 0, const_cast<uint32_t*>(&value)};
  struct {
    const char* what;
    VelmSdkHandle* handle;
    int32_t id;
    const void* value;
    int32_t type;
    int32_t status;
  } const cases[] = {
      {"unknown id", handle, 9999, &value, PARAM_TYPE_UINT32, VELMSIM_ERROR_BAD_ARGUMENT},
      {"id 0", handle, 0, &value, PARAM_TYPE_UINT32, VELMSIM_ERROR_BAD_ARGUMENT},
      {"null value", handle, kXLength, nullptr, PARAM_TYPE_UINT32, VELMSIM_ERROR_BAD_ARGUMENT},
      {"unknown type", handle, kXLength, &value, 6, VELMSIM_ERROR_BAD_ARGUMENT},
      {"table type on a number", handle, kXLength, &table, PARAM_TYPE_TABLE, VELMSIM_ERROR_BAD_ARGUMENT},
      {"number type on a table", handle, kLutContent, &value, PARAM_TYPE_UINT32, VELMSIM_ERROR_BAD_ARGUMENT},
      {"typed call naming type -1 on a table", handle, kLutContent, &value, -1, VELMSIM_ERROR_BAD_ARGUMENT},
      {"typed call naming type -1 on a number", handle, kXLength, &value, -1, VELMSIM_ERROR_BAD_ARGUMENT},
      {"unknown handle", reinterpret_cast<VelmSdkHandle*>(board), kXLength, &value, PARAM_TYPE_UINT32,
       VELMSIM_ERROR_BAD_HANDLE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(sdk->setWithType(c.handle, c.id, c.value, 0, c.type), c.status);
    EXPECT_EQ(lastCall().result, c.status);
    EXPECT_EQ(sdk->getWithType(c.handle, c.id, c.value == nullptr ? nullptr : &out, 0, c.type), c.status);
    EXPECT_EQ(out, 7u);
  }
  // The handle keeps the last failure; success leaves it.
  EXPECT_EQ(sdk->lastError(handle), VELMSIM_ERROR_BAD_ARGUMENT);
  EXPECT_EQ(sdk->setWithType(handle, kXLength, &value, 0, PARAM_TYPE_UINT32), 0);
  EXPECT_EQ(sdk->lastError(handle), VELMSIM_ERROR_BAD_ARGUMENT);
  // A null handle reads the process-wide last error, which the last case, an unknown handle, set
  // to BAD_HANDLE.
  EXPECT_EQ(sdk->lastError(nullptr), VELMSIM_ERROR_BAD_HANDLE);
}

// The LUT parameter here holds 8 elements per DMA index. A range set copies its elements, so
// clearing the caller's vector afterwards changes neither the log nor the table.
TEST_F(SdkHandles, TablesCopyTheirValues) {
  std::vector<uint32_t> written = {7, 8, 9};
  const TableParameterValue part{PARAM_TYPE_UINT32, 2, 3, 0, written.data()};
  ASSERT_EQ(sdk->setWithType(handle, kLutContent, &part, 1, PARAM_TYPE_TABLE), 0);
  written = {0, 0, 0};  // the SDK keeps its own copy
  VelmsimCall set = lastCall();
  EXPECT_STREQ(set.name, "Device1_Process0_LookupTable_LookupTable_LUTcontent");
  EXPECT_EQ(set.valueKind, VELMSIM_VALUE_TABLE);
  EXPECT_EQ(set.elementType, PARAM_TYPE_UINT32);
  EXPECT_EQ(set.tableStart, 2u);
  ASSERT_EQ(set.tableCount, 3u);
  EXPECT_EQ(std::vector<uint64_t>(set.tableValues, set.tableValues + 3), (std::vector<uint64_t>{7, 8, 9}));

  // An entry set writes one element: value 42 at index 7.
  const TableParameterEntry entry{42, 7};
  ASSERT_EQ(sdk->setWithType(handle, kLutContent, &entry, 1, PARAM_TYPE_TABLE_ENTRY), 0);
  EXPECT_EQ(lastCall().valueKind, VELMSIM_VALUE_TABLE_ENTRY);
  EXPECT_EQ(lastCall().value, 42u);
  EXPECT_EQ(lastCall().entryIndex, 7u);

  TableParameterEntry entries[] = {{5, 0}, {6, 1}};
  const TableParameterValue byEntries{PARAM_TYPE_TABLE_ENTRY, 0, 2, 0, entries};
  // A table of entries writes each entry at its own index, 5 at 0 and 6 at 1, and the log keeps
  // those indexes.
  ASSERT_EQ(sdk->setWithType(handle, kLutContent, &byEntries, 1, PARAM_TYPE_TABLE), 0);
  EXPECT_EQ(std::vector<uint32_t>(lastCall().tableIndexes, lastCall().tableIndexes + 2), (std::vector<uint32_t>{0, 1}));

  std::vector<uint32_t> whole(8, 0xAAAAAAAA);
  TableParameterValue all{PARAM_TYPE_UINT32, 0, 8, 0, whole.data()};
  ASSERT_EQ(sdk->getWithType(handle, kLutContent, &all, 1, PARAM_TYPE_TABLE), 0);
  // The whole table now holds indexes 0 and 1 from the entries, 2 to 4 from the range and 7 from
  // the single entry, with the rest 0.
  EXPECT_EQ(whole, (std::vector<uint32_t>{5, 6, 7, 8, 9, 0, 0, 42}));

  std::vector<uint64_t> wide(2, 0xAAAAAAAAAAAAAAAA);
  TableParameterValue tail{PARAM_TYPE_UINT64, 6, 2, 0, wide.data()};
  // Elements can be read in a wider type: start 6, count 2 as UINT64 gives 0 and 42.
  ASSERT_EQ(sdk->getWithType(handle, kLutContent, &tail, 1, PARAM_TYPE_TABLE), 0);
  EXPECT_EQ(wide, (std::vector<uint64_t>{0, 42}));

  TableParameterEntry one{0, 2};
  ASSERT_EQ(sdk->getWithType(handle, kLutContent, &one, 1, PARAM_TYPE_TABLE_ENTRY), 0);
  EXPECT_EQ(one.value, 7u);
  std::vector<uint32_t> otherDma(8, 1);
  TableParameterValue other{PARAM_TYPE_UINT32, 0, 8, 0, otherDma.data()};
  // DMA index 0 never had this table written, so a full read fills all 8 elements with zeros.
  ASSERT_EQ(sdk->getWithType(handle, kLutContent, &other, 0, PARAM_TYPE_TABLE), 0);
  EXPECT_EQ(otherDma, std::vector<uint32_t>(8, 0));

  // Ranges past the table's 8 elements are refused and store nothing.
  std::vector<uint32_t> three = {1, 1, 1};
  TableParameterEntry outside{1, 8};
  TableParameterEntry mixed[] = {{1, 4}, {1, 8}};
  // Refused, in order: 6 + 3 passes element 8; start 0xFFFFFFFF + 2 would wrap past 32 bits; one
  // entry of the pair lies at 8; the data is null; and the element type is not known.
  const TableParameterValue refused[] = {
      {PARAM_TYPE_UINT32, 6, 3, 0, three.data()},
      {PARAM_TYPE_UINT32, 0xFFFFFFFF, 2, 0, three.data()},
      {PARAM_TYPE_TABLE_ENTRY, 0, 2, 0, mixed},
      {PARAM_TYPE_UINT32, 0, 1, 0, nullptr},
      {0x1001, 0, 1, 0, three.data()},
  };
  for (const TableParameterValue& bad : refused) {
    EXPECT_EQ(sdk->setWithType(handle, kLutContent, &bad, 1, PARAM_TYPE_TABLE), VELMSIM_ERROR_BAD_ARGUMENT);
  }
  EXPECT_EQ(sdk->setWithType(handle, kLutContent, &outside, 1, PARAM_TYPE_TABLE_ENTRY), VELMSIM_ERROR_BAD_ARGUMENT);
  // The read still gives the earlier table, so a refused set stores none of its elements, not even
  // the in-range entry at 4.
  ASSERT_EQ(sdk->getWithType(handle, kLutContent, &all, 1, PARAM_TYPE_TABLE), 0);
  EXPECT_EQ(whole, (std::vector<uint32_t>{5, 6, 7, 8, 9, 0, 0, 42}));
}

// Each SDK parameter answers a fixed default at the DMA index listed; some defaults follow the
// index, as 3080 answers 2 at index 2 and 3090 answers 3 at index 3. A written value then replaces
// the default.
TEST_F(SdkHandles, OwnParametersAnswerUntilPresetOrWritten) {
  struct {
    int32_t id;
    uint32_t dma;
    uint32_t value;
  } const cases[] = {
      {600, 0, 1000000}, {601, 0, 1000000}, {2050, 0, 0}, {3050, 0, 4}, {3060, 0, 4},
      {3070, 0, 5},      {3080, 2, 2},      {3090, 3, 3}, {5210, 0, 0}, {24092, 1, 0},
  };
  for (const auto& c : cases) {
    uint32_t value = 0xAAAAAAAA;
    EXPECT_EQ(sdk->getWithType(handle, c.id, &value, c.dma, PARAM_TYPE_UINT32), 0);
    EXPECT_EQ(value, c.value) << c.id;
  }
  const int32_t timeout = 7;
  ASSERT_EQ(sdk->set(handle, 600, &timeout, 1), 0);
  int32_t value = 0;
  ASSERT_EQ(sdk->get(handle, 600, &value, 1), 0);
  EXPECT_EQ(value, 7);
  EXPECT_STREQ(lastCall().name, "FG_TIMEOUT");
}

// A preset applies to one DMA index and wins over a written value there: index 1 reads 55 despite
// the write of 3, while index 0 still reads 0.
TEST_F(SdkHandles, PresetsWinOverWrittenValues) {
  ASSERT_EQ(velmsim_presetValue("Device1_Process0_Buffer_FillLevel", 1, 55), 0);
  ASSERT_EQ(velmsim_presetValueById(2050, 0, 0x80), 0);
  ASSERT_EQ(velmsim_presetValue("FG_DMASTATUS", 2, 1), 0);
  const uint32_t written = 3;
  ASSERT_EQ(sdk->setWithType(handle, kFillLevel, &written, 1, PARAM_TYPE_UINT32), 0);

  uint32_t value = 0;
  ASSERT_EQ(sdk->getWithType(handle, kFillLevel, &value, 1, PARAM_TYPE_UINT32), 0);
  EXPECT_EQ(value, 55u);
  ASSERT_EQ(sdk->getWithType(handle, kFillLevel, &value, 0, PARAM_TYPE_UINT32), 0);
  EXPECT_EQ(value, 0u);
  ASSERT_EQ(sdk->get(handle, 2050, &value, 0), 0);
  EXPECT_EQ(value, 0x80u);
  ASSERT_EQ(sdk->getWithType(handle, 24092, &value, 2, PARAM_TYPE_UINT32), 0);
  EXPECT_EQ(value, 1u);
  double real = 0;
  ASSERT_EQ(sdk->getWithType(handle, kFillLevel, &real, 1, PARAM_TYPE_DOUBLE), 0);
  // The preset is converted for a double get, so 55 reads as 55.0.
  EXPECT_EQ(real, 55.0);

  // Clearing presets uncovers the value written underneath, 3.
  velmsim_clearPresets();
  ASSERT_EQ(sdk->getWithType(handle, kFillLevel, &value, 1, PARAM_TYPE_UINT32), 0);
  EXPECT_EQ(value, 3u);
}

// The rule counts only typed sets of XLength at DMA 1, so the write at DMA 0 is skipped and the
// second write at DMA 1 fails. That call stores nothing, leaving 16, and its status becomes the
// handle's last error. With times left at zero, the rule fails once.
TEST_F(SdkHandles, NthMatchingCallFails) {
  VelmsimFailure rule{};
  rule.function = VELMSIM_FN_SET_PARAMETER_WITH_TYPE;
  rule.name = "Device1_Process0_Buffer_XLength";
  rule.dma = 1;
  rule.match = VELMSIM_MATCH_DMA;
  rule.nth = 2;
  rule.status = -5555;
  ASSERT_EQ(velmsim_failCall(&rule), 0);

  const uint32_t values[] = {16, 20, 24, 28};
  EXPECT_EQ(sdk->setWithType(handle, kXLength, &values[0], 1, PARAM_TYPE_UINT32), 0);
  EXPECT_EQ(sdk->setWithType(handle, kXLength, &values[1], 0, PARAM_TYPE_UINT32), 0);  // other DMA: no match
  EXPECT_EQ(sdk->setWithType(handle, kXLength, &values[2], 1, PARAM_TYPE_UINT32), -5555);
  EXPECT_EQ(lastCall().result, -5555);
  EXPECT_EQ(sdk->lastError(handle), -5555);
  uint32_t value = 0;
  ASSERT_EQ(sdk->getWithType(handle, kXLength, &value, 1, PARAM_TYPE_UINT32), 0);
  EXPECT_EQ(value, 16u);
  EXPECT_EQ(sdk->setWithType(handle, kXLength, &values[3], 1, PARAM_TYPE_UINT32), 0);  // only once

  // By id for every function, always: reads fail and leave the buffer.
  velmsim_clearFailures();
  rule = VelmsimFailure{};
  rule.id = kFillLevel;
  rule.match = VELMSIM_MATCH_ID;
  rule.times = VELMSIM_ALWAYS;
  rule.status = -7;
  ASSERT_EQ(velmsim_failCall(&rule), 0);
  value = 0xAAAAAAAA;
  EXPECT_EQ(sdk->getWithType(handle, kFillLevel, &value, 0, PARAM_TYPE_UINT32), -7);
  EXPECT_EQ(sdk->get(handle, kFillLevel, &value, 3), -7);
  EXPECT_EQ(value, 0xAAAAAAAAu);

  // With nth and times left at zero, only the first matching call fails: a failed lookup answers
  // 0, a failed info call answers null, and the next call succeeds.
  rule = VelmsimFailure{};
  rule.function = VELMSIM_FN_GET_PARAMETER_ID_BY_NAME;
  rule.status = -1;
  ASSERT_EQ(velmsim_failCall(&rule), 0);
  EXPECT_EQ(sdk->idByName(handle, "FG_TIMEOUT"), 0);
  EXPECT_EQ(sdk->idByName(handle, "FG_TIMEOUT"), 600);

  rule.function = VELMSIM_FN_GET_PARAMETER_INFO;
  ASSERT_EQ(velmsim_failCall(&rule), 0);
  EXPECT_EQ(sdk->parameterInfo(handle, 0), nullptr);
  EXPECT_NE(sdk->parameterInfo(handle, 0), nullptr);

  // The rule is reused with only its function and status changed.
  rule.function = VELMSIM_FN_FREE_GRABBER;
  rule.status = -33;
  ASSERT_EQ(velmsim_failCall(&rule), 0);
  EXPECT_EQ(sdk->freeGrabber(handle), -33);
  EXPECT_EQ(velmsim_openSdkHandleCount(), 0);  // released all the same
  handle = nullptr;
}

// Five calls are made: two sets, two gets and a set refused for id -1. Writes count all three
// sets, the refused one too, while failed counts only the rule's failure and not the refusal.
// Quiet mode drops the log but keeps the tally.
TEST_F(SdkHandles, TallyCountsCallsWritesAndFailuresWithOrWithoutALog) {
  VelmsimFailure rule{};
  rule.function = VELMSIM_FN_GET_PARAMETER_WITH_TYPE;
  rule.nth = 2;
  rule.status = -5555;
  const uint32_t width = 24;
  uint32_t value = 0;
  for (const int32_t quiet : {0, 1}) {
    SCOPED_TRACE(quiet);
    velmsim_setQuiet(quiet);
    // The rule is added again each round because velmsim_clearFailures dropped the last one, so
    // its count starts over and the second get fails again.
    ASSERT_EQ(velmsim_failCall(&rule), 0);
    EXPECT_EQ(sdk->setWithType(handle, kXLength, &width, 0, PARAM_TYPE_UINT32), 0);
    EXPECT_EQ(sdk->set(handle, kXLength, &width, 1), 0);
    EXPECT_EQ(sdk->getWithType(handle, kXLength, &value, 0, PARAM_TYPE_UINT32), 0);
    EXPECT_EQ(sdk->getWithType(handle, kXLength, &value, 0, PARAM_TYPE_UINT32), -5555);
    EXPECT_EQ(sdk->setWithType(handle, -1, &width, 0, PARAM_TYPE_UINT32), VELMSIM_ERROR_BAD_ARGUMENT);
    VelmsimTally tally{};
    velmsim_tally(&tally);
    EXPECT_EQ(tally.calls, 5u);
    EXPECT_EQ(tally.writes, 3u);  // the refused one too
    EXPECT_EQ(tally.failed, 1u);  // only by the rule
    EXPECT_EQ(velmsim_logCount(), quiet != 0 ? 0u : 5u);
    velmsim_clearLog();
    velmsim_clearFailures();
    // After both clears the tally is back to zero, so the next round counts from scratch.
    velmsim_tally(&tally);
    EXPECT_EQ(tally.calls + tally.writes + tally.failed, 0u);
  }
  velmsim_setQuiet(0);
}

// Forwarded calls are logged with their pointer argument or their four 64-bit arguments in order,
// along with the board behind the handle.
TEST_F(SdkHandles, ForwardedCallsPassTheirArgumentsAndAnswerAsSet) {
  int marker = 0;
  EXPECT_EQ(sdk->getAppletId(handle, &marker), 0);
  EXPECT_EQ(lastCall().function, VELMSIM_FN_GET_APPLET_ID);
  EXPECT_EQ(lastCall().pointerArgument, &marker);

  EXPECT_EQ(sdk->getStatusEx(handle, -1, 0x123456789A, 7, -0x123456789A), 0);
  VelmsimCall call = lastCall();
  EXPECT_EQ(call.function, VELMSIM_FN_GET_STATUS_EX);
  EXPECT_EQ(call.arguments[0], -1);
  EXPECT_EQ(call.arguments[1], 0x123456789A);
  EXPECT_EQ(call.arguments[2], 7);
  EXPECT_EQ(call.arguments[3], -0x123456789A);
  EXPECT_EQ(call.device, board);

  EXPECT_EQ(sdk->lastPicNumberBlockingEx(handle, 0x100000001, 2, 3, 4), 0);
  call = lastCall();
  EXPECT_EQ(call.arguments[0], 0x100000001);
  EXPECT_EQ(call.arguments[3], 4);
  EXPECT_EQ(sdk->stopAcquireEx(handle, 1, 2, 3), 0);
  EXPECT_EQ(lastCall().arguments[2], 3);
  EXPECT_EQ(sdk->lastPicNumberEx(handle, 9, 10), 0);
  EXPECT_EQ(lastCall().arguments[1], 10);

  // A result set this way gives both the return value and the handle's last error for that
  // function. A function that is not forwarded, such as SET_PARAMETER, is refused.
  ASSERT_EQ(velmsim_setForwardedResult(VELMSIM_FN_ACQUIRE_EX, -7, -2022), 0);
  ASSERT_EQ(velmsim_setForwardedResult(VELMSIM_FN_GET_LAST_PIC_NUMBER_EX, 0x100000005, 0), 0);
  EXPECT_EQ(velmsim_setForwardedResult(VELMSIM_FN_SET_PARAMETER, 1, 0), VELMSIM_ERROR_BAD_ARGUMENT);
  EXPECT_EQ(sdk->acquireEx(handle, 0, 1, 2, 3), -7);
  EXPECT_EQ(sdk->lastError(handle), -2022);
  // 0x100000005 comes back whole, so the return is 64 bits wide, and the last error of 0 set with
  // it replaces -2022.
  EXPECT_EQ(sdk->lastPicNumberEx(handle, 0, 0), 0x100000005);
  EXPECT_EQ(sdk->lastError(handle), 0);
  EXPECT_EQ(sdk->acquireEx(nullptr, 0, 1, 2, 3), VELMSIM_ERROR_BAD_HANDLE);
}

// A hook that writes a second parameter through the SDK while the first
// write is under way, as a re-entrant applet would.
struct HookRecord {
  SdkLibrary* sdk;
  VelmSdkHandle* handle;
  // The name of each call the hook saw, in order.
  std::vector<std::string> seen;
};

// Writes the hooked call's value plus 1 to the fill level at the same DMA index. That nested write
// does not run the hook again, so seen keeps a single name.
void writeAgain(const VelmsimCall* call, void* context) {
  auto* record = static_cast<HookRecord*>(context);
  record->seen.push_back(call->name);
  const uint32_t value = static_cast<uint32_t>(call->value) + 1;
  record->sdk->setWithType(record->handle, kFillLevel, &value, call->dma, PARAM_TYPE_UINT32);
}

// Width 64 at DMA 2 makes the hook write 65 to the fill level there.
TEST_F(SdkHandles, WriteHookRunsOnceAndMayCallBack) {
  HookRecord record{sdk.get(), handle, {}};
  velmsim_setWriteHook(&writeAgain, &record);
  const uint32_t width = 64;
  ASSERT_EQ(sdk->setWithType(handle, kXLength, &width, 2, PARAM_TYPE_UINT32), 0);
  EXPECT_EQ(record.seen, (std::vector<std::string>{"Device1_Process0_Buffer_XLength"}));
  uint32_t value = 0;
  ASSERT_EQ(sdk->getWithType(handle, kFillLevel, &value, 2, PARAM_TYPE_UINT32), 0);
  EXPECT_EQ(value, 65u);

  // Failed writes do not run it.
  EXPECT_EQ(sdk->setWithType(handle, 9999, &width, 2, PARAM_TYPE_UINT32), VELMSIM_ERROR_BAD_ARGUMENT);
  EXPECT_EQ(record.seen.size(), 1u);
  // With the hook cleared, writes no longer reach it.
  velmsim_setWriteHook(nullptr, nullptr);
  ASSERT_EQ(sdk->setWithType(handle, kXLength, &width, 2, PARAM_TYPE_UINT32), 0);
  EXPECT_EQ(record.seen.size(), 1u);
}

// A snapshot is what the board and its newest handle stored when it was
// taken: each change below makes the board differ from it, unless the
// comparison leaves out what the change is, and putting it back gives every
// earlier answer again, without a call in the log.
TEST_F(SdkHandles, SnapshotsPutBackWhatWasStored) {
  // Stored before the snapshot: 640 at DMA 1, the rate 2.5, table elements 2 to 4 at DMA 1, and
  // register 0x100 = 0x55. The handle's last error is BAD_ARGUMENT, from the refused set.
  const uint32_t width = 640;
  ASSERT_EQ(sdk->setWithType(handle, kXLength, &width, 1, PARAM_TYPE_UINT32), 0);
  const double rate = 2.5;
  ASSERT_EQ(sdk->setWithType(handle, kRate, &rate, 0, PARAM_TYPE_DOUBLE), 0);
  std::vector<uint32_t> lut = {7, 8, 9};
  const TableParameterValue part{PARAM_TYPE_UINT32, 2, 3, 0, lut.data()};
  ASSERT_EQ(sdk->setWithType(handle, kLutContent, &part, 1, PARAM_TYPE_TABLE), 0);
  ASSERT_EQ(velmsim_setRegisterValue(board, 0x100, 0x55), 0);
  const uint32_t unknown = 0;
  ASSERT_EQ(sdk->setWithType(handle, 9999, &unknown, 0, PARAM_TYPE_UINT32), VELMSIM_ERROR_BAD_ARGUMENT);
  VelmsimSnapshot* snapshot = velmsim_takeSnapshot(board);
  ASSERT_NE(snapshot, nullptr);
  // The log is cleared so that the count checked after each restore starts at 0.
  velmsim_clearLog();

  struct Change {
    const char* what;
    // What a comparison leaving out new values, or the last error, finds.
    int32_t withoutNewValues;
    // 1 only for the change that alters nothing but the handle's last error.
    int32_t withoutLastError;
    void (*apply)(SdkLibrary& sdk, VelmSdkHandle* handle, VelmDeviceHandle* board);
  };
  // withoutNewValues is 1 only where the change adds a design value the snapshot never held,
  // XLength at DMA 3 or the table at DMA 2. A register never written still differs, since it
  // counts as 0 and now holds 1.
  const Change changes[] = {
      {"a register written", 0, 0,
       [](SdkLibrary&, VelmSdkHandle*, VelmDeviceHandle* board) { velmsim_setRegisterValue(board, 0x100, 0x56); }},
      {"a register never written before", 0, 0,
       [](SdkLibrary&, VelmSdkHandle*, VelmDeviceHandle* board) { velmsim_setRegisterValue(board, 0x104, 1); }},
      {"a value written", 0, 0,
       [](SdkLibrary& sdk, VelmSdkHandle* handle, VelmDeviceHandle*) {
         const uint32_t other = 644;
         sdk.setWithType(handle, kXLength, &other, 1, PARAM_TYPE_UINT32);
       }},
      {"the same value in another type", 0, 0,
       [](SdkLibrary& sdk, VelmSdkHandle* handle, VelmDeviceHandle*) {
         const int32_t same = 640;
         sdk.setWithType(handle, kXLength, &same, 1, PARAM_TYPE_INT32);
       }},
      {"a value never written before, written as 0", 1, 0,
       [](SdkLibrary& sdk, VelmSdkHandle* handle, VelmDeviceHandle*) {
         const uint32_t zero = 0;
         sdk.setWithType(handle, kXLength, &zero, 3, PARAM_TYPE_UINT32);
       }},
      {"a table entry", 0, 0,
       [](SdkLibrary& sdk, VelmSdkHandle* handle, VelmDeviceHandle*) {
         const TableParameterEntry entry{1, 0};
         sdk.setWithType(handle, kLutContent, &entry, 1, PARAM_TYPE_TABLE_ENTRY);
       }},
      {"a table of another port", 1, 0,
       [](SdkLibrary& sdk, VelmSdkHandle* handle, VelmDeviceHandle*) {
         const TableParameterEntry entry{1, 5};
         sdk.setWithType(handle, kLutContent, &entry, 2, PARAM_TYPE_TABLE_ENTRY);
       }},
      {"the handle's last error", 0, 1,
       [](SdkLibrary& sdk, VelmSdkHandle* handle, VelmDeviceHandle*) {
         // A rule with only a status fails the next call of any function, so the get fails with
         // -77 and the handle's last error no longer matches the snapshot's.
         VelmsimFailure rule{};
         rule.status = -77;
         velmsim_failCall(&rule);
         uint32_t value = 0;
         sdk.getWithType(handle, kXLength, &value, 0, PARAM_TYPE_UINT32);
         velmsim_clearFailures();
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply(*sdk, handle, board);
    // Each change makes the full comparison fail. The type of a value counts too, so 640 as INT32
    // differs from 640 as UINT32.
    EXPECT_EQ(velmsim_snapshotMatches(board, snapshot, 0), 0);
    EXPECT_EQ(velmsim_snapshotMatches(board, snapshot, VELMSIM_SNAPSHOT_NEW_VALUES), change.withoutNewValues);
    EXPECT_EQ(velmsim_snapshotMatches(board, snapshot, VELMSIM_SNAPSHOT_LAST_ERROR), change.withoutLastError);
    velmsim_clearLog();
    // Restoring is not logged; afterwards every earlier answer comes back and the values added
    // since are gone again.
    ASSERT_EQ(velmsim_restoreSnapshot(board, snapshot), 0);
    EXPECT_EQ(velmsim_snapshotMatches(board, snapshot, 0), 1);
    EXPECT_EQ(velmsim_logCount(), 0u);

    uint64_t value = 0;
    EXPECT_EQ(velmsim_registerValue(board, 0x100, &value), 0);
    EXPECT_EQ(value, 0x55u);
    EXPECT_EQ(velmsim_registerValue(board, 0x104, &value), 0);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(velmsim_designValue(board, "Device1_Process0_Buffer_XLength", 1, &value, nullptr), 0);
    EXPECT_EQ(value, 640u);
    EXPECT_EQ(velmsim_designValue(board, "Device1_Process0_Buffer_XLength", 3, &value, nullptr),
              VELMSIM_ERROR_BAD_ARGUMENT);
    double real = 0;
    EXPECT_EQ(velmsim_designValue(board, "Device1_Process4_Trigger_Rate", 0, nullptr, &real), 0);
    EXPECT_EQ(real, 2.5);
    std::vector<uint32_t> table(6, 0xAAAAAAAA);
    TableParameterValue whole{PARAM_TYPE_UINT32, 0, 6, 0, table.data()};
    EXPECT_EQ(sdk->getWithType(handle, kLutContent, &whole, 1, PARAM_TYPE_TABLE), 0);
    EXPECT_EQ(table, (std::vector<uint32_t>{0, 0, 7, 8, 9, 0}));
    // The handle's last error is put back too.
    EXPECT_EQ(sdk->lastError(handle), VELMSIM_ERROR_BAD_ARGUMENT);
  }

  // What was never written and what was written as 0 read alike: a register,
  // and a table that a get only filled with zeros.
  ASSERT_EQ(velmsim_setRegisterValue(board, 0x108, 0), 0);
  std::vector<uint32_t> zeros(4, 0xAAAAAAAA);
  TableParameterValue read{PARAM_TYPE_UINT32, 0, 4, 0, zeros.data()};
  ASSERT_EQ(sdk->getWithType(handle, kLutContent, &read, 3, PARAM_TYPE_TABLE), 0);
  // By contrast, XLength written as 0 at DMA 3 did differ, because a written design value counts
  // even when it is 0.
  EXPECT_EQ(velmsim_snapshotMatches(board, snapshot, 0), 1);

  // Another board with a handle of its own takes the snapshot; a board
  // without a handle, a board gone and no snapshot are refused.
  VelmDeviceHandle* other = velmsim_createBoard();
  // The new board has no SDK handle yet, so both calls refuse it.
  EXPECT_EQ(velmsim_restoreSnapshot(other, snapshot), VELMSIM_ERROR_BAD_HANDLE);
  EXPECT_EQ(velmsim_snapshotMatches(other, snapshot, 0), VELMSIM_ERROR_BAD_HANDLE);
  VelmSdkHandle* otherHandle = sdk->init("Sample.hap", other, hap);
  ASSERT_NE(otherHandle, nullptr);
  // With its own handle, the board differs from the snapshot until it is restored, and then it
  // reads the copied 640.
  EXPECT_EQ(velmsim_snapshotMatches(other, snapshot, 0), 0);
  ASSERT_EQ(velmsim_restoreSnapshot(other, snapshot), 0);
  EXPECT_EQ(velmsim_snapshotMatches(other, snapshot, 0), 1);
  uint32_t copied = 0;
  EXPECT_EQ(sdk->getWithType(otherHandle, kXLength, &copied, 1, PARAM_TYPE_UINT32), 0);
  EXPECT_EQ(copied, 640u);
  sdk->freeGrabber(otherHandle);
  velmsim_destroyBoard(other);
  // A destroyed board can neither be restored nor give a snapshot, and a null snapshot is refused;
  // freeing null is accepted.
  EXPECT_EQ(velmsim_restoreSnapshot(other, snapshot), VELMSIM_ERROR_BAD_HANDLE);
  EXPECT_EQ(velmsim_restoreSnapshot(board, nullptr), VELMSIM_ERROR_BAD_HANDLE);
  EXPECT_EQ(velmsim_snapshotMatches(board, nullptr, 0), VELMSIM_ERROR_BAD_HANDLE);
  EXPECT_EQ(velmsim_takeSnapshot(other), nullptr);
  velmsim_freeSnapshot(snapshot);
  velmsim_freeSnapshot(nullptr);
}

// velmsim_reset drops every rule, preset, forwarded result and init failure, as well as the log,
// the last init and the process-wide last error. The fixture's board, image and handle keep
// working.
TEST_F(SdkHandles, ResetForgetsEverySetting) {
  VelmsimFailure rule{};
  rule.times = VELMSIM_ALWAYS;
  rule.status = -1;
  velmsim_failCall(&rule);
  velmsim_presetValueById(kXLength, 0, 5);
  velmsim_setForwardedResult(VELMSIM_FN_ACQUIRE_EX, -3, -3);
  velmsim_failInit(-4);
  velmsim_reset();

  EXPECT_EQ(velmsim_logCount(), 0u);
  EXPECT_EQ(velmsim_lastInit(nullptr), 0);
  uint32_t value = 9;
  // With the preset gone and XLength never written at DMA 0, the get reads 0, and the
  // always-failing rule no longer fires.
  EXPECT_EQ(sdk->getWithType(handle, kXLength, &value, 0, PARAM_TYPE_UINT32), 0);
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(sdk->acquireEx(handle, 0, 0, 0, 0), 0);
  EXPECT_EQ(sdk->lastError(nullptr), 0);
  VelmSdkHandle* again = sdk->init("Sample.hap", board, hap);
  EXPECT_NE(again, nullptr);
  sdk->freeGrabber(again);
}

}  // namespace
