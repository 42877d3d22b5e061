// The hardware setup: the SELECT rules, what ACCEPT/EXIT sends (and what it
// must leave to the dryer), and the dialog as the operator sees it.
#include "setup/hardware_setup.h"

#include <gtest/gtest.h>

#include <ostream>

#include "link/setting_editor.h"
#include "setup_fixture.h"

namespace setup_test {
namespace {

using setup::HardwareBuild;

// All fields hold codes, not counts. Module codes 0 to 2 mean one to three modules, and fan codes
// 0 to 4 mean one, two, three, four and six fan/heaters. The before build is filled in the order
// modules, fans, load system, fuel, length, so {0, 0, 0, 0, 14} sets only the length.
struct SelectCase {
  std::string name;
  void (*press)(HardwareBuild&);
  HardwareBuild before;
  int modules, fans, load_system, fuel, length;  // after
};

// GoogleTest finds this function through the namespace of SelectCase, so the two must stay
// together. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const SelectCase& c, std::ostream* os) {
  *os << c.name;
}

void Modules(HardwareBuild& b) {
  setup::SelectModules(b);
}
void Fans(HardwareBuild& b) {
  // SelectFans needs a second argument for the QX series. These small wrappers give all the
  // buttons one signature, so that a table row can hold any of them as a plain function pointer.
  setup::SelectFans(b, false);
}
void QxFans(HardwareBuild& b) {
  setup::SelectFans(b, true);
}
void Load(HardwareBuild& b) {
  setup::SelectLoadSystem(b);
}
void Fuel(HardwareBuild& b) {
  setup::SelectFuel(b);
}
void Length(HardwareBuild& b) {
  setup::SelectLength(b);
}

class SelectTest : public ::testing::TestWithParam<SelectCase> {};

// All five fields are compared, so a button that disturbs a setting it does not own is caught as
// well.
TEST_P(SelectTest, SelectMovesToTheNextAllowedCode) {
  const SelectCase& c = GetParam();
  HardwareBuild b = c.before;
  c.press(b);
  EXPECT_EQ(b.modules, c.modules);
  EXPECT_EQ(b.fans, c.fans);
  EXPECT_EQ(b.load_system, c.load_system);
  EXPECT_EQ(b.fuel, c.fuel);
  EXPECT_EQ(b.length, c.length);
}

// A new module count may force the fan code to move. From two modules with fan code 0 the press
// gives three modules, which allow only codes 3 and 4, so the fans go to 3. Wrapping from three
// modules to one takes fan code 4 down to 2, the highest that one module allows. A code that is
// still allowed stays: fan code 3 survives the step from one module to two.
INSTANTIATE_TEST_SUITE_P(
    Buttons, SelectTest,
    ::testing::Values(
        SelectCase{
            "two modules one fan to three modules four fans", Modules, {1, 0}, 2, 3, 0, 0, 0},
        SelectCase{
            "three modules six fans wraps to one module three", Modules, {2, 4}, 0, 2, 0, 0, 0},
        SelectCase{"one module two fans to two modules three", Modules, {0, 1}, 1, 2, 0, 0, 0},
        SelectCase{"two modules keeps four fans", Modules, {0, 3}, 1, 3, 0, 0, 0},
        SelectCase{"one module three fans wraps to one", Fans, {0, 2}, 0, 0, 0, 0, 0},
        SelectCase{"one module one fan to two", Fans, {0, 0}, 0, 1, 0, 0, 0},
        SelectCase{"two modules three to four", Fans, {1, 2}, 1, 3, 0, 0, 0},
        SelectCase{"three modules six to four", Fans, {2, 4}, 2, 3, 0, 0, 0},
        SelectCase{"qx one to three", QxFans, {0, 0}, 0, 2, 0, 0, 0},
        SelectCase{"qx three to one", QxFans, {0, 2}, 0, 0, 0, 0, 0},
        SelectCase{"load system wraps", Load, {0, 0, 2}, 0, 0, 0, 0, 0},
        SelectCase{"fuel diesel wraps to lp", Fuel, {0, 0, 0, 3}, 0, 0, 0, 0, 0},
        SelectCase{"length 40 ft wraps to 8 ft", Length, {0, 0, 0, 0, 14}, 0, 0, 0, 0, 0},
        SelectCase{"unknown length code starts again", Length, {0, 0, 0, 0, 200}, 0, 0, 0, 0, 0}),
    shell_test::CaseName{});

// Neighbouring rows share one fan code: 2 fits one or two modules, and 3 fits two or three. An
// unknown module code must enable nothing.
TEST(FanChoiceTest, ModuleCountEnablesItsFanHeaterCounts) {
  // Rows: module code 0..2 and an unknown one; columns: fan code 0..4.
  const bool expected[4][5] = {{true, true, true, false, false},
                               {false, false, true, true, false},
                               {false, false, false, true, true},
                               {false, false, false, false, false}};
  for (int modules = 0; modules < 4; ++modules) {
    for (int fans = 0; fans < 5; ++fans) {
      EXPECT_EQ(setup::FanChoiceEnabled(modules, fans), expected[modules][fans])
          << modules << " " << fans;
    }
  }
}

class CommitBuildTest : public SetupFixture {
 protected:
  void SetUp() override {
    SetupFixture::SetUp();
    SetStatus(f::kFhCountCode, 3);
    SetStatus(f::kModuleCountCode, 1);
    SetStatus(f::kFuelCode, 1);
    SetStatus(f::kLoadSystemCode, 2);
    SetStatus(f::kDryerLengthCode, 8);
    SetStatus(f::kAutoStartFlags, 0x05);  // the dryer's own bits
    SetStatus(f::kHwAux, 0x83);
    SetStatus(f::kMcModeFlags, 0x46);
  }
};

TEST_F(CommitBuildTest, AnUnchangedBuildSendsOnlyTheSingleHeaterModeOff) {
  // Item 75 goes out even for an unchanged build. It clears bit 0x02 and keeps the other bits of
  // the reported mode byte: 0x46 becomes 0x44.
  setup::CommitBuild(state_.link, setup::StartBuild(state_.link));
  for (int item : {1, 2, 3, 4, 5, 82, 88}) EXPECT_FALSE(Pending(item)) << item;
  EXPECT_TRUE(Pending(75));
  EXPECT_EQ(Requested(257), 0x44);
}

// The new option bit 0x80 is joined to the reported 0x05, which gives 0x85. Building on the old
// request copy of 0x00 would give 0x80 and switch off bits that belong to the dryer. The sampler
// bit is read as set and left alone, so its item 88 stays quiet.
TEST_F(CommitBuildTest, OptionBitsMergeIntoWhatTheDryerReportsNow) {
  // An old request copy of the byte with the dryer's bits as they were.
  state_.link.requested.Set(279, 0x00);
  HardwareBuild b = setup::StartBuild(state_.link);
  EXPECT_FALSE(b.grain_inverters);
  EXPECT_TRUE(b.cycled_sampler);
  b.grain_inverters = true;
  b.length = 14;
  setup::CommitBuild(state_.link, b);
  EXPECT_TRUE(Pending(82));
  EXPECT_EQ(Requested(279), 0x85);
  EXPECT_FALSE(Pending(88));
  EXPECT_TRUE(Pending(5));
  EXPECT_EQ(Requested(7), 14);
  EXPECT_FALSE(Pending(1));
}

TEST_F(CommitBuildTest, AnEditorStartsFromARequestStillOnItsWay) {
  // The dryer still reports length code 8 from SetUp. Starting from that would show the operator a
  // length that has already been replaced.
  f::CommitValue(state_.link, f::kDryerLengthCode, 3);
  EXPECT_EQ(setup::StartBuild(state_.link).length, 3);
}

// --- The dialog ---

class HardwareDialogTest : public SetupFixture {
 protected:
  // Tests write their status bytes before calling this, so that the build they describe is in
  // place when the dialog opens.
  void Open() {
    StartPanel();
    state_.link.status.WriteByte(f::kDioSwitches.At(f::kSwitchByte183), 0x04);
    OpenExtendedMenu();
    H().Advance(1000);  // the 1 s tick shows the dryer model button
    Press(36982);
    ASSERT_EQ(TopDialogTemplate(), setup::kHardwareSetupTemplate);
  }
  bool Enabled(int id) {
    const ui::Window c = Control(id);
    return H().Gui([c] { return ui::IsWindowEnabled(c); });
  }
};

TEST_F(HardwareDialogTest, IndicatorsShowTheBuildAndSelectChangesIt) {
  SetStatus(f::kModuleCountCode, 1);
  SetStatus(f::kFhCountCode, 0);
  SetStatus(f::kDryerLengthCode, 14);
  SetStatus(f::kFuelCode, 9);  // a code the panel does not know
  Open();
  EXPECT_TRUE(ItemChecked(1055));  // two modules
  EXPECT_TRUE(ItemChecked(1050));  // one fan/heater
  EXPECT_TRUE(ItemChecked(1078));  // 40 ft
  // An unknown fuel code leaves all four indicators off. Showing the first one instead would claim
  // a fuel that the dryer did not report.
  for (int id : {1060, 1061, 1062, 1063}) EXPECT_FALSE(ItemChecked(id)) << id;
  EXPECT_TRUE(ItemChecked(1294));  // 7 inch rolls: bit 1 of 183 clear
  EXPECT_TRUE(ControlVisible(Surface(), 1480));
  EXPECT_EQ(ItemText(1480), u"Grain Inverters\nNOT Present");

  // This is the table's first case seen through the dialog: fan code 0 is not allowed with three
  // modules and becomes 3. The enabled fan indicators must follow the new module count too, so the
  // one for a single fan/heater is greyed.
  Press(1009);  // modules SELECT: three modules
  EXPECT_TRUE(ItemChecked(1054));
  EXPECT_TRUE(ItemChecked(1053));  // four fan/heaters
  EXPECT_FALSE(ItemChecked(1050));
  EXPECT_TRUE(Enabled(1051));
  EXPECT_FALSE(Enabled(1050));
  Press(1012);  // length SELECT: 8 ft
  EXPECT_TRUE(ItemChecked(1045));
  Press(1480);
  EXPECT_EQ(ItemText(1480), u"Grain Inverters\nPresent");

  Press(1013);  // ACCEPT/EXIT
  EXPECT_EQ(TopDialogTemplate(), 0);
  EXPECT_TRUE(state_.ticks.hardware_redraw_request);
  // Byte 4 holds the module code, byte 3 the fan code and byte 7 the length code. A length of 0 is
  // a real choice, 8 ft, so its value alone does not show that it was sent; the pending items
  // below settle that.
  EXPECT_EQ(Requested(4), 2);
  EXPECT_EQ(Requested(3), 3);
  EXPECT_EQ(Requested(7), 0);
  EXPECT_TRUE(Pending(2) && Pending(1) && Pending(5) && Pending(82));
}

TEST_F(HardwareDialogTest, OneModuleHidesTheGrainInverters) {
  SetStatus(f::kModuleCountCode, 0);
  Open();
  EXPECT_FALSE(ControlVisible(Surface(), 1480));
}

// CANCEL must leave the option off and bring the question back on the next press. Only switching
// the sampler on is guarded.
TEST_F(HardwareDialogTest, CycledSamplerAsksBeforeItIsEnabled) {
  SetStatus(f::kHwAux, 0x00);
  Open();
  Press(1481);
  ASSERT_EQ(TopDialogTemplate(), setup::kSamplerConfirmTemplate);
  Press(1203);  // CANCEL
  EXPECT_EQ(ItemText(1481), u"Cycled Sampler\nNOT Enabled");
  Press(1481);
  Press(1201);  // Yes
  EXPECT_EQ(TopDialogTemplate(), setup::kHardwareSetupTemplate);
  EXPECT_EQ(ItemText(1481), u"Cycled Sampler\nEnabled");
  Press(1481);  // set: cleared without a question
  EXPECT_EQ(TopDialogTemplate(), setup::kHardwareSetupTemplate);
  EXPECT_EQ(ItemText(1481), u"Cycled Sampler\nNOT Enabled");
}

// Two modules would normally show the grain inverters button 1480, so its absence here comes from
// the dryer type. The remaining length indicator 1076 gets another label but still answers to
// length code 12.
TEST_F(HardwareDialogTest, QxSeriesHidesWhatItDoesNotHave) {
  SetStatus(f::kDryerTypeSwitches, 0x2F);
  SetStatus(f::kModuleCountCode, 1);
  SetStatus(f::kDryerLengthCode, 12);
  Open();
  for (int id : {1268, 1009, 1267, 1010, 1290, 1052, 1294, 1051, 1053, 1049, 1480}) {
    EXPECT_FALSE(ControlVisible(Surface(), id)) << id;
  }
  EXPECT_TRUE(ControlVisible(Surface(), 1050));
  EXPECT_EQ(ItemText(1266), lang::GetText(191));
  EXPECT_EQ(ItemText(1076), lang::GetText(147));
  EXPECT_TRUE(ItemChecked(1076));
}

TEST_F(HardwareDialogTest, SensorSelectionSendsOnlyAChangedSelection) {
  SetStatus(f::kSetupAux, 0x31);  // wet network, dry analog, other bits the dryer's
  Open();
  Press(1482);
  ASSERT_EQ(TopDialogTemplate(), setup::kSensorSelectionTemplate);
  EXPECT_TRUE(ItemChecked(1491));
  EXPECT_TRUE(ItemChecked(1494));
  Press(1497);  // dry: network
  EXPECT_TRUE(ItemChecked(1495));
  EXPECT_FALSE(ItemChecked(1494));
  Press(1483);  // Accept
  EXPECT_TRUE(Pending(86));
  // Only bit 0x04 is added for the dry sensor: 0x31 becomes 0x35. The wet selection and the
  // dryer's other bits in the same byte go back as they were reported.
  EXPECT_EQ(Requested(287), 0x35);
}

}  // namespace
}  // namespace setup_test
