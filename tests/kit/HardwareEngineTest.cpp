// The hardware layer engine of the applet kit over a recording link: names
// from family rows, accessors and shadows, the set path, dependent limits,
// dispatch by id, table helpers and the bounded description query.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "applets/common/DependentLimits.h"
#include "applets/common/DescriptionQuery.h"
#include "applets/common/DesignAccess.h"
#include "applets/common/HardwareNames.h"
#include "applets/common/AppletLayer.h"
#include "applets/common/ParameterEngine.h"
#include "applets/common/ParameterRows.h"
#include "applets/common/Checks.h"
#include "applets/common/TableHelpers.h"
#include "velm/ParameterNode.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace {

using namespace velm::kit;
using velm::throwError;

// Every call in order; ids are 100 + the list position of the name, register
// addresses 0x1000 + 4 x position; a status can be set for the n-th write.
class RecordingLink final : public HardwareLink {
 public:
  // Answers from the ids map the test fills, so a name the test left out gets 0. Every name asked
  // is appended to lookups first, which lets the tests check the order of resolution.
  std::int32_t designParameterId(const char* name) override {
    lookups.push_back(name);
    const auto known = ids.find(name);
    return known == ids.end() ? 0 : known->second;
  }
  // The address counts every lookup so far, design names included, after this one is recorded.
  // With the eight design names resolved first, the first register name is the ninth lookup:
  // 0x1000 + 4 × 9 = 0x1024.
  std::uint32_t registerAddress(const char* name) override {
    lookups.push_back(name);
    return 0x1000u + 4u * static_cast<std::uint32_t>(lookups.size());
  }
  // Copies the first four bytes of the value whatever the type, so the value must point at four
  // readable bytes. The write is recorded even when its status fails.
  std::int32_t setDesignParameter(std::int32_t id, const void* value, std::uint32_t dma, std::int32_t type) override {
    std::uint32_t v = 0;
    std::memcpy(&v, value, sizeof v);
    writes.push_back({id, v, dma, type});
    return nextStatus();
  }
  // Recorded with value 0. It always puts 77 into the caller's first four bytes and always
  // succeeds, and it takes no part in the write count.
  std::int32_t getDesignParameter(std::int32_t id, void* value, std::uint32_t dma, std::int32_t type) override {
    reads.push_back({id, 0, dma, type});
    const std::uint32_t v = 77;
    std::memcpy(value, &v, sizeof v);
    return 0;
  }
  // Shares the counter with design writes, so failingWrite numbers both kinds together in the
  // order they reach the link.
  std::int32_t writeRegister(std::uint32_t address, std::uint64_t value) override {
    registerWrites.push_back({address, value});
    return nextStatus();
  }

  // Also used for reads, whose value field is always 0.
  struct Write {
    std::int32_t id;
    std::uint32_t value;
    std::uint32_t dma;
    std::int32_t type;
    bool operator==(const Write&) const = default;
  };
  struct RegisterWrite {
    std::uint32_t address;
    std::uint64_t value;
    bool operator==(const RegisterWrite&) const = default;
  };

  // Name-to-id answers for designParameterId, set by each test before resolve.
  std::map<std::string, std::int32_t> ids;
  // Design and register names in the order they were asked, with duplicates kept.
  std::vector<std::string> lookups;
  std::vector<Write> writes;
  std::vector<Write> reads;
  std::vector<RegisterWrite> registerWrites;
  // Status of the write (design or register) with this number, counted from 1.
  std::uint32_t failingWrite = 0;
  // Returned by the one write whose number equals failingWrite; every other write returns 0.
  std::int32_t failingStatus = 0;

 private:
  // The count rises before the comparison, so the first write is number 1 and a failingWrite of 0
  // never matches. Only that single write fails; later ones succeed again.
  std::int32_t nextStatus() {
    ++writeCount;
    return writeCount == failingWrite ? failingStatus : 0;
  }
  // Never reset, and clearing the recorded vectors leaves it as it is, so a later failingWrite
  // must count every earlier write of the test.
  std::uint32_t writeCount = 0;
};

// A two-port applet with every name form.
using Reg = RegisterFamily;

// Port by port over two ports gives Lut0, then Lut1 and Slave1, since the Slave row starts at the
// second port.
constexpr NameRow<Family> groupRows[] = {
    {.family = Family::LutContent, .form = NameForm::process, .element = "Lut"},
    {.family = Family::SynchronizeSlaveMode,
     .form = NameForm::triggerCam,
     .element = "Slave",
     .ports = PortRange::fromSecondPort},
};
// Element by element: the whole-form status once, then each other row for port 0 and port 1.
constexpr NameRow<Family> elementRows[] = {
    {.family = Family::QueueStatus, .form = NameForm::whole, .element = "Shared_Status"},
    {.family = Family::ClearOverride, .form = NameForm::monitoring, .element = "Clear_Cam", .afterPort = "_Mode"},
    {.family = Family::BufferXLength, .form = NameForm::process, .element = "XLength"},
};
// The blocks give their names in this order, so the list positions of the second block start after
// the three names of the first.
constexpr NameBlock<Family> blocks[] = {
    {.order = NameOrder::portByPort, .rows = groupRows},
    {.order = NameOrder::elementByElement, .rows = elementRows},
};
// Registers of the first block come as Enable0, Enable1.
constexpr NameRow<Reg> enableRows[] = {
    {.family = Reg::CamGenEnable, .form = NameForm::registerName, .element = "Enable"},
};
constexpr NameRow<Reg> countRows[] = {
    {.family = Reg::CamGenActive, .form = NameForm::registerName, .element = "Active"},
    {.family = Reg::CamGenPassive, .form = NameForm::registerName, .element = "Passive"},
};
// The resolution test sees register lookups in the order Enable0, Enable1, Active0, Passive0,
// Active1, Passive1.
constexpr NameBlock<Reg> registerBlocks[] = {
    {.order = NameOrder::elementByElement, .rows = enableRows},
    {.order = NameOrder::portByPort, .rows = countRows},
};
// Families without an entry here start their shadow at 0.
constexpr RegisterStartValue<Reg> startValues[] = {{.family = Reg::CamGenActive, .value = 3},
                                                   {.family = Reg::CamGenPassive, .value = 29}};

// For two ports: Lut 2 + Slave 1 (second port only) + Shared_Status 1 + Clear_Cam 2 + XLength 2 =
// 8.
static_assert(nameCount<Family>(blocks, 2) == 8);
// The Slave row begins at the second port, so port 0 has no name and the position is -1.
static_assert(namePosition<Family>(blocks, 2, Family::SynchronizeSlaveMode, 0) == -1);
// A whole-form name has a single position, 3, shared by every port.
static_assert(namePosition<Family>(blocks, 2, Family::QueueStatus, 1) == 3);

// The design names the blocks give for two ports, in list order.
const std::vector<std::string> blockNames = {
    "Device1_Process0_Lut",
    "Device1_Process1_Lut",
    "Device1_Process4_Trigger_TriggerCam1_Slave",
    "Shared_Status",
    "Device1_Process4_Trigger_Monitoring_Clear_Cam0_Mode",
    "Device1_Process4_Trigger_Monitoring_Clear_Cam1_Mode",
    "Device1_Process0_XLength",
    "Device1_Process1_XLength",
};

TEST(HardwareNames, ListFollowsTheBlocksAndFamiliesFindTheirPosition) {
  // The third argument is the process number in the trigger-block names: 4 here, 2 in the next
  // test.
  const HardwareNameList<Family> list(blocks, 2, 4);
  const std::vector<std::string>& expected = blockNames;
  ASSERT_EQ(list.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(list.name(i), expected[i]) << i;
  }
  // A port outside the row's range, or beyond the port count, finds -1.
  EXPECT_EQ(list.position(Family::SynchronizeSlaveMode, 0), -1);
  EXPECT_EQ(list.position(Family::SynchronizeSlaveMode, 1), 2);
  EXPECT_EQ(list.position(Family::QueueStatus, 0), 3);
  EXPECT_EQ(list.position(Family::QueueStatus, 1), 3);
  EXPECT_EQ(list.position(Family::BufferXLength, 1), 7);
  EXPECT_EQ(list.position(Family::BufferXLength, 2), -1);
}

// The earlier revision's designs keep the trigger block in process 2; the
// camera ports' own processes do not move with it.
TEST(HardwareNames, TriggerBlockNamesTakeTheAppletsProcess) {
  // Only the names under "Trigger" take the 2; Lut and XLength keep the port's own process.
  const HardwareNameList<Family> list(blocks, 2, 2);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < list.size(); ++i) {
    names.push_back(list.name(i));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Device1_Process0_Lut", "Device1_Process1_Lut",
                                             "Device1_Process2_Trigger_TriggerCam1_Slave", "Shared_Status",
                                             "Device1_Process2_Trigger_Monitoring_Clear_Cam0_Mode",
                                             "Device1_Process2_Trigger_Monitoring_Clear_Cam1_Mode",
                                             "Device1_Process0_XLength", "Device1_Process1_XLength"}));
}

// The trigger block's rows of the kit: a name every port shares is listed
// once, in the applet's trigger process, and found from every port.
TEST(HardwareNames, SharedTriggerBlockNamesAreListedOnceInTheAppletsProcess) {
  // Rows taken from the kit's trigger table rather than written here, so the test pins the names
  // that table produces.
  static constexpr NameRow<Family> rows[] = {triggerNames::row(Family::QueueStatus),
                                             triggerNames::row(Family::PulseFormGenerator3Width),
                                             triggerNames::row(Family::TriggerInputDebouncePeriod)};
  static constexpr NameBlock<Family> shared[] = {{.order = NameOrder::elementByElement, .rows = rows}};
  // QueueStatus and Debounce are shared, one name each, while the pulse form generator has one
  // name per camera: 1 + 2 + 1 = 4.
  static_assert(nameCount<Family>(shared, 2) == 4);
  const HardwareNameList<Family> list(shared, 2, 2);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < list.size(); ++i) {
    names.push_back(list.name(i));
  }
  EXPECT_EQ(names, (std::vector<std::string>{
                       "Device1_Process2_Trigger_Monitoring_ReadQueueStatus_Status",
                       "Device1_Process2_Trigger_TriggerCam0_PulseFormGenerators_PulseFormGenerator3_Width_Width",
                       "Device1_Process2_Trigger_TriggerCam1_PulseFormGenerators_PulseFormGenerator3_Width_Width",
                       "Device1_Process2_Trigger_TriggerInput_Debounce8_Prescale_Period"}));
  // Port 1 finds the shared name at position 0, the same as port 0.
  EXPECT_EQ(list.position(Family::QueueStatus, 1), 0);
  EXPECT_EQ(list.position(Family::TriggerInputDebouncePeriod, 0), 3);
  EXPECT_EQ(list.position(Family::TriggerInputDebouncePeriod, 1), 3);
}

class DesignAccessTest : public ::testing::Test {
 protected:
  // Two ports, with the trigger block in process 4, matching blockNames.
  HardwareNameList<Family> designNames{blocks, 2, 4};
  HardwareNameList<Reg> registerNames{registerBlocks, 2, 4};
  RecordingLink link;
  // The constructor resolves nothing; each test calls resolve itself where ids or addresses
  // matter.
  DesignAccess access{link, designNames, registerNames, startValues};
};

TEST_F(DesignAccessTest, ResolutionAsksDesignNamesThenRegistersInListOrderAndKeepsEveryAnswer) {
  // Positions 3 and 6 of blockNames; every other name keeps the link's 0.
  link.ids = {{"Device1_Process0_XLength", 17}, {"Shared_Status", 9}};
  access.resolve();
  std::vector<std::string> expected = blockNames;
  // All design names come first, then the register names in their own list order.
  expected.insert(expected.end(), {"Enable0", "Enable1", "Active0", "Passive0", "Active1", "Passive1"});
  EXPECT_EQ(link.lookups, expected);
  EXPECT_EQ(std::vector<std::int32_t>(access.designParameterIds().begin(), access.designParameterIds().end()),
            (std::vector<std::int32_t>{0, 0, 0, 9, 0, 0, 17, 0}));
  // The first register name is the ninth lookup, so its address is 0x1024.
  EXPECT_EQ(access.registerAddresses()[0], 0x1024u);

  // An unknown name keeps 0, and its write goes to velmsdk5 with it.
  const std::uint32_t value = 5;
  // XLength on port 1 is position 7, whose id stayed 0. The write still goes out with id 0, the
  // port as DMA index 1 and type 2.
  access.write(Family::BufferXLength, 1, value);
  // The whole-form status resolves from port 1 to position 3, id 9.
  access.write(Family::QueueStatus, 1, value);
  EXPECT_EQ(link.writes, (std::vector<RecordingLink::Write>{{0, 5, 1, 2}, {9, 5, 1, 2}}));
}

TEST_F(DesignAccessTest, FailuresAreThrownBeyondTheTryFormsAndANullValueCallsNothing) {
  // A null value is refused before the link is reached; the try form returns the code.
  EXPECT_EQ(access.tryWrite(Family::LutContent, 0, nullptr, 0, 2), FGE_BAD_ARGUMENT);
  try {
    // The throwing form raises the same code as an int.
    access.read(Family::LutContent, 0, nullptr, 0, 2);
    ADD_FAILURE() << "no throw";
  } catch (int code) {
    EXPECT_EQ(code, FGE_BAD_ARGUMENT);
  }
  EXPECT_TRUE(link.writes.empty());
  EXPECT_TRUE(link.reads.empty());

  // The first write fails; tryWrite hands back the link's status, and the write was still
  // recorded.
  link.failingWrite = 1;
  link.failingStatus = -7;
  const std::uint32_t value = 1;
  EXPECT_EQ(access.tryWrite(Family::LutContent, 1, &value, 3, PARAM_TYPE_TABLE), -7);
  EXPECT_EQ(link.writes, (std::vector<RecordingLink::Write>{{0, 1, 3, PARAM_TYPE_TABLE}}));
  // The second write counted by the link fails, and the throwing form throws that status.
  link.failingWrite = 2;
  try {
    access.write(Family::LutContent, 1, &value, 3, PARAM_TYPE_TABLE);
    ADD_FAILURE() << "no throw";
  } catch (int code) {
    EXPECT_EQ(code, -7);
  }
}

TEST_F(DesignAccessTest, ShadowsStartAtTheirValuesAndFollowOnlyAcceptedWrites) {
  access.resolve();
  // After resolve each shadow holds its start value; CamGenEnable has none and starts at 0.
  EXPECT_EQ(access.shadow(Reg::CamGenPassive, 1), 29u);
  EXPECT_EQ(access.shadow(Reg::CamGenEnable, 1), 0u);

  // An accepted write stores the whole 64-bit value in the shadow.
  access.writeRegister(Reg::CamGenActive, 1, 0xFFFFFFFFFFFFFFFFull);
  EXPECT_EQ(access.shadow(Reg::CamGenActive, 1), 0xFFFFFFFFFFFFFFFFull);

  // The first register write of this test was write 1, so the try write is write 2 and fails. The
  // shadow keeps the earlier value even though the link saw the failed write at 0x1034.
  link.failingWrite = 2;
  link.failingStatus = -9;
  EXPECT_EQ(access.tryWriteRegister(Reg::CamGenActive, 1, 4), -9);
  EXPECT_EQ(access.shadow(Reg::CamGenActive, 1), 0xFFFFFFFFFFFFFFFFull);
  EXPECT_EQ(link.registerWrites,
            (std::vector<RecordingLink::RegisterWrite>{{0x1034, 0xFFFFFFFFFFFFFFFFull}, {0x1034, 4}}));
}

// A set whose operations write more than the sequence keeps on the stack
// still puts back every write, last first; used again, the sequence puts
// back only its new writes, none of the spilled ones it already put back.
TEST_F(DesignAccessTest, ASequenceLongerThanItsRoomPutsBackEveryWrite) {
  // On port 1 the three families resolve to 11, 13 and 15.
  link.ids = {{"Device1_Process1_Lut", 11}, {"Shared_Status", 13}, {"Device1_Process1_XLength", 15}};
  access.resolve();
  // Nine design writes and one register write before the failing one exceed these eight places.
  ASSERT_EQ(WriteSequence::capacity, 8u);
  // Writes 1–9 are design writes, write 10 is the register and write 11, LutContent 20, fails.
  link.failingWrite = 11;
  link.failingStatus = -5;
  // Bound to port 1, so every design write carries DMA index 1.
  WriteSequence writes(access, 1);
  try {
    writes.run([&] {
      for (std::uint32_t i = 0; i < 9; ++i) {
        const Family family = i % 3 == 0   ? Family::LutContent
                              : i % 3 == 1 ? Family::QueueStatus
                                           : Family::BufferXLength;
        // The second argument is written now, the third is the value put back on failure: 10 + i
        // goes out, 100 + i comes back.
        writes.write(family, 10 + i, 100 + i);
      }
      // Put back to its shadow, 29, not to a value given here.
      writes.writeRegister(Reg::CamGenPassive, 7);
      writes.write(Family::LutContent, 20u, 120u);
    });
    ADD_FAILURE() << "no throw";
  } catch (int code) {
    EXPECT_EQ(code, -5);
  }
  // The failed write itself is not put back; the nine before it go back last first, from 108 to
  // 100.
  EXPECT_EQ(link.writes, (std::vector<RecordingLink::Write>{{11, 10, 1, 2},
                                                            {13, 11, 1, 2},
                                                            {15, 12, 1, 2},
                                                            {11, 13, 1, 2},
                                                            {13, 14, 1, 2},
                                                            {15, 15, 1, 2},
                                                            {11, 16, 1, 2},
                                                            {13, 17, 1, 2},
                                                            {15, 18, 1, 2},
                                                            {11, 20, 1, 2},
                                                            {15, 108, 1, 2},
                                                            {13, 107, 1, 2},
                                                            {11, 106, 1, 2},
                                                            {15, 105, 1, 2},
                                                            {13, 104, 1, 2},
                                                            {11, 103, 1, 2},
                                                            {15, 102, 1, 2},
                                                            {13, 101, 1, 2},
                                                            {11, 100, 1, 2}}));
  // The register, the tenth write, went back to its shadow between them.
  EXPECT_EQ(link.registerWrites, (std::vector<RecordingLink::RegisterWrite>{{0x1038, 7}, {0x1038, 29}}));
  // Ten put-backs, nine design and one register, all tried and all accepted.
  EXPECT_EQ(access.putBacks().tried, 10u);
  EXPECT_EQ(access.putBacks().taken, 10u);

  // Ten more writes spill two again; the write after them is the board's
  // 32nd (11 above, 10 put-backs, 10 new) and fails.
  link.writes.clear();
  link.registerWrites.clear();
  // Counted since the fixture began: 11 writes, 10 put-backs and 10 new writes make 31, so the
  // 11th new write fails.
  link.failingWrite = 32;
  try {
    writes.run([&] {
      for (std::uint32_t i = 0; i < 10; ++i) {
        writes.write(Family::QueueStatus, 30 + i, 130 + i);
      }
      writes.write(Family::QueueStatus, 40u, 140u);
    });
    ADD_FAILURE() << "no throw";
  } catch (int code) {
    EXPECT_EQ(code, -5);
  }
  EXPECT_EQ(link.writes,
            (std::vector<RecordingLink::Write>{
                {13, 30, 1, 2},  {13, 31, 1, 2},  {13, 32, 1, 2},  {13, 33, 1, 2},  {13, 34, 1, 2},  {13, 35, 1, 2},
                {13, 36, 1, 2},  {13, 37, 1, 2},  {13, 38, 1, 2},  {13, 39, 1, 2},  {13, 40, 1, 2},  {13, 139, 1, 2},
                {13, 138, 1, 2}, {13, 137, 1, 2}, {13, 136, 1, 2}, {13, 135, 1, 2}, {13, 134, 1, 2}, {13, 133, 1, 2},
                {13, 132, 1, 2}, {13, 131, 1, 2}, {13, 130, 1, 2}}));
  EXPECT_TRUE(link.registerWrites.empty());
  // The put-back counters add up across runs of the same sequence: 10 before, 10 now.
  EXPECT_EQ(access.putBacks().tried, 20u);
  EXPECT_EQ(access.putBacks().taken, 20u);
}

// While a load undoes a refused value, only what the load wrote is written
// again; every other write is passed over, and what the accessors keep of
// the board stays.
TEST_F(DesignAccessTest, UndoingALoadWritesOnlyWhatTheLoadWrote) {
  // On port 1: LutContent is 11 and BufferXLength is 15.
  link.ids = {{"Device1_Process1_Lut", 11}, {"Device1_Process1_XLength", 15}};
  access.resolve();
  const std::uint32_t one = 1;
  const std::uint32_t two = 2;
  // Written before any load, so the load record does not list it.
  access.write(Family::BufferXLength, 1, one);
  {
    const DesignAccess::LoadRecord record(access);
    access.write(Family::LutContent, 1, one);
    access.writeRegister(Reg::CamGenActive, 1, 5);
    {
      // From here on a write passes only if the open load wrote the same family, port and DMA
      // index.
      const DesignAccess::OnlyWhatTheLoadWrote undoing(access);
      access.write(Family::LutContent, 1, two);
      // The load wrote LutContent at DMA index 1, not 0, so this try form is answered FGE_OK with
      // no link call.
      EXPECT_EQ(access.tryWrite(Family::LutContent, 1, &two, 0, 2), FGE_OK);
      // Written before the load, so it is passed over.
      access.write(Family::BufferXLength, 1, two);
      access.writeRegister(Reg::CamGenActive, 1, 6);
      access.writeRegister(Reg::CamGenPassive, 1, 6);
      // The skipped register write leaves the shadow at its start value.
      EXPECT_EQ(access.shadow(Reg::CamGenPassive, 1), 29u);
      // The accessors still keep the value written before the load, 1, not the 2 passed over.
      EXPECT_EQ(access.lastWritten(Family::BufferXLength, 1, 1), 1u);
      EXPECT_EQ(access.lastWritten(Family::LutContent, 1, 0), std::nullopt);
    }
    access.write(Family::BufferXLength, 1, two);
  }
  {
    // With no load open, the guard lets every write through.
    const DesignAccess::OnlyWhatTheLoadWrote outsideALoad(access);
    access.writeRegister(Reg::CamGenPassive, 1, 8);
  }
  EXPECT_EQ(link.writes,
            (std::vector<RecordingLink::Write>{{15, 1, 1, 2}, {11, 1, 1, 2}, {11, 2, 1, 2}, {15, 2, 1, 2}}));
  EXPECT_EQ(link.registerWrites, (std::vector<RecordingLink::RegisterWrite>{{0x1034, 5}, {0x1034, 6}, {0x1038, 8}}));
}

// velmsdk5's own parameters the same way, by id and DMA index: while a load
// undoes, only a pair this load wrote is written again; one written before
// the load or by an earlier load is answered FGE_OK without a call.
TEST_F(DesignAccessTest, UndoingALoadWritesOnlyTheSdkParametersTheLoadWrote) {
  access.resolve();
  // Before any load, so it can never be written again during an undo.
  EXPECT_EQ(access.tryWriteSdkParameter(601, 1, 1), FGE_OK);
  {
    const DesignAccess::LoadRecord earlierLoad(access);
    EXPECT_EQ(access.tryWriteSdkParameter(602, 1, 1), FGE_OK);
  }
  {
    const DesignAccess::LoadRecord record(access);
    EXPECT_EQ(access.tryWriteSdkParameter(600, 1, 1), FGE_OK);
    // Only the pair (600, port 1) belongs to this load.
    const DesignAccess::OnlyWhatTheLoadWrote undoing(access);
    struct Case {
      std::int32_t id;
      std::int32_t port;
    };
    // Every case answers FGE_OK; only the first reaches the link, with value 2 and DMA index 1.
    for (const Case& c : {Case{600, 1}, Case{600, 0}, Case{601, 1}, Case{602, 1}}) {
      EXPECT_EQ(access.tryWriteSdkParameter(c.id, c.port, 2), FGE_OK) << c.id << " port " << c.port;
    }
  }
  EXPECT_EQ(link.writes,
            (std::vector<RecordingLink::Write>{{601, 1, 1, 2}, {602, 1, 1, 2}, {600, 1, 1, 2}, {600, 2, 1, 2}}));
}

TEST(Checks, TheFirstFailingRuleDecides) {
  // Rules are checked in order and the first failing one gives its code; a later rule is never
  // reached.
  EXPECT_EQ(firstRefusal({{true}, {false, FGE_NOT_MULTIPLE}, {false}}), FGE_NOT_MULTIPLE);
  // A failing rule with no code of its own refuses with FGE_OUT_OF_RANGE.
  EXPECT_EQ(firstRefusal({{false}, {false, FGE_NOT_MULTIPLE}}), FGE_OUT_OF_RANGE);
  EXPECT_EQ(firstRefusal({{true}, {true}}), FGE_OK);
}

TEST(DependentLimits, RegionBoundsNeverWrapAndLimitsReachOnlyMatchingNodes) {
  // The result is the first value less the second, held at 0 when the second is larger: 8184 −
  // 1024 = 7160.
  EXPECT_EQ(remainingExtent(8184, 8192), 0u);
  EXPECT_EQ(remainingExtent(8192, 0xFFFFFFFFu), 0u);
  EXPECT_EQ(remainingExtent(8184, 1024), 7160u);

  ParameterNode width{};
  width.type = PARAM_NODE_UINT;
  width.uintRange.max = 8192;
  ParameterNode frequency{};
  frequency.type = PARAM_NODE_DOUBLE;
  PortNodes nodes;
  // Nodes are kept by port and parameter id; a limit reaches a node only through both.
  nodes.enter(2, 100, &width);
  nodes.enter(2, 30106, &frequency);

  nodes.setLimit(2, 100, LimitSide::maximum, std::uint32_t{7192});
  nodes.setLimit(2, 30106, LimitSide::minimum, 3.0);
  // A uint32 limit does not reach a double node, so the frequency maximum stays 0.0.
  nodes.setLimit(2, 30106, LimitSide::maximum, std::uint32_t{9});  // wrong kind: ignored
  nodes.setLimit(1, 100, LimitSide::maximum, std::uint32_t{1});    // no such node
  EXPECT_EQ(width.uintRange.max, 7192u);
  EXPECT_EQ(frequency.doubleRange.min, 3.0);
  EXPECT_EQ(frequency.doubleRange.max, 0.0);
}

TEST(DependentLimits, RuleLimitsReachNodesEnteredAfterEarlierWrites) {
  ParameterNode width{};
  width.type = PARAM_NODE_UINT;
  ParameterNode offset{};
  offset.type = PARAM_NODE_UINT;
  PortNodes nodes;
  // Rule index 0 stands for id 100 and index 1 for id 300.
  nodes.keepRuleIds({100, 300});
  nodes.enter(1, 100, &width);

  // By rule index: rule 0 on port 1 reaches the width node.
  nodes.setRuleLimit(1, 0, LimitSide::maximum, std::uint32_t{4096});
  // Rule 1's node is not yet entered on port 1, so there is no node to take this limit.
  nodes.setRuleLimit(1, 1, LimitSide::maximum, std::uint32_t{7});  // no node yet
  nodes.enter(1, 300, &offset);
  nodes.setRuleLimit(1, 1, LimitSide::maximum, std::uint32_t{3072});
  nodes.setRuleLimit(0, 0, LimitSide::maximum, std::uint32_t{1});  // other port: no node
  nodes.setRuleLimit(1, 2, LimitSide::maximum, std::uint32_t{1});  // no such rule
  nodes.setRuleLimit(4, 0, LimitSide::maximum, std::uint32_t{1});  // no such port
  EXPECT_EQ(width.uintRange.max, 4096u);
  EXPECT_EQ(offset.uintRange.max, 3072u);
}

// A one-port layer over the recording link, with rows of every kind.
struct ToyCache {
  std::uint32_t width;
  double rate;
  std::uint32_t offset;
  std::uint32_t mode;
};

constexpr NameRow<Family> toyNameRows[] = {
    {.family = Family::BufferXLength, .form = NameForm::process, .element = "XLength"},
    {.family = Family::BufferXOffset, .form = NameForm::process, .element = "XOffset"},
    {.family = Family::SecondBufferXOffset, .form = NameForm::process, .element = "XOffsetB"},
};
constexpr NameBlock<Family> toyNameBlocks[] = {{.order = NameOrder::elementByElement, .rows = toyNameRows}};
// A function-local static, built on first call, so the constexpr AppletData can hold a plain
// function that returns it.
const HardwareNameList<Family>& toyDesignNames() {
  static const HardwareNameList<Family> list(toyNameBlocks, 2, 2);
  return list;
}
const HardwareNameList<RegisterFamily>& toyRegisterNames() {
  // An empty block list gives no register names, so no register is resolved.
  static const HardwareNameList<RegisterFamily> list({}, 2, 2);
  return list;
}
constexpr AppletData toyData{
    .portCount = 2, .hapFile = "Toy.hap", .designNames = toyDesignNames, .registerNames = toyRegisterNames};

// The offset's maximum is 100 less the width.
constexpr LimitRule<ToyCache> toyRules[] = {
    {.name = "offsetMaximum",
     .boundingId = 100,
     .boundedId = 300,
     .side = LimitSide::maximum,
     .edge = 100,
     .partner = &ToyCache::width},
};

// Every operation appends to calls, so the tests see which operations ran and with what.
struct ToyLayer : Layer<ToyCache> {
  explicit ToyLayer(HardwareLink& link) : Layer<ToyCache>(link, toyData, toyRules) {}
  std::vector<std::string> calls;
};

void setRate(ToyLayer& layer, std::int32_t, double value, double, WriteSequence&) {
  layer.calls.push_back("rate " + std::to_string(value));
}
void setTable(ToyLayer& layer, std::int32_t, const void*, std::int32_t type, WriteSequence&) {
  layer.calls.push_back("table " + std::to_string(type));
}
// Notes the stored offset; an offset of 28 fails after the row's writes.
void noteOffset(ToyLayer& layer, std::int32_t port, std::uint32_t value, std::uint32_t, WriteSequence&) {
  // Reads the cache, not the value: the cache already holds the new offset when the operation
  // runs, as "offset 28" shows before the failure puts 20 back.
  layer.calls.push_back("offset " + std::to_string(layer.cache(port).offset));
  if (value == 28) {
    throwError(-34);
  }
}
// Applied to the value before each of the row's writes and to the old value when it is put back:
// an offset of 20 goes out as 40.
constexpr std::uint32_t doubled(std::uint32_t value) { return 2 * value; }

// Port 1 accepts only 1; any other port uses the common table, so 2 passes on port 0.
constexpr EnumEntry modesEverywhere[] = {{.displayName = "A", .value = 1, .symbolName = "A"},
                                         {.displayName = "B", .value = 2, .symbolName = "B"}};
constexpr EnumEntry modesOfPort1[] = {{.displayName = "A", .value = 1, .symbolName = "A"}};

using ToyRow = Parameter<ToyLayer>;
// The tests reach these rows by their catalogue ids: rate 90, width 100, offset 300, format 700,
// DMA count 3050, pixel depth 4000, LUT 300001.
constexpr ToyRow toyWritten[] = {
    {.name = "FG_TRIGGER_FRAMESPERSECOND", .kind = ValueKind::real, .realField = &ToyCache::rate, .setReal = &setRate},
    {.name = "FG_WIDTH",
     .accepts = {.min = 8, .max = 96, .step = 4},
     .start = 8,
     .field = &ToyCache::width,
     .writes = Family::BufferXLength},
    {.name = "FG_XOFFSET",
     .accepts = {.step = 4},
     .field = &ToyCache::offset,
     .writes = {Family::BufferXOffset, Family::SecondBufferXOffset},
     .map = doubled,
     .setUInt32 = &noteOffset},
    {.name = "FG_FORMAT",
     .accepts = {.entries = modesEverywhere, .entriesOnPort = {{{}, modesOfPort1}}},
     .start = 1,
     .field = &ToyCache::mode},
    {.name = "FG_NR_OF_DMAS", .answeredBySdk = true},
    {.name = "FG_PIXELDEPTH", .constant = 8},
    {.name = "FG_LUT_VALUE", .kind = ValueKind::table, .setTable = &setTable, .constant = 0},
};
// Fills each row's id and description from the catalogue and joins the rows with the limit rules.
constexpr auto toyRows = catalogued<ToyLayer>(toyWritten, toyRules);
static_assert(isWellFormedRows<ToyLayer>(toyRows));

// A parameter that one family alone has writes its id and text in its row;
// the catalogue's rows beside it still take theirs from the catalogue.
constexpr ToyRow familyWritten[] = {
    {.name = "FG_TOY_FAMILY_ONLY", .description = "Only this family has it.", .id = 900001, .field = &ToyCache::mode},
    {.name = "FG_WIDTH", .field = &ToyCache::width},
};
// No rules here; the test only checks the ids and texts the catalogue gives.
constexpr auto familyRows = catalogued<ToyLayer>(familyWritten);
static_assert(familyRows[0].id == 900001 && std::string_view(familyRows[0].description) == "Only this family has it.");
static_assert(familyRows[1].id == 100 &&
              std::string_view(familyRows[1].description) == "Image width of the acquisition ROI.");

// Returns the int a call throws, or 0 when it throws nothing.
std::int32_t codeOf(auto&& call) {
  try {
    call();
  } catch (int code) {
    return code;
  }
  return 0;
}

class RowEngine : public ::testing::Test {
 protected:
  // Resolving finds no ids, since the link's map is empty, so every design write here goes out
  // with id 0. Lookups are cleared so the tests see only their own.
  RowEngine() {
    layer.hardware().resolve();
    link.lookups.clear();
    for (std::int32_t port : {0, 1}) {
      // From the rows' start values: width 8, mode 1, and 0 for fields without one.
      layer.cache(port) = startCache<ToyLayer>(toyRows);
    }
  }
  // Dereferences find without a check, so only ids with a row may be passed.
  const ToyRow& row(std::int32_t id) { return *index.find(id); }

  RecordingLink link;
  ToyLayer layer{link};
  DispatchIndex<ToyLayer> index{std::span<const ToyRow>(toyRows)};
};

TEST_F(RowEngine, ValuesTravelInTheParameterKindWhateverTheType) {
  const double rate = 12.5;
  // The rate row reads a double whatever type the caller names.
  setFromCaller(layer, row(90), 0, &rate, PARAM_TYPE_INT32);
  const std::uint64_t wide = 0xAAAAAAAA00000040ull;  // only the low four bytes are the width
  // Only the low four bytes, 0x40, are taken: the width becomes 64 and goes out with DMA index 0.
  setFromCaller(layer, row(100), 0, &wide, PARAM_TYPE_UINT64);
  setFromCaller(layer, row(300001), 0, &wide, PARAM_TYPE_TABLE);
  std::uint64_t out = 0xFFFFFFFFFFFFFFFFull;
  // Only the low four bytes of out change; the upper half stays all ones.
  getValue(layer, row(100), 0, &out, 0, PARAM_TYPE_UINT64);
  EXPECT_EQ(out, 0xFFFFFFFF00000040ull);
  getValue(layer, row(4000), 0, &out, 0, 1);
  EXPECT_EQ(out, 0xFFFFFFFF00000008ull);
  // The SDK-answered row passes id, DMA index and type to the link as given; the port appears in
  // no field of the read.
  getValue(layer, row(3050), 1, &out, 7, 4);
  EXPECT_EQ(layer.calls, (std::vector<std::string>{"rate 12.500000", "table 4096"}));
  EXPECT_EQ(link.writes, (std::vector<RecordingLink::Write>{{0, 64, 0, 2}}));
  EXPECT_EQ(link.reads, (std::vector<RecordingLink::Write>{{3050, 0, 7, 4}}));
}

TEST_F(RowEngine, UnknownIdsFindNoRowAndReadOnlyRowsRefuseSets) {
  EXPECT_EQ(index.find(12345), nullptr);
  EXPECT_EQ(index.find(1000005), nullptr);
  std::uint32_t value = 16;
  // Returned, not thrown, from the row alone: the lock is never taken.
  int locks = 0;
  const auto lock = [&locks] { return ++locks; };
  // A constant or SDK-answered row refuses a set by FGE_UNAVAILABLE before the lock is taken.
  EXPECT_EQ(setFromCaller(layer, row(4000), 0, &value, 2, lock), FGE_UNAVAILABLE);
  EXPECT_EQ(setFromCaller(layer, row(3050), 0, &value, 2, lock), FGE_UNAVAILABLE);
  EXPECT_EQ(locks, 0);
  // Nor for a value outside the fixed range; the other checks hold it.
  const std::uint32_t wide = 98;
  // 98 is above the fixed maximum of 96, which the row alone decides, so no lock is taken.
  EXPECT_EQ(setFromCaller(layer, row(100), 0, &wide, 2, lock), FGE_OUT_OF_RANGE);
  EXPECT_EQ(locks, 0);
  const std::uint32_t odd = 10;
  // 10 is in range but not a multiple of 4; this check runs with the lock held, once, and still
  // writes nothing.
  EXPECT_EQ(setFromCaller(layer, row(100), 0, &odd, 2, lock), FGE_NOT_MULTIPLE);
  EXPECT_EQ(locks, 1);
  EXPECT_TRUE(layer.calls.empty());
  EXPECT_TRUE(link.writes.empty());
}

// Range (with the bound the other side sets) before step before table; the
// table may differ by port; a refused value stores and writes nothing.
TEST_F(RowEngine, ChecksComeFromTheRowAndItsRulesInOrder) {
  struct Case {
    std::int32_t id;
    std::int32_t port;
    std::uint32_t value;
    std::int32_t code;
  };
  const Case cases[] = {
      {100, 0, 4, FGE_OUT_OF_RANGE},  {100, 0, 98, FGE_OUT_OF_RANGE},
      {100, 0, 10, FGE_NOT_MULTIPLE}, {300, 0, 96, FGE_OUT_OF_RANGE},
      {300, 0, 6, FGE_NOT_MULTIPLE},  {700, 0, 3, FGE_OUT_OF_RANGE},
      {700, 1, 2, FGE_OUT_OF_RANGE},  {700, 0, 2, FGE_OK},
      {300, 1, 88, FGE_OK},
  };
  // The offset's maximum becomes 92 on port 0 and 88 on port 1.
  layer.cache(0).width = 8;
  layer.cache(1).width = 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " port " + std::to_string(c.port) + " = " + std::to_string(c.value));
    // With throwOnError true a refusal is thrown, so codeOf returns it; a passing case gives 0,
    // equal to FGE_OK.
    EXPECT_EQ(codeOf([&] { setValue(layer, row(c.id), c.port, c.value, true); }), c.code);
  }
  EXPECT_EQ(layer.cache(0).width, 8u);
  EXPECT_EQ(layer.cache(0).offset, 0u);
  EXPECT_EQ(layer.cache(0).mode, 2u);
  EXPECT_EQ(layer.cache(1).offset, 88u);
}

// Writes in order through the map, then the operation; a failure puts back
// the writes before it (last first, with the old value through the map) and
// the old value into the cache, and skips the limit update.
TEST_F(RowEngine, WritesAreOneSequenceAndAFailurePutsBackWhatItWrote) {
  ParameterNode offset{};
  offset.type = PARAM_NODE_UINT;
  offset.uintRange.max = 92;
  // The offset node receives the rule's limit when the width is set on port 0.
  layer.nodes().enter(0, 300, &offset);

  setValue(layer, row(300), 0, 20u, true);
  setValue(layer, row(100), 0, 40u, true);
  // A width of 40 leaves 100 − 40 = 60 for the offset.
  EXPECT_EQ(offset.uintRange.max, 60u);
  EXPECT_EQ(link.writes, (std::vector<RecordingLink::Write>{{0, 40, 0, 2}, {0, 40, 0, 2}, {0, 40, 0, 2}}));
  EXPECT_EQ(layer.calls, (std::vector<std::string>{"offset 20"}));

  link.writes.clear();
  // Three writes were made, so write 4 is the offset's first write of 48 and write 5, its second,
  // fails.
  link.failingWrite = 5;
  link.failingStatus = -33;
  // The first write is put back with the old offset 20 through the map as 40.
  EXPECT_EQ(codeOf([&] { setValue(layer, row(300), 0, 24u, true); }), -33);
  // With throwOnError false the width of 44 is set with no throw; the limit becomes 100 − 44 = 56.
  setValue(layer, row(100), 0, 44u, false);
  EXPECT_EQ(layer.cache(0).offset, 20u);
  EXPECT_EQ(layer.cache(0).width, 44u);
  EXPECT_EQ(offset.uintRange.max, 56u);
  EXPECT_EQ(link.writes,
            (std::vector<RecordingLink::Write>{{0, 48, 0, 2}, {0, 48, 0, 2}, {0, 40, 0, 2}, {0, 44, 0, 2}}));
}

// The operation fails after the row's writes went through: they are put
// back, last first, the old value comes back and the limits stay; the code
// is thrown only when asked.
TEST_F(RowEngine, AFailingOperationPutsBackTheRowsWritesAndTheOldValue) {
  ParameterNode width{};
  width.type = PARAM_NODE_UINT;
  width.uintRange.max = 96;
  // A width node whose 96 must survive the failed offsets below.
  layer.nodes().enter(0, 100, &width);
  setValue(layer, row(300), 0, 20u, true);
  for (const bool throwOnError : {true, false}) {
    SCOPED_TRACE(throwOnError);
    link.writes.clear();
    layer.calls.clear();
    // Writes of 56 go out, then the operation throws -34. Asked not to throw, setValue swallows
    // the code and codeOf gives 0.
    EXPECT_EQ(codeOf([&] { setValue(layer, row(300), 0, 28u, throwOnError); }), throwOnError ? -34 : 0);
    EXPECT_EQ(layer.cache(0).offset, 20u);
    EXPECT_EQ(layer.calls, (std::vector<std::string>{"offset 28"}));
    EXPECT_EQ(link.writes,
              (std::vector<RecordingLink::Write>{{0, 56, 0, 2}, {0, 56, 0, 2}, {0, 40, 0, 2}, {0, 40, 0, 2}}));
    EXPECT_EQ(width.uintRange.max, 96u) << "the width's bound follows no failed offset";
  }
}

// Start values against the checks of their rows: the width is not a
// multiple of its step anywhere, mode 2 is outside port 1's table only, the
// offset passes its row but not every port's limit rule.
constexpr ToyRow startWritten[] = {
    {.name = "FG_WIDTH",
     .accepts = {.min = 8, .max = 96, .step = 4},
     .start = 10,
     .field = &ToyCache::width,
     .writes = Family::BufferXLength},
    {.name = "FG_FORMAT",
     .accepts = {.entries = modesEverywhere, .entriesOnPort = {{{}, modesOfPort1}}},
     .start = 2,
     .field = &ToyCache::mode},
    {.name = "FG_XOFFSET",
     .accepts = {.step = 4},
     .start = 92,
     .field = &ToyCache::offset,
     .writes = {Family::BufferXOffset, Family::SecondBufferXOffset},
     .map = doubled,
     .setUInt32 = &noteOffset},
    {.name = "FG_TRIGGER_FRAMESPERSECOND",
     .kind = ValueKind::real,
     .startReal = 2.5,
     .realField = &ToyCache::rate,
     .setReal = &setRate},
};
constexpr auto startRows = catalogued<ToyLayer>(startWritten, toyRules);
// One pointer per start row, in the order startPassing reports them.
constexpr std::array<const ToyRow*, 4> startDefaults = {&startRows[0], &startRows[1], &startRows[2], &startRows[3]};
// Computed at compile time from the fixed checks alone; the limit rule is not judged here.
constexpr auto startPassing = startValuesPassingFixedChecks<ToyLayer, 4>(startDefaults);
// A bit per port 0..3; ports beyond the toy's two take the table of every port.
static_assert(startPassing == std::array<std::uint8_t, 4>{0b0000, 0b1101, 0b1111, 0b1111});

// The defaults go port by port, each through the set path: a start value
// its row refuses is not written, and the limit rules still judge against
// the port's values.
TEST_F(RowEngine, StartUpDefaultsSetWhatTheirChecksPass) {
  layer.cache(0).width = 12;  // the offset's maximum: 88
  layer.cache(1).width = 8;   // 92
  velm::StartUpReport report;
  // Two ports, each through the set path in row order, skipping a row whose bit for the port is
  // clear.
  writeStartUpDefaults<ToyLayer>(layer, startDefaults, 2, startPassing, report);

  EXPECT_TRUE(report.empty()) << "a refused start value is no failed write";
  EXPECT_EQ(layer.cache(0).width, 12u);
  EXPECT_EQ(layer.cache(1).width, 8u);
  // Port 0 takes mode 2, which its table accepts; port 1's bit is clear, so it keeps the fixture's
  // 1.
  EXPECT_EQ(layer.cache(0).mode, 2u);
  EXPECT_EQ(layer.cache(1).mode, 1u);
  EXPECT_EQ(layer.cache(0).offset, 0u);
  // Port 0 refuses 92, above its maximum of 88, and keeps 0; port 1's maximum is 92, so it takes
  // the start value.
  EXPECT_EQ(layer.cache(1).offset, 92u);
  EXPECT_EQ(layer.calls, (std::vector<std::string>{"rate 2.500000", "offset 92", "rate 2.500000"}));
  // Only port 1's offset writes: 92 through the map is 184, once per family, with DMA index 1.
  EXPECT_EQ(link.writes, (std::vector<RecordingLink::Write>{{0, 184, 1, 2}, {0, 184, 1, 2}}));
}

TEST(TableHelpers, RangesCopyByElementTypeAndEntryElementsCopyNothing) {
  std::uint32_t table[8] = {};
  std::uint32_t four[2] = {7, 8};
  TableParameterValue range{
      .elementType = PARAM_TYPE_UINT32, .startIndex = 5, .count = 2, .padding12 = 0, .values = four};
  // Element type UINT32 places the two values at entries 5 and 6.
  writeTableRange(table, &range);
  range.elementType = PARAM_TYPE_TABLE_ENTRY;
  range.startIndex = 0;
  // A range of table-entry elements copies nothing, so entries 0 and 1 stay 0.
  writeTableRange(table, &range);
  EXPECT_EQ(std::vector<std::uint32_t>(table, table + 8), (std::vector<std::uint32_t>{0, 0, 0, 0, 0, 7, 8, 0}));

  std::uint64_t eight[1] = {0x0000000B0000000Aull};
  range = {.elementType = PARAM_TYPE_UINT64, .startIndex = 1, .count = 1, .padding12 = 0, .values = eight};
  // The start index counts in the element type's size, so index 1 covers bytes 8 to 15.
  writeTableRange(table, &range);  // the table in eight-byte units: entries 2 and 3
  EXPECT_EQ(table[2], 10u);
  EXPECT_EQ(table[3], 11u);

  TableParameterEntry entry{.value = 0, .index = 6};
  readTableEntry(table, &entry);
  EXPECT_EQ(entry.value, 8u);
  entry = {.value = 42, .index = 0};
  writeTableEntry(table, &entry);
  // A null entry writes nothing, so entry 0 keeps 42.
  writeTableEntry(table, nullptr);
  EXPECT_EQ(table[0], 42u);
}

TEST(BoundedDescriptionQuery, NameIsReadWithinTheBufferAndLongTextsAreRefused) {
  const std::string longText(256, 'x');
  const DescriptionMap texts = {
      {"FG_WIDTH", "Image width of the acquisition ROI."}, {"FG_EMPTY", ""}, {"FG_LONG", longText}};
  char buffer[PARAM_DESCRIPTION_BUFFER_SIZE];

  std::strcpy(buffer, "FG_WIDTH");
  // The buffer holds the name on entry and the text on success.
  EXPECT_EQ(queryDescription(texts, buffer, sizeof buffer), FGE_OK);
  EXPECT_STREQ(buffer, "Image width of the acquisition ROI.");

  std::strcpy(buffer, "FG_EMPTY");
  EXPECT_EQ(queryDescription(texts, buffer, sizeof buffer), FGE_OK);
  EXPECT_STREQ(buffer, "");

  // A lowercase name, an unknown name and a text too long for the buffer are all refused, and the
  // buffer keeps the name.
  for (const char* refused : {"fg_width", "FG_NONE", "FG_LONG"}) {
    std::strcpy(buffer, refused);
    EXPECT_NE(queryDescription(texts, buffer, sizeof buffer), FGE_OK) << refused;
    EXPECT_STREQ(buffer, refused);
  }
  std::strcpy(buffer, "FG_LONG");
  // A known name whose text does not fit is refused by FGE_BUFFER_TOO_SMALL.
  EXPECT_EQ(queryDescription(texts, buffer, sizeof buffer), FGE_BUFFER_TOO_SMALL);

  // With no zero byte the name cannot be read within the buffer: the query refuses and leaves the
  // last byte untouched.
  std::memset(buffer, 'A', sizeof buffer);  // no zero byte inside the buffer
  EXPECT_EQ(queryDescription(texts, buffer, sizeof buffer), FGE_BAD_ARGUMENT);
  EXPECT_EQ(buffer[sizeof buffer - 1], 'A');
}

}  // namespace
