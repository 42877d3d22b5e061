/*
 * Checks how status frame fields are decoded and encoded. Hand-written bytes go through
 * StatusSnapshot::Value first, which pins byte order, sign and element position without help from
 * the encoder; EncodeField is then checked by reading its output back through that decoder. The
 * last test takes a frame built from the separate list in wire_fields.h and compares values
 * decoded directly with those read after ProcessStatusFrame has filled the status copy. The two
 * field lists are joined by name, so a name found on one side only fails that test.
 */
#include "link/status_frame.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "link/frame_processing.h"
#include "link/link_fakes.h"
#include "link/status_copy.h"
#include "link/wire_fields.h"

namespace dryer_link {
namespace {

// One two-byte element and the value it must decode to. `first` is the byte at the lower frame
// offset whatever the field's order, so 300 is 0x2C, 0x01 in a low-byte-first field and 0x01, 0x2C
// in a high-byte-first one.
struct DecodeCase {
  const char* what;
  Field field;
  int index;
  std::uint8_t first, second;
  std::int64_t expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// DecodeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.what;
}

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, ReadsTheFieldInItsByteOrder) {
  const DecodeCase& c = GetParam();
  StatusSnapshot s;
  // At() gives the frame offset of the chosen element: element 1 of kUnloadRateLimits, which
  // starts at 206 with two bytes per element, is at 208.
  s.bytes[c.field.At(c.index)] = c.first;
  s.bytes[c.field.At(c.index) + 1] = c.second;
  EXPECT_EQ(s.Value(c.field, c.index), c.expected) << c.what;
}

// The signed cases use bytes whose unsigned reading differs: 0xFFDC is 65500, less 65536 gives
// -36, and 0xFFF6 gives -10.
INSTANTIATE_TEST_SUITE_P(
    Fields, DecodeTest,
    testing::Values(
        DecodeCase{"plenum setpoint is low byte first", kPlenumSp6, 0, 0x2C, 0x01, 300},
        DecodeCase{"moisture is high byte first", kMoistureOut, 0, 0x00, 0x99, 153},
        DecodeCase{"plenum temperature is signed", kPlenumTemp6, 0, 0xDC, 0xFF, -36},
        DecodeCase{"-1 is not 65535", kPlenumTemp1, 0, 0xFF, 0xFF, -1},
        DecodeCase{"unload rate is high byte first", kBushelsPerHour, 0, 0x01, 0x2C, 300},
        DecodeCase{"minimum unload rate, second element", kUnloadRateLimits, 1, 0x00, 0x32, 50},
        DecodeCase{"sensor offset is signed, high byte first", kSensorCalA, 1, 0xFF, 0xF6, -10},
        DecodeCase{"timer is minutes then seconds", kDryTimerPreset, 0, 12, 30, 12 * 60 + 30},
        DecodeCase{"auto-start moisture is low byte first", kAutoStartMoisture, 0, 0xA0, 0x00, 160},
        DecodeCase{"second batch low setpoint", kMcSetpoints, 1, 0xB4, 0x00, 180}));

TEST(StatusFrameTest, BushelCounterIsLittleEndian32Bit) {
  StatusSnapshot s;
  s.bytes[164] = 0x20;  // 7200 = 0x1C20
  s.bytes[165] = 0x1C;
  EXPECT_EQ(s.Value(kBushelSeconds) / 3600, 2);
  // The value is now 0x80001C20, or 2147490848. Assembling the four bytes as a signed 32-bit
  // number would give a negative result instead.
  s.bytes[167] = 0x80;
  EXPECT_EQ(s.Value(kBushelSeconds), 0x80001C20LL);
}

TEST(StatusFrameTest, EncodeIsTheInverseOfDecode) {
  // A round trip cannot show a mistake shared by both directions, such as the same swapped byte
  // order; the fixed bytes in DecodeTest cover that. The values fit each field's format: 3600 in
  // kFanDelay2 travels as 60 minutes, 0 seconds.
  const struct {
    Field field;
    int index;
    std::int64_t value;
  } cases[] = {{kPlenumSp1, 0, -40},      {kMoistureSp, 0, 155},       {kFanDelay2, 0, 3600},
               {kBushelSeconds, 0, 7200}, {kSensorCalB, 1, -25},       {kPlenumDiff, 5, 3},
               {kTempSp, 0, 200},         {kAutoStartMoisture, 0, 180}};
  for (const auto& c : cases) {
    StatusSnapshot s;
    EncodeField(s.bytes.data(), c.field, c.value, c.index);
    EXPECT_EQ(s.Value(c.field, c.index), c.value) << c.field.name;
  }
}

TEST(StatusFrameTest, NamedFieldsAreUniqueAndCheckedAgainstTheFrameEnd) {
  std::set<std::string> names;
  for (const Field& f : kStatusFrameLayout) {
    // Unnamed entries may repeat, so they are skipped before the uniqueness check.
    if (f.name.empty()) continue;
    EXPECT_TRUE(names.insert(std::string(f.name)).second) << f.name;
    // Ending exactly at kFrameDataSize is allowed; one byte more would run into the checksum.
    EXPECT_LE(f.End(), static_cast<int>(kFrameDataSize)) << f.name;
  }
  EXPECT_EQ(kStatusFrameLayout[std::size(kStatusFrameLayout) - 1].use, Use::kChecksum);
}

// The link's named fields, the only way the screens read the frame.
const Field kNamedFields[] = {
    kFrameHeader,
    kFhCountCode,
    kModuleCountCode,
    kFuelCode,
    kLoadSystemCode,
    kDryerLengthCode,
    kDryingMode,
    kDryTimerLeft,
    kDryTimerPreset,
    kDryTimerFlags,
    kCoolTimerLeft,
    kCoolTimerPreset,
    kUnloadTimerLeft,
    kUnloadTimerPreset,
    kOogTimerCount,
    kOogTimerPreset,
    kOogTimerFlags,
    kLoadDelayCount,
    kLoadDelayPreset,
    kUnloadDelayCount,
    kUnloadDelayPreset,
    kUnloadDelayFlags,
    kFanDelayCount,
    kFanDelayPreset,
    kOptionFlags,
    kPlenumManagerMode,
    kMcLearningMinutes,
    kTimerStatusFlags,
    kPlenumSp6,
    kPlenumSp5,
    kPlenumSp4,
    kPlenumSp3,
    kPlenumSp2,
    kPlenumSp1,
    kPlenumTemp6,
    kPlenumTemp5,
    kPlenumTemp4,
    kPlenumTemp3,
    kPlenumTemp2,
    kPlenumTemp1,
    kTempReading2,
    kTempReading1,
    kTempReading0,
    kPlenumDiff,
    kFhConfig,
    kAuxFlags,
    kFhStateA,
    kFhStateB,
    kFhStateC,
    kTempSp,
    kTempSp2,
    kTempSp3,
    kMrSpeedSelect,
    kMrSpeedHigh,
    kMrSpeedMed,
    kMrSpeedLow,
    kMrControl,
    kMrSpeedEcho,
    kBphCal,
    kBushelSeconds,
    kPicAux,
    kStatusFlagsA,
    kStatusFlagsB,
    kBushelsPerHour,
    kDioLightShorted1,
    kDioLightShorted2,
    kDioSwitches,
    kTempSource,
    kShutdownWarningId,
    kShutdownNodeId,
    kMcState,
    kRunFlags,
    kMoistureOut,
    kMoistureIn,
    kGrainTempOut,
    kGrainTempIn,
    kMrSpeed,
    kMoistureSp,
    kMcAux,
    kLogAux,
    kUnloadRateLimits,
    kMcAux2,
    kMcValues,
    kMcAux3,
    kMcConfig,
    kDryerTypeSwitches,
    kMcStatus,
    kSensorCalA,
    kSensorCalV,
    kMrAdjustMode,
    kDioLightActive1,
    kDioLightActive2,
    kSensorCalB,
    kMcAux4,
    kMcAux5,
    kMcAux6,
    kLoHeatTimerLeft,
    kLoHeatTimerPreset,
    kLoHeatTimerFlags,
    kMcModeFlags,
    kMcSetpoints,
    kBatchAux,
    kPanelOptions,
    kMcTimer,
    kFanDelay2,
    kMcAux7,
    kDryingSetup,
    kDryingSetup2,
    kAutoStartFlags,
    kAutoStartState,
    kAutoStartMoisture,
    kAutoStartAux,
    kSetupAux,
    kLogFlags,
    kHourCount,
    kPicAux2,
    kHwAux,
    kAutoStartTable,
    kAutoStartValues,
};

// Returns a pointer into the static table, or null for an unknown name, so callers must check
// before using it.
const Field* NamedField(std::string_view name) {
  for (const Field& f : kNamedFields) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

// A frame built by the dryer's side from the independent field list: each
// element of each named field, decoded through the link's field of that
// name, gives back the value put there (place, width, byte order and sign),
// straight from the frame and again from the status copy that frame
// processing fills.
TEST(WireFieldsTest, EveryFieldOfAFrameBuiltFromTheWireListDecodesThroughItsName) {
  const std::array<std::uint8_t, kFrameSize> frame = wire::SampleFrame();
  // Filled without frame processing: a mismatch here points at the field's definition, one in
  // `copy` alone at ProcessStatusFrame.
  StatusSnapshot direct;
  std::copy(frame.begin(), frame.end(), direct.bytes.begin());
  LinkState state;
  RecordingHooks hooks;
  ProcessStatusFrame(state, frame.data(), hooks);
  const StatusSnapshot copy = state.status.Snapshot();

  for (const wire::StatusField& w : wire::kStatusFields) {
    SCOPED_TRACE(std::string(w.name));
    const Field* f = NamedField(w.name);
    // Must be an ASSERT because `f` is dereferenced next; a missing name ends the test, leaving
    // later fields unchecked.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->offset, w.offset);
    // The value loop reads only the elements the list counts, so extra elements in the link's
    // field would show up only here.
    EXPECT_EQ(f->Width(), w.Width());
    for (int i = 0; i < w.count; ++i) {
      // For moisture_out at offset 189 the bytes are 0xA1, 0xBD, giving 41405; read in the wrong
      // order they would give 48545.
      const std::int64_t expected = wire::SampleValue(w, i);
      EXPECT_EQ(direct.Value(*f, i), expected) << "element " << i;
      // mr_control, mr_speed_echo and lo_heat_timer_flags are marked as not copied, so only their
      // direct decode is compared.
      if (w.copied) {
        EXPECT_EQ(copy.Value(*f, i), expected) << "element " << i << ", status copy";
      }
    }
  }
  // And the link names no field the list does not know.
  for (const Field& f : kNamedFields) {
    // The loop above starts from the wire list, so it would pass over an extra entry in
    // kNamedFields.
    bool listed = false;
    for (const wire::StatusField& w : wire::kStatusFields) listed = listed || w.name == f.name;
    EXPECT_TRUE(listed) << f.name;
  }
}

}  // namespace
}  // namespace dryer_link
