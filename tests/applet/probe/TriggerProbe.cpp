// A two-port applet with the kit's whole trigger system, on the earlier
// framework revision, for the tests: four pulse form generators and four
// outputs a port, twelve output source codes (generators 0 to 3, the input
// bypass and the constant level as selects 0 to 5), an input downscale up to
// 4294967295 and the synchronized mode on port 1 only; Ostrel's transition
// tables. Its tests show that four generators and twelve sources go through
// the same code as Ostrel's two and eight.

#include <cstdint>
#include <iterator>
#include <span>

#include "applets/common/AppletObject.h"
#include "applets/common/ConfigValues.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/HardwareNames.h"
#include "applets/common/ParameterRows.h"
#include "applets/common/ParameterViews.h"
#include "applets/common/TriggerRows.h"
#include "applets/common/TriggerStateMachine.h"
#include "applets/common/TriggerSystem.h"
#include "applets/ostrel/OstrelTriggerTables.h"
#include "framework/AppletDefinition.h"
#include "tests/applet/probe/TwoPortProbe.h"

namespace velm {

namespace triggerprobe {

constexpr std::int32_t portCount = 2;
constexpr std::int32_t triggerProcess = 2;

struct Cache : kit::TriggerCache {};
using Layer = kit::Layer<Cache>;
using F = kit::Family;
using kit::NameOrder;
using kit::triggerNames::row;

// --- Names: the ports' switches and clears, then the trigger block ----------

constexpr kit::NameRow<F> portGroup[] = {
    row(F::TriggerOutputSelect0),       row(F::TriggerOutputSelect1),
    row(F::TriggerOutputSelect2),       row(F::TriggerOutputSelect3),
    row(F::SynchronizeSlaveMode),       row(F::TriggerModeSelectExternal),
    row(F::PulseFormGeneratorsEnable),  row(F::CheckForMissingFrameResetMissing),
    row(F::PulseFormGenerator0ClearDownscale), row(F::PulseFormGenerator1ClearDownscale),
    row(F::PulseFormGenerator2ClearDownscale), row(F::PulseFormGenerator3ClearDownscale),
    row(F::GeneratorsClearQueuePulse),  row(F::GeneratorsEnableQueue),
    row(F::DownscaleClear),             row(F::GeneratorsClearDownscale),
};
constexpr kit::NameRow<F> inputs[] = {
    row(F::GeneratorMinimumPeriod), row(F::QueueStatus),      row(F::ClearOverride),
    row(F::TriggerInputDebouncePeriod), row(F::TriggerInputStatus), row(F::InputSelect),
    row(F::InputSelectPolarityInvert), row(F::Downscale),     row(F::DownscaleSelectedPulse),
    row(F::InputSelectBypassSelect), row(F::TriggerModeSoftwareTrigger),
};
constexpr kit::NameRow<F> generatorStatus[] = {row(F::GeneratorMaximumReached), row(F::GeneratorsQueueValue)};
constexpr kit::NameRow<F> inputStatistics[] = {
    row(F::InputStatisticsPulses), row(F::InputStatisticsClearPulses), row(F::InputStatisticsPeriod),
    row(F::InputStatisticsMax),    row(F::InputStatisticsMin),         row(F::InputStatisticsClearMinMax),
};
constexpr kit::NameRow<F> sequenceAndQueue[] = {
    row(F::GeneratorsSequenceDownscale), row(F::GeneratorsSequenceSelectedPulse),
    row(F::GeneratorsQueueFullValue),    row(F::GeneratorsQueueEnabled),
};
constexpr kit::NameRow<F> pulseForms[] = {
    row(F::HysteresisLevelOn),
    row(F::HysteresisLevelOff),
    row(F::PulseFormGenerator0Downscale),
    row(F::PulseFormGenerator0DownscaleSelectedPulse),
    row(F::PulseFormGenerator0Delay),
    row(F::PulseFormGenerator0Width),
    row(F::PulseFormGenerator1Downscale),
    row(F::PulseFormGenerator1DownscaleSelectedPulse),
    row(F::PulseFormGenerator1Delay),
    row(F::PulseFormGenerator1Width),
    row(F::PulseFormGenerator2Downscale),
    row(F::PulseFormGenerator2DownscaleSelectedPulse),
    row(F::PulseFormGenerator2Delay),
    row(F::PulseFormGenerator2Width),
    row(F::PulseFormGenerator3Downscale),
    row(F::PulseFormGenerator3DownscaleSelectedPulse),
    row(F::PulseFormGenerator3Delay),
    row(F::PulseFormGenerator3Width),
};
constexpr kit::NameRow<F> triggerCamera[] = {row(F::SelectTriggerCamera), row(F::SelectTriggerCameraPolarityInvert)};
constexpr kit::NameRow<F> outputs[] = {
    row(F::ActionCommandPendingCount),
    row(F::TriggerOutputSelect0PolarityInvert),
    row(F::TriggerOutputSelect1PolarityInvert),
    row(F::TriggerOutputSelect2PolarityInvert),
    row(F::TriggerOutputSelect3PolarityInvert),
    row(F::OutputStatisticsSelect),
    row(F::OutputStatisticsPulses),
    row(F::OutputStatisticsClearPulses),
    row(F::ClearMissingFrame),
    row(F::OutputEventSelect),
};
constexpr kit::NameBlock<F> designBlocks[] = {
    {.order = NameOrder::portByPort, .rows = portGroup},
    {.order = NameOrder::elementByElement, .rows = inputs},
    {.order = NameOrder::portByPort, .rows = generatorStatus},
    {.order = NameOrder::elementByElement, .rows = inputStatistics},
    {.order = NameOrder::portByPort, .rows = sequenceAndQueue},
    {.order = NameOrder::elementByElement, .rows = pulseForms},
    {.order = NameOrder::portByPort, .rows = triggerCamera},
    {.order = NameOrder::elementByElement, .rows = outputs},
};
static_assert(kit::nameCount<F>(designBlocks, portCount) == 134);

const kit::HardwareNameList<F>& designNames() {
  static const kit::HardwareNameList<F> list(designBlocks, portCount, triggerProcess);
  return list;
}
const kit::HardwareNameList<kit::RegisterFamily>& registerNames() {
  static const kit::HardwareNameList<kit::RegisterFamily> list({}, portCount, triggerProcess);
  return list;
}

// --- Enumerations --------------------------------------------------------------

constexpr EnumEntry outputSources[] = {
    {.displayName = "Pulse Generator 0", .value = 0, .symbolName = "PULSEGEN0"},
    {.displayName = "Pulse Generator 1", .value = 1, .symbolName = "PULSEGEN1"},
    {.displayName = "Pulse Generator 2", .value = 2, .symbolName = "PULSEGEN2"},
    {.displayName = "Pulse Generator 3", .value = 3, .symbolName = "PULSEGEN3"},
    {.displayName = "Gnd", .value = 4, .symbolName = "GND"},
    {.displayName = "Vcc", .value = 5, .symbolName = "VCC"},
    {.displayName = "Not Pulse Generator 0", .value = 6, .symbolName = "NOT_PULSEGEN0"},
    {.displayName = "Not Pulse Generator 1", .value = 7, .symbolName = "NOT_PULSEGEN1"},
    {.displayName = "Not Pulse Generator 2", .value = 8, .symbolName = "NOT_PULSEGEN2"},
    {.displayName = "Not Pulse Generator 3", .value = 9, .symbolName = "NOT_PULSEGEN3"},
    {.displayName = "Input Bypass", .value = 10, .symbolName = "INPUT_BYPASS"},
    {.displayName = "Not Input Bypass", .value = 11, .symbolName = "NOT_INPUT_BYPASS"},
};
constexpr EnumEntry pulseGenerators[] = {
    {.displayName = "Pulse Generator 0", .value = 0, .symbolName = "PULSEGEN0"},
    {.displayName = "Pulse Generator 1", .value = 1, .symbolName = "PULSEGEN1"},
    {.displayName = "Pulse Generator 2", .value = 2, .symbolName = "PULSEGEN2"},
    {.displayName = "Pulse Generator 3", .value = 3, .symbolName = "PULSEGEN3"},
};
constexpr EnumEntry triggerSources[] = {
    {.displayName = "Trigger Source 0", .value = 0, .symbolName = "TRGINSRC_0"},
    {.displayName = "Trigger Source 1", .value = 1, .symbolName = "TRGINSRC_1"},
    {.displayName = "Trigger Source 2", .value = 2, .symbolName = "TRGINSRC_2"},
    {.displayName = "Trigger Source 3", .value = 3, .symbolName = "TRGINSRC_3"},
};
constexpr EnumEntry polarities[] = {{.displayName = "Low Active", .value = 1, .symbolName = "LOW_ACTIVE"},
                                    {.displayName = "High Active", .value = 0, .symbolName = "HIGH_ACTIVE"}};
constexpr EnumEntry onOff[] = {{.displayName = "On", .value = 1, .symbolName = "FG_ON"},
                               {.displayName = "Off", .value = 0, .symbolName = "FG_OFF"}};
constexpr EnumEntry yesNo[] = {{.displayName = "Yes", .value = 1, .symbolName = "FG_YES"},
                               {.displayName = "No", .value = 0, .symbolName = "FG_NO"}};
constexpr EnumEntry apply[] = {{.displayName = "Apply", .value = 1, .symbolName = "FG_APPLY"}};
constexpr EnumEntry busy[] = {{.displayName = "Busy Flag is set", .value = 1, .symbolName = "IS_BUSY"},
                              {.displayName = "Busy Flag is not set", .value = 0, .symbolName = "IS_NOT_BUSY"}};
constexpr EnumEntry states[] = {{.displayName = "Active", .value = 0, .symbolName = "TS_ACTIVE"},
                                {.displayName = "Async Stop", .value = 1, .symbolName = "TS_ASYNC_STOP"},
                                {.displayName = "Sync Stop", .value = 2, .symbolName = "TS_SYNC_STOP"}};
constexpr EnumEntry modes[] = {{.displayName = "Generator", .value = 1, .symbolName = "ATM_GENERATOR"},
                               {.displayName = "External", .value = 2, .symbolName = "ATM_EXTERNAL"},
                               {.displayName = "Software", .value = 4, .symbolName = "ATM_SOFTWARE"},
                               {.displayName = "Synchronized", .value = 3, .symbolName = "ATM_SYNCHRONIZED"}};
constexpr kit::EnumTable modesWithoutSynchronized = std::span(modes).first(3);

// --- The trigger system --------------------------------------------------------

// Generators 0 to 3 are selects 0 to 3, the input bypass 4, the constant
// level 5; the NOT_ codes, VCC and NOT_INPUT_BYPASS invert.
constexpr kit::TriggerSourceDecoding decodings[] = {
    {.code = 0, .select = 0, .inverted = 0},  {.code = 1, .select = 1, .inverted = 0},
    {.code = 2, .select = 2, .inverted = 0},  {.code = 3, .select = 3, .inverted = 0},
    {.code = 4, .select = 5, .inverted = 0},  {.code = 5, .select = 5, .inverted = 1},
    {.code = 6, .select = 0, .inverted = 1},  {.code = 7, .select = 1, .inverted = 1},
    {.code = 8, .select = 2, .inverted = 1},  {.code = 9, .select = 3, .inverted = 1},
    {.code = 10, .select = 4, .inverted = 0}, {.code = 11, .select = 4, .inverted = 1},
};

// The 37 parameters each transition makes writable again.
constexpr std::int32_t triggerParameterIds[] = {
    300200, 300201, 90,     300203, 300240, 300241, 300242, 300204, 8110,   8116,   8800,   300205, 300206,
    300213, 300214, 300216, 300217, 300218, 300219, 300220, 300221, 300222, 300223, 300224, 300225, 300226,
    300227, 300228, 300229, 300230, 300231, 200394, 300232, 300233, 300234, 300235, 300249,
};
static_assert(std::size(triggerParameterIds) == 37);

// Ostrel's transitions; the flag step's list is the four generators' and
// outputs'.
constexpr kit::TriggerStateMachine stateMachine = {
    .transitions = ostrel::trigger::transitions,
    .access = {.triggerParameterIds = triggerParameterIds,
               .softwareTriggerId = kit::fgId("FG_SENDSOFTWARETRIGGER"),
               .softwareTriggerReadOnlyMode = kit::ATM_EXTERNAL},
};

constexpr kit::TriggerSystem triggerSystem{
    .inputDownscaleMaximum = 4294967295,
    .generatorCount = 4,
    .outputCount = 4,
    .outputSources = outputSources,
    .sourceDecodings = decodings,
    .constantLevelSelect = 5,
    .synchronizedPorts = 0b10,
    .stateMachine = stateMachine,
};
static_assert(kit::isWellFormedTriggerSystem(triggerSystem));

// --- Rows and views ------------------------------------------------------------

constexpr auto written = kit::rowList<Layer>(
    kit::rows::areaTriggerMode<Layer>(triggerSystem, modes, modesWithoutSynchronized),
    kit::rows::triggerState<Layer>(states), kit::rows::triggerFramesPerSecond<Layer>(),
    kit::rows::triggerExceededPeriodLimits<Layer>(yesNo), kit::rows::triggerExceededPeriodLimitsClear<Layer>(apply),
    kit::rows::triggerInDebounce<Layer>(), kit::rows::digitalInput<Layer>(),
    kit::rows::triggerInSource<Layer>(triggerSources), kit::rows::triggerInPolarity<Layer>(polarities),
    kit::rows::triggerInDownscale<Layer>(triggerSystem), kit::rows::triggerInDownscalePhase<Layer>(),
    kit::rows::triggerInBypassSource<Layer>(triggerSources), kit::rows::sendSoftwareTrigger<Layer>(),
    kit::rows::softwareTriggerIsBusy<Layer>(busy), kit::rows::softwareTriggerQueueFillLevel<Layer>(),
    kit::rows::triggerInPulseCount<Layer>(), kit::rows::triggerInPulseCountClear<Layer>(apply),
    kit::rows::triggerInFrequency<Layer>(), kit::rows::triggerInMinFrequency<Layer>(),
    kit::rows::triggerInMaxFrequency<Layer>(), kit::rows::triggerInMinMaxFrequencyClear<Layer>(apply),
    kit::rows::triggerMultiplyPulses<Layer>(), kit::rows::triggerQueueMode<Layer>(onOff),
    kit::rows::triggerQueueFillLevel<Layer>(), kit::rows::triggerQueueEventOnThreshold<Layer>(),
    kit::rows::triggerQueueEventOffThreshold<Layer>(), kit::rows::pulseFormGenerator<Layer>(0),
    kit::rows::pulseFormGenerator<Layer>(1), kit::rows::pulseFormGenerator<Layer>(2),
    kit::rows::pulseFormGenerator<Layer>(3), kit::rows::cameraActionCommandSource<Layer>(triggerSystem),
    kit::rows::actionCommandPendingCount<Layer>(), kit::rows::triggerOutSelect<Layer>(triggerSystem, 0, 6),
    kit::rows::triggerOutSelect<Layer>(triggerSystem, 1, 7), kit::rows::triggerOutSelect<Layer>(triggerSystem, 2, 5),
    kit::rows::triggerOutSelect<Layer>(triggerSystem, 3, 5), kit::rows::triggerOutStatsSource<Layer>(pulseGenerators),
    kit::rows::triggerOutPulseCount<Layer>(), kit::rows::triggerOutPulseCountClear<Layer>(apply),
    kit::rows::missingCameraFrameResponse<Layer>(yesNo), kit::rows::missingCameraFrameResponseClear<Layer>(apply),
    kit::rows::triggerOutputEventSelect<Layer>(pulseGenerators));
constexpr auto limitRules = kit::triggerLimitRules<Cache, 4>();
constexpr auto rows = kit::catalogued<Layer>(written, limitRules);
constexpr auto registry = kit::registryOf(rows);
static_assert(std::size(rows) == 54);
static_assert(kit::isWellFormedRows<Layer>(rows));

enum Category : std::int32_t { trigger, pulseFormGenerator3, digitalOutput };
constexpr kit::TreeCategoryRow categories[] = {{.name = "Trigger"},
                                               {.name = "Pulse Form Generator 3", .parent = trigger},
                                               {.name = "Digital Output", .parent = trigger}};
constexpr kit::TreeNode nodes[] = {
    {.category = trigger, .displayName = "Area Trigger Mode", .name = "FG_AREATRIGGERMODE", .access = 7, .level = 1},
    {.category = trigger, .displayName = "Trigger State", .name = "FG_TRIGGERSTATE", .access = 7, .level = 1},
    {.category = pulseFormGenerator3, .displayName = "Downscale", .name = "FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE",
     .access = 7, .level = 2},
    {.category = pulseFormGenerator3, .displayName = "Downscale Phase",
     .name = "FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE", .access = 7, .level = 2},
    {.category = digitalOutput, .displayName = "Output 3", .name = "FG_TRIGGEROUT_SELECT3", .access = 7, .level = 1},
};
constexpr auto treeRows = kit::treeRows(rows, nodes);
constexpr kit::AppletTreeDefinition tree = probe::twoPortTree(categories, treeRows);

constexpr kit::ConfigKey keyView[] = {
    {.name = "FG_AREATRIGGERMODE", .firstPass = false},
    {.name = "FG_TRIGGERSTATE", .firstPass = false},
    {.name = "FG_TRIGGER_FRAMESPERSECOND", .savedThroughGetter = true},
    {.name = "FG_TRIGGERIN_DOWNSCALE"},
    {.name = "FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE"},
    {.name = "FG_TRIGGER_PULSEFORMGEN3_WIDTH", .savedThroughGetter = true},
    {.name = "FG_TRIGGEROUT_SELECT3"},
};
constexpr auto configKeys = kit::bindConfigKeys(rows, keyView);
static_assert(kit::isWellFormedConfigKeys<Layer>(configKeys));

// Mode before state, a generator's downscale before its phase, delay and
// width; the outputs no other probe has.
constexpr const char* defaultView[] = {
    "FG_AREATRIGGERMODE",
    "FG_TRIGGERSTATE",
    "FG_TRIGGER_FRAMESPERSECOND",
    "FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE",
    "FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE_PHASE",
    "FG_TRIGGER_PULSEFORMGEN2_DELAY",
    "FG_TRIGGER_PULSEFORMGEN2_WIDTH",
    "FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE",
    "FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE",
    "FG_TRIGGER_PULSEFORMGEN3_DELAY",
    "FG_TRIGGER_PULSEFORMGEN3_WIDTH",
    "FG_TRIGGEROUT_SELECT2",
    "FG_TRIGGEROUT_SELECT3",
};
constexpr auto defaults = kit::defaultRows(rows, defaultView);

constexpr kit::EventStep eventSchedule[] = {{.aliases = {}}};

constexpr kit::AppletData data{
    .portCount = portCount,
    .hapFile = "TriggerProbe.hap",
    .designNames = designNames,
    .registerNames = registerNames,
    .trigger = &triggerSystem,
};

constexpr kit::AppletDescription<Layer> description{
    .data = data,
    .rows = rows,
    .limitRules = limitRules,
    .registry = registry,
    .eventSchedule = eventSchedule,
    .tree = tree,
    .configKeys = configKeys,
    .defaults = defaults,
    .initTriggerOutputs = &kit::initTriggerOutputs<Layer>,
};

constexpr char name[] = "TriggerProbe";

}  // namespace triggerprobe

const AppletDefinition& appletDefinition() {
  return probe::twoPortDefinition<triggerprobe::name, triggerprobe::Layer, triggerprobe::description>();
}

}  // namespace velm
