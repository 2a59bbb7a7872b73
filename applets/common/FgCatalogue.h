/*
 * Holds one constant array of shared parameter rows and the compile-time lookups over it. fgIndex
 * scans the array in order and answers the matching row's index, or the array size when no row
 * matches. fgCatalogueHasName and fgEntry both build on that index. fgId is consteval, so an
 * unknown name reaches fgEntry's throw while compiling and stops the build. fgCatalogueHasId scans
 * by id instead, for checks that keep an applet's own row ids apart from the shared ones. The two
 * static_asserts after the array fix its row count and run the shared table check once, so the
 * lookups may rely on unique names and ids.
 */
#pragma once

// Every FG_* parameter that more than one applet of this project answers: its
// name, its fixed id and its usual description text, once for all applets. An
// applet's parameter rows name their parameters from here (an applet may give
// a parameter another text), and code names an id by kit::fgId("FG_..."). A
// parameter that one applet or family alone has is written with its id and
// text in that row, in its own folder.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "applets/common/FgParameterTable.h"

namespace velm::kit {

// The rows are not sorted by name or by id, so every lookup scans from the front. A parameter
// without text has an empty description, not a null one, because the table check rejects null.
// Position matters only to fgIndex, whose result is used while compiling and never stored in a
// row.
inline constexpr FgParameterRow fgCatalogue[] = {
    // Ostrel's parameters, in Ostrel's index order.
    {.name = "FG_TIMEOUT",
     .id = 600,
     .description = "Internal framegrabber image timeout. This is independend of the runtime timeout value."},
    {.name = "FG_APPLET_VERSION", .id = 24020, .description = "Returns the applet version."},
    {.name = "FG_APPLET_REVISION", .id = 24030, .description = "Returns the applet revision."},
    {.name = "FG_APPLET_ID", .id = 24010, .description = "Returns the applet id."},
    {.name = "FG_HAP_FILE",
     .id = 24108,
     .description = "The name of the Hardware-Applet (HAP) file on which this Ravenset is based."},
    {.name = "FG_DMASTATUS", .id = 24092, .description = "Returns the status of the DMA transmission."},
    {.name = "FG_CAMSTATUS",
     .id = 2000,
     .description = "Returns the status of a connected CameraLink camera. For CoaXPress this is not of interest."},
    {.name = "FG_CAMSTATUS_EXTENDED",
     .id = 2050,
     .description = "Returns the extended status of the camera. Bit = meaning: 0 = CameraPixelClk, 1 = CameraLval, "
                    "2 = CameraFval, 3 = Camera CC1 Signal, 4 = ExTrg / external trigger, 5 = BufferOverflow, "
                    "6 = BufferStatus-LSB, 7 = BufferStatus-MSB"},
    {.name = "FG_TRANSFER_LEN", .id = 5210, .description = ""},
    {.name = "FG_NR_OF_PROCESSES", .id = 3070, .description = ""},
    {.name = "FG_NR_OF_DMAS", .id = 3050, .description = ""},
    {.name = "FG_NR_OF_CAMS", .id = 3060, .description = ""},
    {.name = "FG_DMA_PORT", .id = 3080, .description = ""},
    {.name = "FG_CAM_PORT", .id = 3090, .description = ""},
    {.name = "FG_APC_STOP_TIMEOUT", .id = 601, .description = ""},
    {.name = "FG_GBE_CAMTYPE", .id = 11011, .description = "Select the Camera's Pixel Format."},
    {.name = "FG_WIDTH", .id = 100, .description = "Image width of the acquisition ROI."},
    {.name = "FG_HEIGHT", .id = 200, .description = "Image height of the acquisition ROI."},
    {.name = "FG_XOFFSET", .id = 300, .description = "X-offset of the acquisition ROI."},
    {.name = "FG_YOFFSET", .id = 400, .description = "Y-offset of the acquisition ROI."},
    {.name = "FG_FILLLEVEL", .id = 110086, .description = "Fill level of the buffers."},
    {.name = "FG_OVERFLOW", .id = 110087, .description = "Fill level of the buffers."},
    {.name = "FG_FORMAT", .id = 700, .description = "Pixel format of the output image."},
    {.name = "FG_BITALIGNMENT",
     .id = 4010,
     .description = "Defines if the output data are right aligned or left aligned."},
    {.name = "FG_PIXELDEPTH", .id = 4000, .description = "Internal processing bit depth of the applet."},
    {.name = "FG_GEN_ENABLE", .id = 30099, .description = "Use internal frame generator or CameraLink input."},
    {.name = "FG_GEN_START", .id = 30113, .description = ""},
    {.name = "FG_GEN_WIDTH", .id = 30102, .description = ""},
    {.name = "FG_GEN_HEIGHT", .id = 30104, .description = ""},
    {.name = "FG_GEN_LINE_GAP", .id = 30105, .description = ""},
    {.name = "FG_GEN_FREQ", .id = 30106, .description = ""},
    {.name = "FG_GEN_ACCURACY", .id = 30107, .description = ""},
    {.name = "FG_GEN_ROLL", .id = 30112, .description = ""},
    {.name = "FG_GEN_ACTIVE", .id = 30101, .description = ""},
    {.name = "FG_GEN_PASSIVE", .id = 30100, .description = ""},
    {.name = "FG_GEN_LINE_WIDTH", .id = 30103, .description = ""},
    {.name = "FG_MEDIAN", .id = 12200, .description = "Enable or disable the median filter."},
    {.name = "FG_LUT_TYPE",
     .id = 110017,
     .description = "Enables the LUT to be load with custom values or use the applet's processor."},
    {.name = "FG_LUT_IMPLEMENTATION_TYPE", .id = 300006, .description = "Type of LUT implementation."},
    {.name = "FG_LUT_IN_BITS", .id = 300007, .description = "Pixel bit depth at LUT input."},
    {.name = "FG_LUT_OUT_BITS", .id = 300008, .description = "Pixel bit depth at LUT output."},
    {.name = "FG_LUT_VALUE", .id = 300001, .description = "Field with LUT Values."},
    {.name = "FG_LUT_CUSTOM_FILE", .id = 300000, .description = "Filename with custom lookup table values."},
    {.name = "FG_LUT_SAVE_FILE", .id = 110021, .description = "Save current LUT configuration."},
    {.name = "FG_PROCESSING_OFFSET",
     .id = 300004,
     .description = "Offset correction value. Available when LUT functionality is enabled."},
    {.name = "FG_PROCESSING_GAIN",
     .id = 300002,
     .description = "Gain correction value. Available when LUT functionality is enabled."},
    {.name = "FG_PROCESSING_GAMMA",
     .id = 300003,
     .description = "Gamma correction value. Available when LUT functionality is enabled."},
    {.name = "FG_PROCESSING_INVERT",
     .id = 300005,
     .description = "Invert output. Available when LUT functionality is enabled."},
    {.name = "FG_AREATRIGGERMODE", .id = 300200, .description = "Trigger mode for the area trigger signal generation."},
    {.name = "FG_TRIGGERSTATE", .id = 300201, .description = "State of the trigger system."},
    {.name = "FG_TRIGGER_FRAMESPERSECOND",
     .id = 90,
     .description = "Base frequency (=frame rate) of the trigger output."},
    {.name = "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS",
     .id = 300202,
     .description = "The trigger input signal frequency exceeds the allowed output frequency."},
    {.name = "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR",
     .id = 300203,
     .description = "Clear the exceeded period limits register."},
    {.name = "FG_TRIGGERIN_DEBOUNCE", .id = 300204, .description = "Set the debounce time for trigger input signals."},
    {.name = "FG_DIGIO_INPUT", .id = 14010, .description = "Current input signal levels of all inputs (Bitmask)."},
    {.name = "FG_TRIGGERIN_SRC",
     .id = 8110,
     .description = "Select the trigger input source for external trigger mode."},
    {.name = "FG_TRIGGERIN_POLARITY", .id = 8116, .description = "Polarity of the trigger input signal."},
    {.name = "FG_TRIGGERIN_DOWNSCALE", .id = 300205, .description = "Downscale of the trigger input signals."},
    {.name = "FG_TRIGGERIN_DOWNSCALE_PHASE",
     .id = 300206,
     .description = "Select the pulse index for each downscale series."},
    {.name = "FG_TRIGGERIN_BYPASS_SRC",
     .id = 300243,
     .description = "Select the trigger input source for external trigger mode."},
    {.name = "FG_SENDSOFTWARETRIGGER", .id = 8800, .description = "Add pulses to trigger queue."},
    {.name = "FG_SOFTWARETRIGGER_IS_BUSY",
     .id = 110075,
     .description = "Check if the trigger system is still processing software trigger pulses."},
    {.name = "FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL",
     .id = 8802,
     .description = "Number of pulses in queue which have to be processed."},
    {.name = "FG_TRIGGERIN_STATS_PULSECOUNT", .id = 300207, .description = "Pulse count of input."},
    {.name = "FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR",
     .id = 300208,
     .description = "Clear the input signal pulse counter."},
    {.name = "FG_TRIGGERIN_STATS_FREQUENCY", .id = 300209, .description = "Current Frequency of the input pulses."},
    {.name = "FG_TRIGGERIN_STATS_MINFREQUENCY", .id = 300210, .description = "The detected minimum input frequency."},
    {.name = "FG_TRIGGERIN_STATS_MAXFREQUENCY", .id = 300211, .description = "The detected maximum input frequency."},
    {.name = "FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR",
     .id = 300212,
     .description = "Clear minimum and maximum frequency measurement."},
    {.name = "FG_TRIGGER_MULTIPLY_PULSES",
     .id = 300213,
     .description = "Upscale i.e. duplicate each external or software generated trigger pulse with a period "
                    "specified by FG_TRIGGER_FRAMESPERSEC."},
    {.name = "FG_TRIGGERQUEUE_MODE",
     .id = 300214,
     .description = "Enable or disable the trigger queue and output frequency limitation specified by "
                    "FG_TRIGGER_FRAMESPERSEC."},
    {.name = "FG_TRIGGERQUEUE_FILLLEVEL", .id = 300215, .description = "Filllevel of trigger queue."},
    {.name = "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD",
     .id = 300240,
     .description = "Set the threshold for generating a queue fill level ON event."},
    {.name = "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD",
     .id = 300241,
     .description = "Set the threshold for generating a queue fill level OFF event."},
    {.name = "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE",
     .id = 300216,
     .description = "Downscale factor of the pulse form generator input."},
    {.name = "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE",
     .id = 300217,
     .description = "Select the pulse index for each downscale series."},
    {.name = "FG_TRIGGER_PULSEFORMGEN0_DELAY", .id = 300218, .description = "Delay between the input and the output."},
    {.name = "FG_TRIGGER_PULSEFORMGEN0_WIDTH", .id = 300219, .description = "Signal Output Width."},
    {.name = "FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE",
     .id = 300220,
     .description = "Downscale factor of the pulse form generator input."},
    {.name = "FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE",
     .id = 300221,
     .description = "Select the pulse index for each downscale series."},
    {.name = "FG_TRIGGER_PULSEFORMGEN1_DELAY", .id = 300222, .description = "Delay between the input and the output."},
    {.name = "FG_TRIGGER_PULSEFORMGEN1_WIDTH", .id = 300223, .description = "Signal Output Width."},
    {.name = "FG_CAMERA_ACTION_COMMAND_SOURCE",
     .id = 200394,
     .description = "Select the source of the signal send to the camera using the action commands."},
    {.name = "FG_CAMERA_ACTION_COMMAND_PENDING_COUNT",
     .id = 200395,
     .description = "Number of pending camera action commands."},
    {.name = "FG_TRIGGEROUT_SELECT0",
     .id = 300232,
     .description = "Select the output source. Note the differing pin allocation for each camera."},
    {.name = "FG_TRIGGEROUT_SELECT1",
     .id = 300233,
     .description = "Select the output source. Note the differing pin allocation for each camera."},
    {.name = "FG_TRIGGEROUT_STATS_SOURCE",
     .id = 300236,
     .description = "Select the pulse form generator which has to be analyzed."},
    {.name = "FG_TRIGGEROUT_STATS_PULSECOUNT", .id = 300237, .description = "Pulse count."},
    {.name = "FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR", .id = 300238, .description = "Clear pulse counter."},
    {.name = "FG_MISSING_CAMERA_FRAME_RESPONSE",
     .id = 300248,
     .description = "Frame grabber received no frame for trigger pulse."},
    {.name = "FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR",
     .id = 300249,
     .description = "Clear Missing Camera Frame Response Register."},
    {.name = "FG_TRIGGER_OUTPUT_EVENT_SELECT",
     .id = 300242,
     .description = "Select the pulse form generator for event monitoring."},
    {.name = "FG_DIGIO_OUTPUT",
     .id = 14020,
     .description = "Warning Legacy Parameter! Set outputs 3 and 7. Can be overwritten by other processes and output "
                    "parameters."},
    // Bayer pattern and white balance.
    {.name = "FG_BAYERINIT", .id = 13020, .description = "Select the Bayer pattern starting at the top left corner."},
    {.name = "FG_SCALINGFACTOR_BLUE", .id = 13010, .description = "Blue gain of the Bayer white balancing."},
    {.name = "FG_SCALINGFACTOR_GREEN", .id = 13030, .description = "Green gain of the Bayer white balancing."},
    {.name = "FG_SCALINGFACTOR_RED", .id = 13000, .description = "Red gain of the Bayer white balancing."},
    // Colour lookup tables.
    {.name = "FG_LUT_VALUE_RED", .id = 300009, .description = "Field with red LUT Values."},
    {.name = "FG_LUT_VALUE_GREEN", .id = 300010, .description = "Field with green LUT Values."},
    {.name = "FG_LUT_VALUE_BLUE", .id = 300011, .description = "Field with blue LUT Values."},
    // Pulse form generators 2 and 3, outputs 2 and 3.
    {.name = "FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE",
     .id = 300224,
     .description = "Downscale factor of the pulse form generator input."},
    {.name = "FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE_PHASE",
     .id = 300225,
     .description = "Select the pulse index for each downscale series."},
    {.name = "FG_TRIGGER_PULSEFORMGEN2_DELAY", .id = 300226, .description = "Delay between the input and the output."},
    {.name = "FG_TRIGGER_PULSEFORMGEN2_WIDTH", .id = 300227, .description = "Signal Output Width."},
    {.name = "FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE",
     .id = 300228,
     .description = "Downscale factor of the pulse form generator input."},
    {.name = "FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE",
     .id = 300229,
     .description = "Select the pulse index for each downscale series."},
    {.name = "FG_TRIGGER_PULSEFORMGEN3_DELAY", .id = 300230, .description = "Delay between the input and the output."},
    {.name = "FG_TRIGGER_PULSEFORMGEN3_WIDTH", .id = 300231, .description = "Signal Output Width."},
    {.name = "FG_TRIGGEROUT_SELECT2",
     .id = 300234,
     .description = "Select the output source. Note the differing pin allocation for each camera."},
    {.name = "FG_TRIGGEROUT_SELECT3",
     .id = 300235,
     .description = "Select the output source. Note the differing pin allocation for each camera."},
};

// Fixes the row count, so adding or removing a row fails to compile until this number is changed
// to match.
static_assert(std::size(fgCatalogue) == 110);
// Runs the shared check while compiling: every name and description is non-null, every id lies in
// 0 to 999999, and no id or name appears twice. For example, a new row with id 600 fails here even
// under a new name, because FG_TIMEOUT already has that id.
static_assert(isWellFormedParameterTable(fgCatalogue));

// The catalogue's entry of a name, found while compiling: a name the
// catalogue lacks does not compile. Not consteval, so that the immediate
// functions building an applet's tables can hand it their own arguments
// (clang 14 refuses that); it is only ever evaluated while compiling.
// Indexes rather than pointers: a sanitizing build cannot compare a pointer
// into the catalogue with null while compiling.
constexpr std::size_t fgIndex(std::string_view name) {
  // Linear scan in array order. Names are unique, so the first hit is the only possible one;
  // fgIndex("FG_HEIGHT") stops at index 17.
  for (std::size_t i = 0; i < std::size(fgCatalogue); ++i) {
    // The string_view is compared with the whole row name, length included, so a prefix such as
    // "FG_GEN" does not match "FG_GEN_ENABLE".
    if (name == fgCatalogue[i].name) {
      return i;
    }
  }
  // One past the last index marks a miss; for this 110-row array a miss answers 110. Every caller
  // must test index < size before indexing, as fgCatalogueHasName and fgEntry do.
  return std::size(fgCatalogue);
}
// True for exactly the names in the array. Unlike fgEntry it never throws, so it can guard a
// static_assert or an if constexpr.
constexpr bool fgCatalogueHasName(std::string_view name) { return fgIndex(name) < std::size(fgCatalogue); }
// Returns a reference to a row of the static array, so the row outlives any caller.
constexpr const FgParameterRow& fgEntry(std::string_view name) {
  // A single scan gives both the found flag and the position.
  const std::size_t index = fgIndex(name);
  // A miss yields an index equal to the size, and using it here would read past the end of the
  // array.
  if (index < std::size(fgCatalogue)) {
    return fgCatalogue[index];
  }
  // Throwing during constant evaluation makes the call not a constant expression, which turns a
  // wrong name into a compile error in fgId. If called at run time instead, it would throw a const
  // char pointer.
  throw "no such FG_* parameter in the catalogue";
}

// Whether an id is the catalogue's: a row's own id must not be.
constexpr bool fgCatalogueHasId(std::int32_t id) {
  // Scans every row by id, since the ids are in no order. For example, 600 matches the first row,
  // while 300235 is found only at the last.
  for (const FgParameterRow& row : fgCatalogue) {
    if (row.id == id) {
      return true;
    }
  }
  // No shared row uses the id. A negative id always answers false here, because the table check
  // keeps every catalogue id at or above zero.
  return false;
}

// consteval forces each call to run while compiling, so fgId("FG_WIDTH") becomes the constant 100
// in the caller. A misspelt name reaches the throw in fgEntry and stops the build instead of
// yielding a value.
consteval std::int32_t fgId(std::string_view name) { return fgEntry(name).id; }

}  // namespace velm::kit
