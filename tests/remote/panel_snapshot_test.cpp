// The snapshot of a status copy filled byte by byte, with the language's
// texts and warning files on a temporary panel root.
#include "remote/panel_snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "lang/lang_fixture.h"
#include "link/status_frame.h"
#include "platform/virtual_clock.h"

namespace {

namespace f = dryer_link;

// Fills a status copy with a plausible running dryer and leaves each test to change the few bytes
// it is about before it calls TakeSnapshot. No link or dryer is needed.
class SnapshotTest : public lang_test::PanelRootTest {
 protected:
  void SetUp() override {
    // Goes first because the language files below are written under the panel root it prepares.
    PanelRootTest::SetUp();
    // The program clock is global and now points at a member of this fixture, so TearDown has to
    // take it back before the fixture is destroyed.
    platform::SetProgramClock(&clock_);
    // Every text reads as its id, so a test sees which one was chosen.
    PutLanguageFile("EnglishStrings.txt",
                    Lines(470, [](int id) { return U("#" + std::to_string(id)); }));
    // A running two-plenum dryer, basic moisture control, loaded.
    Set(3, 1);
    Set(187, 0x81);
    Set(171, 0xA0);
    Set(188, 0x40);
    Le16(81, 200);  // plenum 1
    Le16(69, 180);
    Set(130, 0x06);  // burner lit
    Le16(79, -40);   // plenum 2
    Le16(67, 32);
    Set(129, 0x02);   // fan only
    Be16(195, 1000);  // grain in, tenths
    Be16(193, -15);   // grain out
    Be16(191, 152);
    Be16(189, 148);
    Be16(199, 150);
    Be16(197, 456);
  }
  void TearDown() override {
    platform::SetProgramClock(nullptr);
    PanelRootTest::TearDown();
  }
  void PutLanguageFile(const std::string& name, const std::u16string& text) {
    // Language files are stored as UTF-16, so tests write their texts as u"" literals and expect
    // UTF-8 in the snapshot.
    Put(Disk() / "Languages" / "EN" / name, lang_test::Utf16File(text));
  }
  void Set(int offset, int value) {
    state_.link.status.WriteByte(offset, static_cast<std::uint8_t>(value));
  }
  // Keeps the other bits of the byte, unlike Set, which replaces all eight.
  void SetBit(int offset, int bit) { Set(offset, state_.link.status.Byte(offset) | (1 << bit)); }
  // Low byte first, as the plenum figures are stored. Negative values go in as two's complement:
  // -40 is 0xFFD8, so offset 79 gets 0xD8 and offset 80 gets 0xFF.
  void Le16(int offset, int value) {
    Set(offset, value & 0xFF);
    Set(offset + 1, (value >> 8) & 0xFF);
  }
  // High byte first, as the grain, moisture and meter roll figures are stored: 1000 is 0x03E8, so
  // offset 195 gets 0x03 and offset 196 gets 0xE8. With the wrong helper a test would read quite
  // another number.
  void Be16(int offset, int value) {
    Set(offset, (value >> 8) & 0xFF);
    Set(offset + 1, value & 0xFF);
  }
  void ShutDown(int node, int warning) {
    Set(f::kShutdownNodeId.At(0), node);
    Set(f::kShutdownWarningId.At(0), warning);
  }

  // A fixed time makes taken_at the same on every run; the expected value reads it as UTC.
  platform::VirtualClock clock_{{2026, 1, 15, 8, 0, 0, 0, 4}};
  shell::ShellState state_;
};

// What the same status bytes should give in one unit. Only temperatures are listed, since moisture
// and meter roll do not depend on the unit.
struct UnitsCase {
  bool celsius;
  char unit;
  std::vector<remote::PlenumFigure> plenums;
  int grain_in;
  int grain_out;
};

// GoogleTest uses this to print the parameter; without it, a failure would show the raw bytes of
// the struct.
std::ostream& operator<<(std::ostream& out, const UnitsCase& c) {
  return out << c.unit;
}

class SnapshotUnitsTest : public SnapshotTest, public testing::WithParamInterface<UnitsCase> {};

TEST_P(SnapshotUnitsTest, FiguresAreThoseTheScreensShow) {
  const UnitsCase& c = GetParam();
  // Only the flag changes between the cases. The bytes stay in Fahrenheit, so the Celsius figures
  // come from converting them.
  state_.link.units_flag.store(c.celsius ? 1 : 0);
  const remote::PanelSnapshot s = remote::TakeSnapshot(state_);

  EXPECT_EQ(s.taken_at_unix, 1'768'464'000);  // 2026-01-15 08:00:00
  EXPECT_TRUE(s.link_ok);
  EXPECT_EQ(s.panel_id, "");
  EXPECT_EQ(s.temperature_unit, c.unit);
  // In Celsius 200 becomes 93.3 and shows as 93, 180 becomes 82.2 and shows as 82, and -40 is the
  // same in both units.
  EXPECT_EQ(s.plenums, c.plenums);
  EXPECT_EQ(s.grain_temp_in, c.grain_in);
  // The bytes hold -15 tenths, or -1.5: truncated that is -1 in Fahrenheit, and -18.6 in Celsius
  // gives -18. Rounding down would give -2 and -19.
  EXPECT_EQ(s.grain_temp_out, c.grain_out);
  // An exact comparison of doubles: 152 divided by 10.0 is the same double as the literal 15.2,
  // which a product with 0.1 need not be.
  EXPECT_EQ(s.moisture_in, 15.2);
  EXPECT_EQ(s.moisture_out, 14.8);
  EXPECT_EQ(s.moisture_setpoint, 15.0);
  EXPECT_EQ(s.meter_roll_percent, 45.6);
  EXPECT_EQ(s.run_state, "#303");    // the status bar: dryer running
  EXPECT_EQ(s.drying_mode, "#265");  // the picture's mode line: basic control
  // Node 0 means that no shutdown is in force; the text and the help are then empty.
  EXPECT_EQ(s.warning_node, 0);
  EXPECT_EQ(s.warning_text, "");
  EXPECT_TRUE(s.warning_help.empty());
}

// Conversions truncate toward zero; grain temperatures come in tenths.
INSTANTIATE_TEST_SUITE_P(
    Units, SnapshotUnitsTest,
    testing::Values(UnitsCase{false, 'F', {{1, 200, 180, true}, {2, -40, 32, false}}, 100, -1},
                    UnitsCase{true, 'C', {{1, 93, 82, true}, {2, -40, 0, false}}, 37, -18}));

// One bit to set on top of what SetUp wrote, and the figure expected then; nullopt means that
// there is none. Offset 0 marks the case that changes nothing.
struct MeterRollCase {
  const char* name;
  int offset;
  int bit;
  std::optional<double> percent;
};

TEST_F(SnapshotTest, MeterRollIsAbsentWhereThePictureShowsNoSpeed) {
  // The stored number is 456 throughout: read as tenths it is 45.6, as hundredths 4.56.
  const MeterRollCase cases[] = {
      {"tenths", 0, 0, 45.6},
      {"hundredths on a QX series dryer", 225, 5, 4.56},
      {"the sensor is off", 49, 5, std::nullopt},
      {"the batch count takes its line", 8, 0, std::nullopt},
  };
  for (const MeterRollCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto saved = state_.link.status.Snapshot();
    if (c.offset != 0) SetBit(c.offset, c.bit);
    EXPECT_EQ(remote::TakeSnapshot(state_).meter_roll_percent, c.percent);
    // Puts back the bytes the cases touch, so that one case's bit does not reach the next. A case
    // with a new offset needs that offset in this list too.
    for (int offset : {8, 49, 225}) Set(offset, saved.Byte(offset));
  }
}

TEST_F(SnapshotTest, SinglePlenumOfATwoSetpointBatchShowsTheSetpointInForce) {
  SetBit(225, 5);  // one plenum
  Set(8, 1);       // batch
  SetBit(257, 1);  // two setpoints
  // The second setpoint, beside the 180 that SetUp put at offset 69. The figure stays 180 until
  // bit 4 of byte 148 is set, then becomes 150. Plenum 2 still has its bytes but is no longer
  // listed.
  Le16(260, 150);
  EXPECT_EQ(remote::TakeSnapshot(state_).plenums,
            (std::vector<remote::PlenumFigure>{{1, 200, 180, true}}));
  SetBit(148, 4);  // the second one is in force
  EXPECT_EQ(remote::TakeSnapshot(state_).plenums,
            (std::vector<remote::PlenumFigure>{{1, 200, 150, true}}));
}

TEST_F(SnapshotTest, AShutdownCarriesItsNodeTextAndHelpInUtf8) {
  PutLanguageFile("WarningsFH1.txt",
                  u"FH1\r\n0201 Za gor\u0105co\r\n0202 Awaria p\u0142omienia\r\n");
  PutLanguageFile("WarningBitmaps/NID_02_WARNING_ID_02.txt",
                  u"Sprawd\u017a zaw\u00f3r gazu.\r\n\tZadzwo\u0144 do serwisu.\r\n");
  ShutDown(2, 2);
  remote::PanelSnapshot s = remote::TakeSnapshot(state_);
  EXPECT_EQ(s.warning_node, 2);
  EXPECT_EQ(s.warning_node_name, "FAN/HEATER #1");
  EXPECT_EQ(s.warning_number, 2);
  // The text keeps the code at the start of its line. The letter U+0142 comes out as the two UTF-8
  // bytes C5 82.
  EXPECT_EQ(s.warning_text, "0202 Awaria p\xC5\x82omienia");
  // Each line of the help file is one entry without its line end, and the leading tab becomes four
  // spaces.
  EXPECT_EQ(s.warning_help, (std::vector<std::string>{"Sprawd\xC5\xBA zaw\xC3\xB3r gazu.",
                                                      "    Zadzwo\xC5\x84 do serwisu."}));

  // Without its help file the dialog's own words; a lost link keeps the
  // last frame's shutdown.
  ShutDown(2, 1);
  // A count of zero good frames is what makes link_ok false. The status bytes are not cleared, so
  // the shutdown can still be read from them.
  state_.link.good_frame_counter.store(0);
  s = remote::TakeSnapshot(state_);
  EXPECT_FALSE(s.link_ok);
  // The literal is split because a hex escape takes as many hex digits as follow: the "c" of "co"
  // would otherwise become part of \x85.
  EXPECT_EQ(s.warning_text,
            "0201 Za gor\xC4\x85"
            "co");
  EXPECT_EQ(s.warning_help, std::vector<std::string>{"NO TEXT FILE AVAILABLE."});
}

TEST_F(SnapshotTest, JsonHasEveryKeyWithNullForWhatIsAbsent) {
  SetBit(49, 5);  // no meter roll figure
  remote::PanelSnapshot s = remote::TakeSnapshot(state_);
  // The status bytes give this figure a value, so it is cleared by hand to show how an absent one
  // is written.
  s.grain_temp_in.reset();
  s.panel_id = "dryer-7";
  nlohmann::json json = nlohmann::json::parse(remote::SnapshotJson(s));

  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  // Comparing the whole list finds an extra key as well as a missing one. A new key in
  // SnapshotJson has to be added here, in alphabetical order.
  EXPECT_EQ(keys,
            (std::vector<std::string>{"drying_mode", "grain_temp_in", "grain_temp_out", "link_ok",
                                      "meter_roll_percent", "moisture_in", "moisture_out",
                                      "moisture_setpoint", "panel_id", "plenums", "run_state",
                                      "taken_at", "temperature_unit", "warning"}));
  EXPECT_TRUE(json["grain_temp_in"].is_null());
  EXPECT_TRUE(json["meter_roll_percent"].is_null());
  EXPECT_TRUE(json["warning"].is_null());
  EXPECT_EQ(json["grain_temp_out"], -1);
  EXPECT_EQ(json["moisture_in"], 15.2);
  EXPECT_EQ(json["temperature_unit"], "F");
  EXPECT_EQ(json["panel_id"], "dryer-7");
  EXPECT_EQ(json["taken_at"], 1'768'464'000);
  EXPECT_EQ(json["plenums"], nlohmann::json::parse(R"([
      {"number": 1, "temperature": 200, "setpoint": 180, "burner_on": true},
      {"number": 2, "temperature": -40, "setpoint": 32, "burner_on": false}])"));

  // Set directly in the snapshot, so the JSON is tested without warning files. The node other than
  // 0 turns "warning" from null into an object.
  s.warning_node = 14;
  s.warning_node_name = "MAIN I/O";
  s.warning_number = 3;
  s.warning_text = "0E03 \xFF";  // not UTF-8: replaced, not thrown
  s.warning_help = {"Check the air switch."};
  json = nlohmann::json::parse(remote::SnapshotJson(s));
  EXPECT_EQ(json["warning"], nlohmann::json::parse(R"({"node": 14, "node_name": "MAIN I/O",
      "number": 3, "text": "0E03 \ufffd", "help": ["Check the air switch."]})"));
}

}  // namespace
