// What Quiran publishes, through its exports: the 82 parameters and their
// texts, the design-parameter and register lookups of the start-up, the
// event masks with their aliases, the tree of every port, and Info.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/quiran/QuiranSupport.h"
#include "tests/support/GoldenFiles.h"
#include "velm/ParameterNode.h"

namespace velm::test {
namespace {

// One expected row of the parameter table. The index test checks three things against it: the name
// at an index, the id returned both by index and by name, and the text the description query
// leaves in the buffer.
struct RegistryRow {
  const char* name;
  std::int32_t id;
  // An empty string stands for a parameter that publishes no text. EXPECT_STREQ then requires the
  // buffer to hold an empty string after the query.
  const char* description;
};

// The 82 parameters in index order with their texts, byte for byte.
const RegistryRow registry[] = {
    {"FG_TIMEOUT", 600, "Internal framegrabber image timeout. This is independend of the runtime timeout value."},
    {"FG_APPLET_VERSION", 24020, "Returns the applet version."},
    {"FG_APPLET_REVISION", 24030, "Returns the applet revision."},
    {"FG_APPLET_ID", 24010, "Returns the applet id."},
    {"FG_HAP_FILE", 24108, "The name of the Hardware-Applet (HAP) file on which this Ravenset is based."},
    {"FG_DMASTATUS", 24092, "Returns the status of the DMA transmission."},
    {"FG_CAMSTATUS", 2000,
     "Returns the status of a connected CameraLink camera. For CoaXPress this is not of interest."},
    {"FG_CAMSTATUS_EXTENDED", 2050,
     "Returns the extended status of the camera. Bit = meaning: 0 = CameraPixelClk, 1 = CameraLval, 2 = CameraFval, 3 "
     "= Camera CC1 Signal, 4 = ExTrg / external trigger, 5 = BufferOverflow, 6 = BufferStatus-LSB, 7 = "
     "BufferStatus-MSB"},
    {"FG_TRANSFER_LEN", 5210, ""},
    {"FG_NR_OF_PROCESSES", 3070, ""},
    {"FG_NR_OF_DMAS", 3050, ""},
    {"FG_NR_OF_CAMS", 3060, ""},
    {"FG_DMA_PORT", 3080, ""},
    {"FG_CAM_PORT", 3090, ""},
    {"FG_APC_STOP_TIMEOUT", 601, ""},
    {"FG_GBE_CAMTYPE", 11011, "Select the Camera's Pixel Format."},
    {"FG_WIDTH", 100, "Image width of the acquisition ROI."},
    {"FG_HEIGHT", 200, "Image height of the acquisition ROI."},
    {"FG_XOFFSET", 300, "X-offset of the acquisition ROI."},
    {"FG_YOFFSET", 400, "Y-offset of the acquisition ROI."},
    {"FG_FILLLEVEL", 110086, "Fill level of the buffers."},
    {"FG_OVERFLOW", 110087, "Fill level of the buffers."},
    {"FG_FORMAT", 700, "Pixel format of the output image."},
    {"FG_BITALIGNMENT", 4010, "Defines if the output data are right aligned or left aligned."},
    {"FG_PIXELDEPTH", 4000, "Internal processing bit depth of the applet."},
    {"FG_GEN_ENABLE", 30099, "Use internal frame generator or CameraLink input."},
    {"FG_GEN_START", 30113, ""},
    {"FG_GEN_WIDTH", 30102, ""},
    {"FG_GEN_HEIGHT", 30104, ""},
    {"FG_GEN_LINE_GAP", 30105, ""},
    {"FG_GEN_FREQ", 30106, ""},
    {"FG_GEN_ACCURACY", 30107, ""},
    {"FG_GEN_ROLL", 30112, ""},
    {"FG_GEN_ACTIVE", 30101, ""},
    {"FG_GEN_PASSIVE", 30100, ""},
    {"FG_GEN_LINE_WIDTH", 30103, ""},
    {"FG_MEDIAN", 12200, "Enable or disable the median filter."},
    {"FG_AREATRIGGERMODE", 300200, "Trigger mode for the area trigger signal generation."},
    {"FG_TRIGGERSTATE", 300201, "State of the trigger system."},
    {"FG_TRIGGER_FRAMESPERSECOND", 90, "Base frequency (=frame rate) of the trigger output."},
    {"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS", 300202,
     "The trigger input signal frequency exceeds the allowed output frequency."},
    {"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR", 300203, "Clear the exceeded period limits register."},
    {"FG_TRIGGERIN_DEBOUNCE", 300204, "Set the debounce time for trigger input signals."},
    {"FG_DIGIO_INPUT", 14010, "Current input signal levels of all inputs (Bitmask)."},
    {"FG_TRIGGERIN_SRC", 8110, "Select the trigger input source for external trigger mode."},
    {"FG_TRIGGERIN_POLARITY", 8116, "Polarity of the trigger input signal."},
    {"FG_TRIGGERIN_DOWNSCALE", 300205, "Downscale of the trigger input signals."},
    {"FG_TRIGGERIN_DOWNSCALE_PHASE", 300206, "Select the pulse index for each downscale series."},
    {"FG_TRIGGERIN_BYPASS_SRC", 300243, "Select the trigger input source for external trigger mode."},
    {"FG_SENDSOFTWARETRIGGER", 8800, "Add pulses to trigger queue."},
    {"FG_SOFTWARETRIGGER_IS_BUSY", 110075, "Check if the trigger system is still processing software trigger pulses."},
    {"FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL", 8802, "Number of pulses in queue which have to be processed."},
    {"FG_TRIGGERIN_STATS_PULSECOUNT", 300207, "Pulse count of input."},
    {"FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR", 300208, "Clear the input signal pulse counter."},
    {"FG_TRIGGERIN_STATS_FREQUENCY", 300209, "Current Frequency of the input pulses."},
    {"FG_TRIGGERIN_STATS_MINFREQUENCY", 300210, "The detected minimum input frequency."},
    {"FG_TRIGGERIN_STATS_MAXFREQUENCY", 300211, "The detected maximum input frequency."},
    {"FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR", 300212, "Clear minimum and maximum frequency measurement."},
    {"FG_TRIGGER_MULTIPLY_PULSES", 300213,
     "Upscale i.e. duplicate each external or software generated trigger pulse with a period specified by "
     "FG_TRIGGER_FRAMESPERSEC."},
    {"FG_TRIGGERQUEUE_MODE", 300214,
     "Enable or disable the trigger queue and output frequency limitation specified by FG_TRIGGER_FRAMESPERSEC."},
    {"FG_TRIGGERQUEUE_FILLLEVEL", 300215, "Filllevel of trigger queue."},
    {"FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD", 300240,
     "Set the threshold for generating a queue fill level ON event."},
    {"FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD", 300241,
     "Set the threshold for generating a queue fill level OFF event."},
    {"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE", 300216, "Downscale factor of the pulse form generator input."},
    {"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE", 300217, "Select the pulse index for each downscale series."},
    {"FG_TRIGGER_PULSEFORMGEN0_DELAY", 300218, "Delay between the input and the output."},
    {"FG_TRIGGER_PULSEFORMGEN0_WIDTH", 300219, "Signal Output Width."},
    {"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE", 300220, "Downscale factor of the pulse form generator input."},
    {"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE", 300221, "Select the pulse index for each downscale series."},
    {"FG_TRIGGER_PULSEFORMGEN1_DELAY", 300222, "Delay between the input and the output."},
    {"FG_TRIGGER_PULSEFORMGEN1_WIDTH", 300223, "Signal Output Width."},
    {"FG_CAMERA_ACTION_COMMAND_SOURCE", 200394,
     "Select the source of the signal send to the camera using the action commands."},
    {"FG_CAMERA_ACTION_COMMAND_PENDING_COUNT", 200395, "Number of pending camera action commands."},
    {"FG_TRIGGEROUT_SELECT0", 300232, "Select the output source. Note the differing pin allocation for each camera."},
    {"FG_TRIGGEROUT_SELECT1", 300233, "Select the output source. Note the differing pin allocation for each camera."},
    {"FG_TRIGGEROUT_STATS_SOURCE", 300236, "Select the pulse form generator which has to be analyzed."},
    {"FG_TRIGGEROUT_STATS_PULSECOUNT", 300237, "Pulse count."},
    {"FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR", 300238, "Clear pulse counter."},
    {"FG_MISSING_CAMERA_FRAME_RESPONSE", 300248, "Frame grabber received no frame for trigger pulse."},
    {"FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR", 300249, "Clear Missing Camera Frame Response Register."},
    {"FG_TRIGGER_OUTPUT_EVENT_SELECT", 300242, "Select the pulse form generator for event monitoring."},
    {"FG_DIGIO_OUTPUT", 14020,
     "Warning Legacy Parameter! Set outputs 3 and 7. Can be overwritten by other processes and output parameters."},
};

using QuiranTables = QuiranTest;

// Walks all 82 indexes and checks name, id, the name-to-id round trip and the description of each.
// It then probes one index past the end and several names that must not resolve.
TEST_F(QuiranTables, PublishesEightyTwoParametersInIndexOrderWithTheirTexts) {
  // Both variables are given std::nullopt, and the count is expected to stay at 82. With
  // VELM_ENABLE_DRA set to yes, the registers and design parameters test below sees 89.
  ScopedEnvironment dra("VELM_ENABLE_DRA", std::nullopt);
  ScopedEnvironment dkela("VELM_ENABLE_DKELA", std::nullopt);
  AppletSession& session = start().started();
  const AppletExports& call = session.exports();
  VelmAppletObject** handle = session.handle();
  // ASSERT, not EXPECT, so a wrong count stops the test before the loop reads indexes the applet
  // does not have.
  ASSERT_EQ(call.getNrOfParameter(handle), 82);
  // Guards the table itself, so registry[index] in the loop below stays inside the array for every
  // index up to 81.
  ASSERT_EQ(std::size(registry), 82u);
  for (std::int32_t index = 0; index < 82; ++index) {
    const RegistryRow& row = registry[index];
    EXPECT_STREQ(call.getParameterName(handle, index), row.name) << index;
    EXPECT_EQ(call.getParameterId(handle, index), row.id) << row.name;
    // The by-name lookup must give the same id as the by-index lookup, so every row checks both
    // directions of the mapping.
    EXPECT_EQ(call.getParameterIdByName(handle, row.name), row.id) << row.name;
    // The description query writes the text over the name the buffer holds.
    char buffer[PARAM_DESCRIPTION_BUFFER_SIZE] = {};
    // strcpy needs each name plus its terminator to fit in PARAM_DESCRIPTION_BUFFER_SIZE. The zero
    // initialisation above guarantees the copied name is terminated.
    std::strcpy(buffer, row.name);
    EXPECT_EQ(call.getParameterWithType(handle, PARAM_ID_DESCRIPTION, buffer, 3, PARAM_TYPE_UINT32), FGE_OK);
    // The whole buffer must equal the expected text. For the rows with an empty description, the
    // first byte must therefore have been overwritten with a terminator.
    EXPECT_STREQ(buffer, row.description) << row.name;
  }
  // Index 82 is one past the last row. The export answers nullptr and records FGE_BAD_ARGUMENT,
  // which lastError reads back.
  EXPECT_EQ(call.getParameterName(handle, 82), nullptr);
  EXPECT_EQ(session.lastError(), FGE_BAD_ARGUMENT);
  // Three names absent from the table, then a lowercase and a trailing-space variant of FG_WIDTH.
  // All five fail, so matching is exact in case and whitespace. The lookup returns the error code
  // itself in place of an id.
  for (const char* absent : {"FG_LUT_TYPE", "FG_LUT_VALUE", "FG_PROCESSING_GAIN", "fg_width", "FG_WIDTH "}) {
    EXPECT_EQ(call.getParameterIdByName(handle, absent), FGE_BAD_ARGUMENT) << absent;
  }
}

// Reads the golden list of 282 names, one per line. EXPECT, not ASSERT, keeps a short or long file
// from aborting here, so the full comparison in the caller still runs and reports the difference.
std::vector<std::string> expectedLookups() {
  std::vector<std::string> names = linesOf(readWholeFile(goldenFile("quiran/lookups.txt")));
  // 282 is the 250 design-parameter lookups plus the 32 register clears that the lookups test
  // collects.
  EXPECT_EQ(names.size(), 282u);
  return names;
}

// The 250 design parameters, then the 32 registers (cleared in their lookup
// order by the start-up defaults).
TEST_F(QuiranTables, LooksUpTheTwoHundredEightyTwoNamesInOrder) {
  // applet.reset() destroys the first applet before the replacement is built. The old and new
  // applet objects therefore never exist at the same time.
  start(0);
  velmsim_reset();
  applet.reset();
  applet = std::make_unique<StartedApplet>(quiranPath, 0);
  std::vector<std::string> names;
  // Each recorded by-name lookup contributes its name in call order. A zero id means the image did
  // not know the name, so every one of the 250 must resolve.
  for (const VelmsimCall& lookup : callsOf(VELMSIM_FN_GET_PARAMETER_ID_BY_NAME)) {
    names.push_back(lookup.name);
    EXPECT_NE(lookup.id, 0) << lookup.name << " is unknown to the image";
  }
  // ASSERT on exactly 250, so the 32 register names appended next start at index 250 as the golden
  // file expects.
  ASSERT_EQ(names.size(), 250u);
  const std::vector<VelmsimCall> clears = callsOf(VELMSIM_FN_WRITE_BOARD_REGISTER);
  // At least 32 register writes are required, but only the first 32 are taken. Later writes, if
  // any, do not enter the comparison, and each taken write must store 0.
  ASSERT_GE(clears.size(), 32u);
  for (std::size_t i = 0; i < 32; ++i) {
    names.push_back(clears[i].name);
    EXPECT_EQ(clears[i].value, 0u) << clears[i].name;
  }
  // The full sequence must match the golden file line for line. The spot checks after it pin a few
  // positions, such as the red, green and blue median boxes of port 0 at 75, 76 and 77.
  EXPECT_EQ(names, expectedLookups());
  EXPECT_EQ(names[13], "Device1_Process4_Trigger_TriggerCam1_Synchronize_SlaveMode_Select");
  EXPECT_EQ(names[75], "Device1_Process0_MedianBoxR_MedianOff_Value");
  EXPECT_EQ(names[76], "Device1_Process0_MedianBoxG_MedianOff_Value");
  EXPECT_EQ(names[77], "Device1_Process0_MedianBoxB_MedianOff_Value");
  EXPECT_EQ(names[87], "Device1_Process4_Trigger_TriggerCam0_Generators_Generator_MinimumPeriod_Number");
  EXPECT_EQ(names[91], "Device1_Process4_Trigger_Monitoring_ReadQueueStatus_Status");
  EXPECT_EQ(names[96], "Device1_Process4_Trigger_TriggerInput_Debounce8_Prescale_Period");
  EXPECT_EQ(names[97], "Device1_Process4_Trigger_TriggerInput_InputStatus_Status");
  EXPECT_EQ(names[249], "Device1_Process4_Trigger_TriggerCam3_OutputEvent_Select_Select");
}

// Quiran started from `image` (as Quiran.hap) in a directory of its own, from
// a copy of its library, with `inspect` as its inspect.conf when given.
std::unique_ptr<AppletSession> startWithImage(const std::string& image, const TemporaryDirectory& directory,
                                              std::uint32_t flags, const std::string& inspect = {}) {
  // The edited image is written under the name Quiran.hap in the directory that will become the
  // working directory.
  writeWholeFile(directory.path() + "/Quiran.hap", image);
  // An empty inspect string writes no inspect.conf at all. Only callers that pass text get one.
  if (!inspect.empty()) {
    writeWholeFile(directory.path() + "/inspect.conf", inspect);
  }
  // Keeps only the file name of quiranPath. For example, a library at a/b/name.so is copied to
  // <directory>/name.so.
  const std::string library = directory.path() + "/" + std::filesystem::path(quiranPath).filename().string();
  // copy_file with default options throws if the target already exists. Each TemporaryDirectory
  // can therefore take only one copy, and every caller makes a fresh one.
  std::filesystem::copy_file(quiranPath, library);
  // Both guards live only until the return. The environment variable and the working directory
  // apply while the AppletSession is being constructed, and are undone in reverse order of
  // declaration afterwards.
  ScopedEnvironment force("__VELM_FORCE_EXTERNAL_HAP", "");
  ScopedWorkingDirectory here(directory.path());
  return std::make_unique<AppletSession>(library, flags);
}

// The Quiran.hap beside the library. It serves as the text that is edited in the missing-name test
// and as the expected bytes of the image answer in the Info tests.
std::string quiranImage() {
  return readWholeFile((std::filesystem::path(quiranPath).parent_path() / "Quiran.hap").string());
}

// The image without the green box of port 0: its lookup fails, the start-up
// completes, and only the median of port 0 meets velmsdk5's refusal.
TEST_F(QuiranTables, ADesignNameTheImageLacksFailsAtItsFirstUseOnly) {
  // Rebuilds the image line by line. Every line naming port 0's green median box is dropped, and
  // the line starting with "end " is replaced.
  std::string image;
  for (const std::string& line : linesOf(quiranImage())) {
    if (line.find("Device1_Process0_MedianBoxG_MedianOff_Value") != std::string::npos) {
      continue;
    }
    // rfind with position 0 tests for a prefix. The three counts on the end line match the
    // sections of each image shown here: blocksImage has 5 registers, 1 event and 3 params and
    // ends "end 5 1 3". In this image the third count drops from 250 to 249 for the removed name.
    image += (line.rfind("end ", 0) == 0 ? std::string("end 32 52 249") : line) + "\n";
  }
  TemporaryDirectory directory;
  const std::unique_ptr<AppletSession> session = startWithImage(image, directory, 0);
  // The start-up must still succeed although one design name no longer resolves. On failure,
  // startError supplies the message.
  ASSERT_NE(session->object(), nullptr) << session->startError();
  // 1 is the value of the "On 1 FG_ON" entry checked in the entries test.
  std::uint32_t on = 1;
  // Only the call with 0 as the fourth argument fails. The identical call with 1 succeeds, so the
  // missing name affects that one set only.
  EXPECT_NE(session->exports().setParameterWithType(session->handle(), id::FG_MEDIAN, &on, 0, PARAM_TYPE_UINT32),
            FGE_OK);
  EXPECT_EQ(session->exports().setParameterWithType(session->handle(), id::FG_MEDIAN, &on, 1, PARAM_TYPE_UINT32),
            FGE_OK);
}

// Quiran's image: the 28 frame and monitoring events of kind 1 at 0..27
// (frame start and end of each port, then each port's five monitoring
// events), the 8 transfer events and 16 trigger input edges of kind 2 at
// 28..51.
TEST_F(QuiranTables, EventNamesFollowThePortByPortRegistration) {
  // Checks name-to-mask lookups for own names and aliases, then mask-to-name lookups, then masks
  // that name no single event.
  AppletSession& session = start().started();
  const AppletExports& call = session.exports();
  VelmAppletObject** handle = session.handle();
  struct Case {
    const char* name;
    std::uint64_t mask;
  };
  // Worked positions: frame start and end alternate per port, so port 2's end is 2*2+1 = 5 and
  // port 3's start is 6. Monitoring starts at 8 with five per port, so CAM2 exceeded is 8+5*2 = 18
  // and CAM3 trigger output is 8+15+4 = 27. Kind 2 runs from 28: port D's end is 28+2*3+1 = 35,
  // and input 7 falling is 36+2*7+1 = 51.
  const Case masks[] = {
      {"Device1_Process4_Trigger_Monitoring_FVALEvents_Cam0_FrameStart", 1ull << 0},
      {"FG_START_OF_FRAME_CAM_PORT_0", 1ull << 0},
      {"FG_END_OF_FRAME_CAM_PORT_2", 1ull << 5},
      {"FG_START_OF_FRAME_CAM_PORT_3", 1ull << 6},
      {"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CAM2", 1ull << 18},
      {"FG_TRIGGER_OUTPUT_CAM3", 1ull << 27},
      {"FG_START_OF_FRAME_CAM_PORT_A", 1ull << 28},
      {"FG_END_OF_FRAME_CAM_PORT_D", 1ull << 35},
      {"FG_TRIGGER_INPUT0_RISING", 1ull << 36},
      {"FG_TRIGGER_INPUT7_FALLING", 1ull << 51},
      // Kind 2: only through the alias.
      {"Device1_Process4_Trigger_TriggerInput_InputEvents_InputEvents_Pin0", 0},
      {"Device1_Process4_Trigger_Monitoring_FVAL_CamPort0TransferStart", 0},
      {"fg_start_of_frame_cam_port_0", 0},
  };
  // A mask of 0 marks a name expected to fail, and each such failure must also set
  // FGE_BAD_ARGUMENT. A nonzero expected mask is checked for the exact bit only.
  for (const Case& c : masks) {
    EXPECT_EQ(call.getEventMask(handle, c.name), c.mask) << c.name;
    if (c.mask == 0) {
      EXPECT_EQ(session.lastError(), FGE_BAD_ARGUMENT) << c.name;
    }
  }
  // A later port's pass gives ports 0 to 2 their kind-1 events' own names
  // back; port 3's aliases and every alias of a kind-2 event stay.
  struct Name {
    std::uint64_t mask;
    const char* name;
  };
  // Worked position: bit 23 is 8+5*3+0, port 3's first monitoring event, and it still answers with
  // its alias. Bit 18, the same event on port 2, answers with its own name.
  const Name names[] = {
      {1ull << 0, "Device1_Process4_Trigger_Monitoring_FVALEvents_Cam0_FrameStart"},
      {1ull << 5, "Device1_Process4_Trigger_Monitoring_FVALEvents_Cam2_FrameEnd"},
      {1ull << 6, "FG_START_OF_FRAME_CAM_PORT_3"},
      {1ull << 7, "FG_END_OF_FRAME_CAM_PORT_3"},
      {1ull << 18, "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam2Override"},
      {1ull << 23, "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CAM3"},
      {1ull << 28, "FG_START_OF_FRAME_CAM_PORT_A"},
      {1ull << 36, "FG_TRIGGER_INPUT0_RISING"},
  };
  // getEventName returns a C string, so STREQ compares contents, and the mask is streamed on
  // failure to identify the row.
  for (const Name& n : names) {
    EXPECT_STREQ(call.getEventName(handle, n.mask), n.name) << n.mask;
  }
  // 0 names no event, 3 sets two bits, and 1<<52 lies past the last event at bit 51. Each answers
  // nullptr with FGE_BAD_ARGUMENT.
  for (const std::uint64_t none : {std::uint64_t{0}, std::uint64_t{3}, std::uint64_t{1} << 52}) {
    EXPECT_EQ(call.getEventName(handle, none), nullptr) << none;
    EXPECT_EQ(session.lastError(), FGE_BAD_ARGUMENT);
  }
}

// An image whose events the aliases do not name publishes its kind-1 events
// by their own names and none of the aliases.
TEST_F(QuiranTables, AnImageWithoutTheAliasedEventsHasNoAliases) {
  // Two kind-1 events. The second name is the port-0 frame-start name with an X appended, so it
  // does not match the name that alias would replace.
  const std::string image =
      "VELMHAP 1\n"
      "event 0 Device1_Process0_Frame 1\n"
      "event 1 Device1_Process4_Trigger_Monitoring_FVALEvents_Cam0_FrameStartX 1\n"
      "end 0 2 0\n";
  TemporaryDirectory directory;
  const std::unique_ptr<AppletSession> session = startWithImage(image, directory, 1);
  ASSERT_NE(session->object(), nullptr) << session->startError();
  const AppletExports& call = session->exports();
  // Event 0 answers with bit 0 by its own name.
  EXPECT_EQ(call.getEventMask(session->handle(), "Device1_Process0_Frame"), 1u);
  // Mask 2 is bit 1, the second event, which keeps its full own name.
  EXPECT_STREQ(call.getEventName(session->handle(), 2),
               "Device1_Process4_Trigger_Monitoring_FVALEvents_Cam0_FrameStartX");
  // One alias from each group (port 0 start, trigger input 0 rising, port D end) is checked. All
  // give mask 0 in this image.
  for (const char* alias : {"FG_START_OF_FRAME_CAM_PORT_0", "FG_TRIGGER_INPUT0_RISING", "FG_END_OF_FRAME_CAM_PORT_D"}) {
    EXPECT_EQ(call.getEventMask(session->handle(), alias), 0u) << alias;
  }
}

// --- Tree -----------------------------------------------------------------------

constexpr const char* mu =
    "\xB5"
    "s";

// Expected range of a numeric node, held as doubles for both kinds. The unsigned and double ranges
// are each compared against it, and it is left as {} for enum and string rows, where it is not
// read.
struct Limits {
  double min;
  double max;
  double inc;
};

// One expected node. path is the " / "-joined category chain that collect builds. type selects
// which of limits and entries is checked: entries only for enums, limits only for unsigned and
// double nodes.
struct NodeRow {
  const char* path;
  std::int32_t id;
  const char* displayName;
  std::int32_t type;
  std::int32_t access;
  std::int32_t level;
  Limits limits;
  const char* unit;
  std::int32_t entries;
};

// The 75 nodes of a port in creation order: the categories from the root
// level down, id, display name, kind, access, level, limits, unit and the
// number of entries (the area trigger mode has 3 on port 0, 4 on the others).
const NodeRow nodeRows[] = {
    {"Camera", 11011, "Input Format", PARAM_NODE_ENUM, 7, 1, {}, "", 4},
    {"ROI", 100, "Width", PARAM_NODE_UINT, 3, 2, {8, 4096, 4}, "pixel", 0},
    {"ROI", 200, "Height", PARAM_NODE_UINT, 3, 2, {2, 65535, 1}, "pixel", 0},
    {"ROI", 300, "XOffset", PARAM_NODE_UINT, 3, 2, {0, 4088, 4}, "pixel", 0},
    {"ROI", 400, "YOffset", PARAM_NODE_UINT, 3, 2, {0, 65534, 1}, "pixel", 0},
    {"Trigger / Trigger Input / External",
     300204,
     "Input Debounce",
     PARAM_NODE_DOUBLE,
     7,
     1,
     {0.096, 3.024, 0.048},
     mu,
     0},
    {"Trigger / Trigger Input / External", 14010, "Digital Input", PARAM_NODE_UINT, 1, 1, {0, 255, 1}, "", 0},
    {"Trigger / Trigger Input / External", 8110, "Source", PARAM_NODE_ENUM, 7, 1, {}, "", 8},
    {"Trigger / Trigger Input / External", 8116, "Polarity", PARAM_NODE_ENUM, 7, 1, {}, "", 2},
    {"Trigger / Trigger Input / External", 300205, "Input Downscale", PARAM_NODE_UINT, 7, 2, {1, 2147483647, 1}, "", 0},
    {"Trigger / Trigger Input / External", 300206, "Downscale Phase", PARAM_NODE_UINT, 7, 2, {0, 4294967294, 1}, "", 0},
    {"Trigger / Trigger Input / External", 300243, "Bypass Source", PARAM_NODE_ENUM, 7, 1, {}, "", 8},
    {"Trigger / Trigger Input / Software Trigger", 8800, "Send Pulses", PARAM_NODE_UINT, 7, 2, {1, 1, 1}, "pulses", 0},
    {"Trigger / Trigger Input / Software Trigger", 110075, "Software Trigger Busy", PARAM_NODE_ENUM, 1, 1, {}, "", 2},
    {"Trigger / Trigger Input / Software Trigger",
     8802,
     "Software Trigger Queue Filllevel",
     PARAM_NODE_UINT,
     1,
     2,
     {0, 2040, 1},
     "pulses",
     0},
    {"Trigger / Trigger Input / Statistics", 300207, "Input Pulses", PARAM_NODE_UINT, 1, 1, {0, 65535, 1}, "pulses", 0},
    {"Trigger / Trigger Input / Statistics", 300208, "Clear Pulse Count", PARAM_NODE_ENUM, 7, 1, {}, "", 1},
    {"Trigger / Trigger Input / Statistics",
     300209,
     "Current Frequency",
     PARAM_NODE_DOUBLE,
     1,
     1,
     {0, 62500000, 0x1p-52},
     "Hz",
     0},
    {"Trigger / Trigger Input / Statistics",
     300210,
     "Minimum Frequency",
     PARAM_NODE_DOUBLE,
     1,
     1,
     {0, 62500000, 0x1p-52},
     "Hz",
     0},
    {"Trigger / Trigger Input / Statistics",
     300211,
     "Maximum Frequency",
     PARAM_NODE_DOUBLE,
     1,
     1,
     {0, 62500000, 0x1p-52},
     "Hz",
     0},
    {"Trigger / Trigger Input / Statistics", 300212, "Clear MinMax Frequency", PARAM_NODE_ENUM, 7, 1, {}, "", 1},
    {"Trigger / Sequencer", 300213, "Upscale Trigger Pulses", PARAM_NODE_UINT, 7, 1, {1, 65535, 1}, "", 0},
    {"Trigger / Queue", 300214, "Queue Mode", PARAM_NODE_ENUM, 7, 1, {}, "", 2},
    {"Trigger / Queue", 300215, "Filllevel", PARAM_NODE_UINT, 1, 1, {0, 2040, 1}, "pulses", 0},
    {"Trigger / Queue",
     300240,
     "Queue Fill Level Event On Threshold",
     PARAM_NODE_UINT,
     7,
     1,
     {2, 2047, 1},
     "pulses",
     0},
    {"Trigger / Queue",
     300241,
     "Queue Fill Level Event Off Threshold",
     PARAM_NODE_UINT,
     7,
     1,
     {2, 2047, 1},
     "pulses",
     0},
    {"Trigger / Pulse Form Generator 0", 300216, "Downscale", PARAM_NODE_UINT, 7, 2, {1, 7, 1}, "", 0},
    {"Trigger / Pulse Form Generator 0", 300217, "Phase", PARAM_NODE_UINT, 7, 2, {0, 6, 1}, "", 0},
    {"Trigger / Pulse Form Generator 0", 300218, "Delay", PARAM_NODE_DOUBLE, 7, 1, {0, 34000000, 0.016}, mu, 0},
    {"Trigger / Pulse Form Generator 0", 300219, "Signal Width", PARAM_NODE_DOUBLE, 7, 1, {1, 68000000, 0.016}, mu, 0},
    {"Trigger / Pulse Form Generator 1", 300220, "Downscale", PARAM_NODE_UINT, 7, 2, {1, 7, 1}, "", 0},
    {"Trigger / Pulse Form Generator 1", 300221, "Phase", PARAM_NODE_UINT, 7, 2, {0, 6, 1}, "", 0},
    {"Trigger / Pulse Form Generator 1", 300222, "Delay", PARAM_NODE_DOUBLE, 7, 1, {0, 34000000, 0.016}, mu, 0},
    {"Trigger / Pulse Form Generator 1", 300223, "Signal Width", PARAM_NODE_DOUBLE, 7, 1, {1, 68000000, 0.016}, mu, 0},
    {"Trigger / Camera Action Command", 200394, "Camera Action Command Source", PARAM_NODE_ENUM, 7, 1, {}, "", 8},
    {"Trigger / Camera Action Command",
     200395,
     "Pending Camera Action Command",
     PARAM_NODE_UINT,
     1,
     1,
     {0, 65535, 1},
     "pulses",
     0},
    {"Trigger / Digital Output / Statistics",
     300202,
     "Trigger Exceeded Period Limits",
     PARAM_NODE_ENUM,
     1,
     1,
     {},
     "",
     2},
    {"Trigger / Digital Output / Statistics",
     300203,
     "Clear Exceeded Period Limits Register",
     PARAM_NODE_ENUM,
     7,
     1,
     {},
     "",
     1},
    {"Trigger / Digital Output / Statistics", 300236, "Source", PARAM_NODE_ENUM, 7, 1, {}, "", 2},
    {"Trigger / Digital Output / Statistics", 300237, "Pulse Count", PARAM_NODE_UINT, 1, 1, {0, 65535, 1}, "pulses", 0},
    {"Trigger / Digital Output / Statistics", 300238, "Clear pulse counter", PARAM_NODE_ENUM, 7, 1, {}, "", 1},
    {"Trigger / Digital Output / Statistics",
     300248,
     "Missing Camera Frame Response",
     PARAM_NODE_ENUM,
     1,
     1,
     {},
     "",
     2},
    {"Trigger / Digital Output / Statistics",
     300249,
     "Clear Frame Response Register",
     PARAM_NODE_ENUM,
     7,
     1,
     {},
     "",
     1},
    {"Trigger / Digital Output", 300232, "Output 0", PARAM_NODE_ENUM, 7, 1, {}, "", 8},
    {"Trigger / Digital Output", 300233, "Output 1", PARAM_NODE_ENUM, 7, 1, {}, "", 8},
    {"Trigger / Digital Output", 14020, "FG_DIGIO_OUTPUT", PARAM_NODE_UINT, 7, 1, {0, 3, 1}, "", 0},
    {"Trigger / Output Event", 300242, "Output Event Select", PARAM_NODE_ENUM, 7, 1, {}, "", 2},
    {"Trigger", 300200, "Area Trigger Mode", PARAM_NODE_ENUM, 7, 1, {}, "", 3},
    {"Trigger", 300201, "Trigger State", PARAM_NODE_ENUM, 7, 1, {}, "", 3},
    {"Trigger", 90, "Frames/Sec", PARAM_NODE_DOUBLE, 7, 2, {0.01455191522836685, 6250000, 0x1p-52}, "Hz", 0},
    {"Noise Filter", 12200, "Median", PARAM_NODE_ENUM, 7, 1, {}, "", 2},
    {"Output Format", 700, "Output Format", PARAM_NODE_ENUM, 3, 1, {}, "", 1},
    {"Output Format", 4010, "Alignment", PARAM_NODE_ENUM, 7, 1, {}, "", 2},
    {"Output Format", 4000, "Pixel Depth", PARAM_NODE_UINT, 1, 1, {0, 128, 1}, "bit", 0},
    {"Camera Simulator", 30099, "Image Source", PARAM_NODE_ENUM, 7, 1, {}, "", 2},
    {"Camera Simulator", 30113, "Image Start", PARAM_NODE_ENUM, 7, 1, {}, "", 2},
    {"Camera Simulator", 30102, "Width", PARAM_NODE_UINT, 7, 1, {0, 65535, 1}, "pixel", 0},
    {"Camera Simulator", 30104, "Height", PARAM_NODE_UINT, 7, 1, {0, 65535, 1}, "pixel", 0},
    {"Camera Simulator", 30105, "Line Gap", PARAM_NODE_UINT, 7, 1, {0, 65535, 1}, "pixel", 0},
    {"Camera Simulator", 30106, "Frequency", PARAM_NODE_DOUBLE, 7, 2, {3, 125, 1}, "MHz", 0},
    {"Camera Simulator", 30107, "Accuracy", PARAM_NODE_UINT, 7, 2, {1, 65535, 1}, "", 0},
    {"Camera Simulator", 30112, "Roll", PARAM_NODE_UINT, 7, 1, {0, 255, 1}, "", 0},
    {"Camera Simulator", 30101, "Active", PARAM_NODE_UINT, 1, 1, {0, 65535, 1}, "", 0},
    {"Camera Simulator", 30100, "Passive", PARAM_NODE_UINT, 1, 1, {0, 65535, 1}, "", 0},
    {"Camera Simulator", 30103, "Line Width", PARAM_NODE_UINT, 1, 1, {0, 65535, 1}, "pixel", 0},
    {"Miscellaneous", 600, "Timeout", PARAM_NODE_UINT, 7, 1, {2, 2147483646, 1}, "seconds", 0},
    {"Miscellaneous", 24020, "Applet version", PARAM_NODE_UINT, 1, 1, {0, 0, 0}, "", 0},
    {"Miscellaneous", 24030, "Applet revision", PARAM_NODE_UINT, 1, 1, {0, 0, 0}, "", 0},
    {"Miscellaneous", 24010, "Applet Id", PARAM_NODE_UINT, 1, 1, {0, 0, 0}, "", 0},
    {"Miscellaneous", 24108, "HAP file", PARAM_NODE_STRING, 1, 1, {}, "", 0},
    {"Miscellaneous", 24092, "DMA Status", PARAM_NODE_UINT, 1, 1, {0, 0, 0}, "", 0},
    {"Miscellaneous", 2000, "Camera Status", PARAM_NODE_UINT, 1, 1, {0, 1, 1}, "", 0},
    {"Miscellaneous", 2050, "Camera Status Extended", PARAM_NODE_UINT, 1, 1, {0, 255, 1}, "", 0},
    {"Miscellaneous", 110086, "Buffer fill level", PARAM_NODE_UINT, 1, 1, {0, 0, 0}, "", 0},
    {"Miscellaneous", 110087, "Buffer overflow", PARAM_NODE_UINT, 1, 1, {0, 0, 0}, "", 0},
};

// Every parameter node below a category, in creation order, with the path of
// categories above it.
void collect(const ParameterNode* category, const std::string& path,
             std::vector<std::pair<std::string, const ParameterNode*>>& nodes, int& categories) {
  // Counts every category visited, nested ones included. This total is what the node-table test
  // compares with 19.
  ++categories;
  // Extends the path with this category's name. For example, Trigger, then Trigger Input, then
  // External gives "Trigger / Trigger Input / External".
  const std::string here = path.empty() ? category->displayName : path + " / " + category->displayName;
  // Children are visited in array order, recursing into a subcategory at its position. A
  // category's nodes and its subcategories' nodes therefore stay interleaved as created.
  for (std::int32_t i = 0; i < category->category.childCount; ++i) {
    const ParameterNode* child = category->category.children[i];
    if (child->type == PARAM_NODE_CATEGORY) {
      collect(child, here, nodes, categories);
    } else {
      nodes.emplace_back(here, child);
    }
  }
}

// For each of the 4 ports, walks the whole tree and compares it node by node with nodeRows. It
// then checks the exact bits of the frame-rate minimum and the unit bytes of the debounce node.
TEST_F(QuiranTables, EveryPortHasNineteenCategoriesAndSeventyFiveNodesAsTabled) {
  ScopedEnvironment dra("VELM_ENABLE_DRA", std::nullopt);
  ScopedEnvironment dkela("VELM_ENABLE_DKELA", std::nullopt);
  AppletSession& session = start().started();
  // Guards the table, so nodeRows[i] below stays in bounds once 75 nodes are found.
  ASSERT_EQ(std::size(nodeRows), 75u);
  for (std::int32_t port = 0; port < 4; ++port) {
    SCOPED_TRACE(port);
    const ParameterNode* root = session.exports().getParameterInfo(session.handle(), port);
    ASSERT_NE(root, nullptr);
    // The expected chain lists the top categories newest first, Miscellaneous to Camera, the
    // reverse of the order in nodeRows.
    const std::vector<std::string> chain = rootChain(root);
    EXPECT_EQ(chain, (std::vector<std::string>{"Miscellaneous", "Camera Simulator", "Output Format", "Noise Filter",
                                               "Trigger", "ROI", "Camera"}));
    std::vector<const ParameterNode*> roots;
    // Inserting each category at the front reverses the next-linked list into creation order, so
    // Camera comes first as in the table.
    for (const ParameterNode* category = root; category != nullptr; category = category->next) {
      roots.insert(roots.begin(), category);
    }
    std::vector<std::pair<std::string, const ParameterNode*>> nodes;
    int categories = 0;
    for (const ParameterNode* category : roots) {
      collect(category, "", nodes, categories);
    }
    // 7 top categories plus 12 below Trigger: Trigger Input with its External, Software Trigger
    // and Statistics, then Sequencer, Queue, both pulse form generators, Camera Action Command,
    // Digital Output with its Statistics, and Output Event.
    EXPECT_EQ(categories, 19);
    ASSERT_EQ(nodes.size(), 75u);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const NodeRow& row = nodeRows[i];
      const ParameterNode& node = *nodes[i].second;
      // The trace uses the 1-based row number and display name, so a failure names the row in the
      // table.
      SCOPED_TRACE(std::to_string(i + 1) + " " + row.displayName);
      EXPECT_EQ(nodes[i].first, row.path);
      EXPECT_EQ(node.id, row.id);
      EXPECT_STREQ(node.displayName, row.displayName);
      EXPECT_EQ(node.type, row.type);
      EXPECT_EQ(node.access, row.access);
      EXPECT_EQ(node.level, row.level);
      // Every node must be exported and carry the port it was fetched for, whatever its kind.
      EXPECT_EQ(node.exported, 1);
      EXPECT_EQ(node.port, port);
      // unit must never be null; an empty unit is an empty string. ASSERT guards the STREQ that
      // dereferences it.
      ASSERT_NE(node.unit, nullptr);
      EXPECT_STREQ(node.unit, row.unit);
      if (row.type == PARAM_NODE_UINT) {
        EXPECT_EQ(node.uintRange.min, row.limits.min);
        EXPECT_EQ(node.uintRange.max, row.limits.max);
        EXPECT_EQ(node.uintRange.inc, row.limits.inc);
      } else if (row.type == PARAM_NODE_DOUBLE) {
        EXPECT_EQ(node.doubleRange.min, row.limits.min);
        EXPECT_EQ(node.doubleRange.max, row.limits.max);
        EXPECT_EQ(node.doubleRange.inc, row.limits.inc);
      } else if (row.type == PARAM_NODE_ENUM) {
        // Area trigger mode (300200) has 3 entries on port 0 and 4 on ports 1 to 3. The table
        // holds 3, so the count is raised here for later ports.
        const std::int32_t entries = row.id == 300200 && port > 0 ? 4 : row.entries;
        EXPECT_EQ(node.enumeration.entryCount, entries);
      } else if (row.type == PARAM_NODE_STRING) {
        // The HAP file string node carries a file filter, checked on every port.
        EXPECT_STREQ(node.string.filter, "*.hap");
      }
    }
    // The frame rate's minimum is the double just below 62500000 / 2^32.
    const ParameterNode& rate = publishedNode(session, port, 90);
    // Copies the double's bytes into an integer so the comparison is exact to the last bit. It
    // does not depend on how the decimal literal in the table rounds.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &rate.doubleRange.min, sizeof bits);
    EXPECT_EQ(bits, 0x3F8DCD64FFFFFFFFull);
    // Spells out the unit bytes independently of mu, for the input debounce node (300204).
    EXPECT_EQ(std::string(publishedNode(session, port, 300204).unit), std::string("\xB5\x73"));
  }
}

// Entries in display order; the colour formats and the one output format.
TEST_F(QuiranTables, TheColourFormatsAndTheAreaTriggerModesAreTheEntries) {
  AppletSession& session = start().started();
  struct Entry {
    const char* name;
    std::int32_t value;
    const char* symbol;
  };
  // Flattens each entry into "name value text", for example "On 1 FG_ON", so a whole enum compares
  // as one vector of strings in stored order.
  const auto entriesOf = [&](std::int32_t port, std::int32_t id) {
    const ParameterNode& node = publishedNode(session, port, id);
    std::vector<std::string> entries;
    for (std::int32_t i = 0; i < node.enumeration.entryCount; ++i) {
      entries.push_back(std::string(node.enumeration.entryNames[i]) + " " +
                        std::to_string(node.enumeration.entryValues[i]) + " " + node.enumeration.entryTexts[i]);
    }
    return entries;
  };
  EXPECT_EQ(entriesOf(2, id::FG_GBE_CAMTYPE),
            (std::vector<std::string>{"RGB 8bit packed 0 RGB8_PACKED", "BGR 8bit packed 1 BGR8_PACKED",
                                      "RGBA 8bit packed 2 RGBA8_PACKED", "BGRA 8bit packed 3 BGRA8_PACKED"}));
  EXPECT_EQ(entriesOf(1, id::FG_FORMAT), (std::vector<std::string>{"Color 24bit 2 FG_COL24"}));
  EXPECT_EQ(entriesOf(0, 300200), (std::vector<std::string>{"Generator 1 ATM_GENERATOR", "External 2 ATM_EXTERNAL",
                                                            "Software 4 ATM_SOFTWARE"}));
  // Port 3 appends Synchronized with value 3 after Software with value 4. The entries keep display
  // order, not value order.
  EXPECT_EQ(entriesOf(3, 300200),
            (std::vector<std::string>{"Generator 1 ATM_GENERATOR", "External 2 ATM_EXTERNAL", "Software 4 ATM_SOFTWARE",
                                      "Synchronized 3 ATM_SYNCHRONIZED"}));
  EXPECT_EQ(entriesOf(0, id::FG_MEDIAN), (std::vector<std::string>{"On 1 FG_ON", "Off 0 FG_OFF"}));
}

// Registers of 0, 32, 33 and 64 bits (one read-only) and two design
// parameters in one category, one at the root level and one of kind 7.
constexpr const char* blocksImage =
    "VELMHAP 1\n"
    "register None 0x0c 0 rw\n"
    "register Word 0x10 32 rw\n"
    "register Wide 0x14 33 ro\n"
    "register Long 0x20 64 rw\n"
    "register Far 1000000 32 rw\n"
    "event 0 E0 1\n"
    "category Outer name=Device1_Outer\n"
    "param 17 Gain int32 category=Outer\n"
    "param 18 Zeta uint32 category=Outer\n"
    "param 19 Top uint32\n"
    "end 5 1 3\n";

TEST_F(QuiranTables, RegistersAndDesignParametersComeFirstInEveryPort) {
  ScopedEnvironment dra("VELM_ENABLE_DRA", "yes");
  ScopedEnvironment dkela("VELM_ENABLE_DKELA", std::nullopt);
  TemporaryDirectory directory;
  const std::unique_ptr<AppletSession> session =
      startWithImage(blocksImage, directory, 1, "[Quiran]\nZeta = yes\nGain = TRUE\nTop = On\n");
  ASSERT_NE(session->object(), nullptr) << session->startError();
  const AppletExports& exports = session->exports();
  VelmAppletObject** handle = session->handle();

  // 82 + 4 registers (the one at 1000000 left out) + 3 design parameters.
  ASSERT_EQ(exports.getNrOfParameter(handle), 89);
  // Indexes 82 to 88 are the entries appended after the 82 fixed parameters.
  std::vector<std::string> names;
  for (std::int32_t index = 82; index < 89; ++index) {
    names.emplace_back(exports.getParameterName(handle, index));
  }
  // Registers keep image order. The design parameters come out as Gain, Top, Zeta, not in the
  // image order Gain, Zeta, Top.
  EXPECT_EQ(names, (std::vector<std::string>{"DRA_None", "DRA_Word", "DRA_Wide", "DRA_Long", "DKELA_Gain", "DKELA_Top",
                                             "DKELA_Zeta"}));
  // Worked id: 1000000 plus Word's address 0x10 (16) gives 1000016.
  EXPECT_EQ(exports.getParameterIdByName(handle, "DRA_Word"), 1000016);
  // Far, the register at 1000000, was left out, so its DRA_ name does not resolve.
  EXPECT_EQ(exports.getParameterIdByName(handle, "DRA_Far"), FGE_BAD_ARGUMENT);

  // Maxima by register width: 0 bits gives 0, 32 gives 2^32-1, 33 gives 2^33-1, and 64 gives
  // 2^63-1. The 64-bit one is read through int64Range.
  const std::uint64_t maxima[] = {0, 4294967295u, 8589934591u, 9223372036854775807u};
  // The read-only Wide register has access 1, like the read-only rows of nodeRows; the writable
  // ones have 7.
  const std::int32_t access[] = {7, 7, 1, 7};
  for (std::int32_t port = 0; port < 4; ++port) {
    SCOPED_TRACE(port);
    const ParameterNode* root = exports.getParameterInfo(handle, port);
    ASSERT_NE(root, nullptr);
    const std::vector<std::string> chain = rootChain(root);
    // The two new categories come before Miscellaneous in the newest-first chain, so they were
    // created after the fixed tree. root->next is therefore Direct Register Access.
    ASSERT_GE(chain.size(), 3u);
    EXPECT_EQ(chain[0], "Direct Kel Access");
    EXPECT_EQ(chain[1], "Direct Register Access");
    EXPECT_EQ(chain[2], "Miscellaneous");
    const ParameterNode* block = root->next;
    ASSERT_EQ(block->category.childCount, 4);
    for (int i = 0; i < 4; ++i) {
      const ParameterNode* node = block->category.children[i];
      const std::uint64_t max =
          node->type == PARAM_NODE_UINT ? node->uintRange.max : static_cast<std::uint64_t>(node->int64Range.max);
      EXPECT_EQ(max, maxima[i]) << i;
      EXPECT_EQ(node->access, access[i]) << i;
    }
  }
}

// --- Info -----------------------------------------------------------------------

class QuiranInfo : public AppletInfoTest {
 protected:
  // The Info fixture is built from the Quiran library path alone. The icon and image test below
  // runs with no start-up.
  QuiranInfo() : AppletInfoTest(quiranPath) {}
};

// Text answers are compared by content and status answers by value. Key 0x999 is rejected as not
// supported.
TEST_F(QuiranInfo, AnswersWithQuiransIdentity) {
  EXPECT_STREQ(ask(0x1050).text, "Quiran");
  EXPECT_STREQ(ask(0x413).text, "0f2a24c7-ba8e-4286-bd05-e6008dc875bb");
  EXPECT_STREQ(ask(0x1000).text,
               "Ravenset with 8 bit image processing (per color component) and median noise filter for 4 GigE Vision "
               "RGB area scan cameras.");
  EXPECT_STREQ(ask(0x1010).text, "Ravenset:Area");
  EXPECT_STREQ(ask(0x1020).text,
               "class=standard,family=legacy,type=quad,sensortype=area,color=rgb,interface=gige,lag=1");
  EXPECT_STREQ(ask(0x1060).text, "3.0.2.2");
  EXPECT_STREQ(ask(0x1070).text, "3.0.2.2.20170412.022313");
  EXPECT_STREQ(ask(0x414).text, "");
  EXPECT_EQ(ask(0x350).status, 1);
  EXPECT_EQ(ask(0xb00).status, 1);
  EXPECT_EQ(ask(0x880).status, 3652);
  EXPECT_EQ(ask(0x800).status, 0x30000);
  EXPECT_EQ(ask(0x999).status, FGE_NOT_SUPPORTED);
  // These four keys answer 4 for indexes 0, 3 and 9 alike, so the index does not change their
  // answer.
  for (const std::uint32_t index : {0u, 3u, 9u}) {
    for (const std::int32_t key : {0x700, 0x750, 0x760, 0x1200}) {
      EXPECT_EQ(ask(key, index, index).status, 4) << key;
    }
  }
  // Indexes 0 and 3 of key 0x1260 answer 8, and 4 is rejected. Key 0x1230 accepts (2, 0) but
  // rejects a second argument of 1 and a first argument of 4.
  EXPECT_EQ(ask(0x1260, 0).status, 8);
  EXPECT_EQ(ask(0x1260, 3).status, 8);
  EXPECT_EQ(ask(0x1260, 4).status, FGE_BAD_ARGUMENT);
  EXPECT_EQ(ask(0x1230, 2, 0).status, 2);
  EXPECT_EQ(ask(0x1230, 2, 1).status, FGE_BAD_ARGUMENT);
  EXPECT_EQ(ask(0x1230, 4, 0).status, FGE_BAD_ARGUMENT);
  // Calls info directly with null pointers for the two trailing arguments. Both keys answer 0.
  EXPECT_EQ(exports.info(0x900, 0, 0, nullptr, nullptr), 0);
  EXPECT_EQ(exports.info(0x1000, 0, 0, nullptr, nullptr), 0);
}

// Its own 32 x 32 icon and the image linked into it, the bytes of Quiran.hap
// beside the library; the sizes are theirs. No start-up yet: no handles.
TEST_F(QuiranInfo, IconImageAndHandlesAreItsOwn) {
  // The icon bytes follow the PNG layout: the IHDR chunk type at offset 12, then width and height
  // as big-endian 32-bit values, both 32 here.
  const Answer icon = ask(0x411);
  ASSERT_EQ(icon.status, FGE_OK);
  ASSERT_GT(icon.value, 16u);
  EXPECT_EQ(std::string(icon.text + 12, 4), "IHDR");
  EXPECT_EQ(std::string(icon.text + 16, 8), std::string("\0\0\0\x20\0\0\0\x20", 8));

  const std::string expected = quiranImage();
  // value is the byte length. The string is built with that length, not up to a terminator, so the
  // comparison covers every byte, including any zero bytes in the image.
  const Answer image = ask(0x412);
  ASSERT_EQ(image.status, FGE_OK);
  ASSERT_EQ(image.value, expected.size());
  EXPECT_EQ(std::string(image.text, expected.size()), expected);
}

}  // namespace
}  // namespace velm::test
