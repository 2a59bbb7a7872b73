// A two-port applet with the kit's whole trigger system, on the earlier
// framework revision, for the tests: four pulse form generators and four
// outputs a port, twelve output source codes (generators 0 to 3, the input
// bypass and the constant level as selects 0 to 5), an input downscale up to
// 4294967295 and the synchronized mode on port 1 only: the link-aggregation
// family's trigger data (Sablon's) over the area-scan family's transition
// tables (Ostrel's). Its tests show that four generators and
// twelve sources go through the same code as Ostrel's two and eight.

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
#include "applets/family/areascan/AreaScanTriggerTables.h"
#include "applets/family/linkaggregation/LinkNames.h"
#include "applets/family/linkaggregation/LinkTrigger.h"
#include "framework/AppletDefinition.h"
#include "tests/applet/probe/TwoPortProbe.h"

namespace velm {

namespace triggerprobe {

// Two ports. The name count of 134 below holds only for this port count.
constexpr std::int32_t portCount = 2;
// Passed to both name lists; process 2, as in the kit probe.
constexpr std::int32_t triggerProcess = 2;

// Holds only the kit's trigger cache. Layer and triggerLimitRules are built on it.
struct Cache : kit::TriggerCache {};
using Layer = kit::Layer<Cache>;
using F = kit::Family;
using kit::NameOrder;

// --- Names: the ports' switches and clears, then the trigger block ----------
// The link-aggregation family's rows, with the sequence and the queue in one
// group.

namespace names = linkaggregation::names;

// The sequence and queue rows are joined into one array, so a single portByPort block carries both
// instead of two separate blocks.
constexpr auto sequenceAndQueue = kit::joined(std::to_array(names::sequence), std::to_array(names::queue));
// Eight blocks alternating port-by-port and element-by-element order. Every row list comes from
// the link-aggregation family's names.
constexpr kit::NameBlock<F> designBlocks[] = {
    {.order = NameOrder::portByPort, .rows = names::portTriggerSwitches},
    {.order = NameOrder::elementByElement, .rows = names::triggerInputs},
    {.order = NameOrder::portByPort, .rows = names::generatorStatus},
    {.order = NameOrder::elementByElement, .rows = names::inputStatistics},
    {.order = NameOrder::portByPort, .rows = sequenceAndQueue},
    {.order = NameOrder::elementByElement, .rows = names::pulseForms},
    {.order = NameOrder::portByPort, .rows = names::triggerCamera},
    {.order = NameOrder::elementByElement, .rows = names::outputs},
};
// A compile-time count for two ports. A row added to or removed from any of these linkaggregation
// lists changes the count and stops the build.
static_assert(kit::nameCount<F>(designBlocks, portCount) == 134);

// Built on the first call and kept; the trigger process is passed with the port count.
const kit::HardwareNameList<F>& designNames() {
  static const kit::HardwareNameList<F> list(designBlocks, portCount, triggerProcess);
  return list;
}
// Empty, since the probe has no registers.
const kit::HardwareNameList<kit::RegisterFamily>& registerNames() {
  static const kit::HardwareNameList<kit::RegisterFamily> list({}, portCount, triggerProcess);
  return list;
}

// --- Enumerations --------------------------------------------------------------

// The generators are the link-aggregation family's.
constexpr kit::EnumTable pulseGenerators = linkaggregation::pulseGeneratorEntries;
// Four input sources with values 0 to 3, matching their symbol numbers. Both the input source row
// and the bypass source row use them.
constexpr EnumEntry triggerSources[] = {
    {.displayName = "Trigger Source 0", .value = 0, .symbolName = "TRGINSRC_0"},
    {.displayName = "Trigger Source 1", .value = 1, .symbolName = "TRGINSRC_1"},
    {.displayName = "Trigger Source 2", .value = 2, .symbolName = "TRGINSRC_2"},
    {.displayName = "Trigger Source 3", .value = 3, .symbolName = "TRGINSRC_3"},
};
// Low active is listed first but has value 1; high active is 0.
constexpr EnumEntry polarities[] = {{.displayName = "Low Active", .value = 1, .symbolName = "LOW_ACTIVE"},
                                    {.displayName = "High Active", .value = 0, .symbolName = "HIGH_ACTIVE"}};
// onOff feeds only the queue mode row. yesNo feeds the exceeded-period and missing-frame rows, and
// apply is the single value of every clear row.
constexpr EnumEntry onOff[] = {{.displayName = "On", .value = 1, .symbolName = "FG_ON"},
                               {.displayName = "Off", .value = 0, .symbolName = "FG_OFF"}};
constexpr EnumEntry yesNo[] = {{.displayName = "Yes", .value = 1, .symbolName = "FG_YES"},
                               {.displayName = "No", .value = 0, .symbolName = "FG_NO"}};
constexpr EnumEntry apply[] = {{.displayName = "Apply", .value = 1, .symbolName = "FG_APPLY"}};
// Used only by the software trigger busy row.
constexpr EnumEntry busy[] = {{.displayName = "Busy Flag is set", .value = 1, .symbolName = "IS_BUSY"},
                              {.displayName = "Busy Flag is not set", .value = 0, .symbolName = "IS_NOT_BUSY"}};
// Active 0, Async Stop 1, Sync Stop 2, for the trigger state row.
constexpr EnumEntry states[] = {{.displayName = "Active", .value = 0, .symbolName = "TS_ACTIVE"},
                                {.displayName = "Async Stop", .value = 1, .symbolName = "TS_ASYNC_STOP"},
                                {.displayName = "Sync Stop", .value = 2, .symbolName = "TS_SYNC_STOP"}};
// Synchronized must stay last. Its value is 3, but the order 1, 2, 4, 3 lets first(3) on the next
// line drop exactly that entry.
constexpr EnumEntry modes[] = {{.displayName = "Generator", .value = 1, .symbolName = "ATM_GENERATOR"},
                               {.displayName = "External", .value = 2, .symbolName = "ATM_EXTERNAL"},
                               {.displayName = "Software", .value = 4, .symbolName = "ATM_SOFTWARE"},
                               {.displayName = "Synchronized", .value = 3, .symbolName = "ATM_SYNCHRONIZED"}};
// The mode list without Synchronized. areaTriggerMode receives both lists along with the trigger
// system.
constexpr kit::EnumTable modesWithoutSynchronized = std::span(modes).first(3);

// --- The trigger system --------------------------------------------------------

// The link-aggregation family's, over the area-scan family's transitions.
constexpr kit::TriggerStateMachine stateMachine = linkaggregation::triggerStateMachine(areascan::trigger::transitions);
// The link-aggregation state machine built over the area-scan transition tables. The
// four-generator trigger system is built from it.
constexpr kit::TriggerSystem triggerSystem = linkaggregation::fourGeneratorTriggerSystem(stateMachine);
// An inconsistent trigger system stops the build here.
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
// The 4 matches the four pulse form generators of this trigger system.
constexpr auto limitRules = kit::triggerLimitRules<Cache, 4>();
// rows is written plus the limit rules. The registry, tree, config keys and defaults are all built
// from rows.
constexpr auto rows = kit::catalogued<Layer>(written, limitRules);
constexpr auto registry = kit::registryOf(rows);
// 54 rows come from the 42 row calls in written, so some calls give more than one row. Because the
// count is fixed, any change to written shows up here.
static_assert(std::size(rows) == 54);
static_assert(kit::isWellFormedRows<Layer>(rows));

// Values index categories: trigger 0, pulseFormGenerator3 1, digitalOutput 2. The two
// sub-categories name trigger as their parent through that index.
enum Category : std::int32_t { trigger, pulseFormGenerator3, digitalOutput };
constexpr kit::TreeCategoryRow categories[] = {{.name = "Trigger"},
                                               {.name = "Pulse Form Generator 3", .parent = trigger},
                                               {.name = "Digital Output", .parent = trigger}};
// Besides mode and state, only generator 3 and output 3 get nodes. They are the last generator and
// output, beyond what Ostrel's two generators reach.
constexpr kit::TreeNode nodes[] = {
    {.category = trigger,
     .displayName = "Area Trigger Mode",
     .name = "FG_AREATRIGGERMODE",
     .access = kit::access::readWriteSdk,
     .level = 1},
    {.category = trigger,
     .displayName = "Trigger State",
     .name = "FG_TRIGGERSTATE",
     .access = kit::access::readWriteSdk,
     .level = 1},
    {.category = pulseFormGenerator3,
     .displayName = "Downscale",
     .name = "FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE",
     .access = kit::access::readWriteSdk,
     .level = 2},
    {.category = pulseFormGenerator3,
     .displayName = "Downscale Phase",
     .name = "FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE",
     .access = kit::access::readWriteSdk,
     .level = 2},
    {.category = digitalOutput,
     .displayName = "Output 3",
     .name = "FG_TRIGGEROUT_SELECT3",
     .access = kit::access::readWriteSdk,
     .level = 1},
};
// Tree rows come from rows and nodes, then twoPortTree joins them with the categories.
constexpr auto treeRows = kit::treeRows(rows, nodes);
constexpr kit::AppletTreeDefinition tree = probe::twoPortTree(categories, treeRows);

// Mode and state are marked firstPass false. Frames per second and generator 3's width are marked
// savedThroughGetter true. The other keys keep ConfigKey's member defaults.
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
// A compile-time check of the bound keys against Layer.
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
// Generators 0 and 1 and outputs 0 and 1 are not named in the view, so they get no default row
// here.
constexpr auto defaults = kit::defaultRows(rows, defaultView);

// One event step with no aliases, as in the kit probe.
constexpr kit::EventStep eventSchedule[] = {{.aliases = {}}};

// Unlike the kit probe, .trigger points at the trigger system and no fill level source is given.
constexpr kit::AppletData data{
    .portCount = portCount,
    .hapFile = "TriggerProbe.hap",
    .designNames = designNames,
    .registerNames = registerNames,
    .trigger = &triggerSystem,
};

// Adds the kit's initTriggerOutputs hook, which the kit probe's description leaves out.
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

// An array with static storage, so its address can be a template argument.
constexpr char name[] = "TriggerProbe";

}  // namespace triggerprobe

// Instantiates twoPortDefinition with this probe's name, Layer and description.
const AppletDefinition& appletDefinition() {
  return probe::twoPortDefinition<triggerprobe::name, triggerprobe::Layer, triggerprobe::description>();
}

}  // namespace velm
