/*
 * Builds and runs two dialogs from templates made in code, one with live system figures and one
 * with fixed release notes. The first creates its text lines empty, and FillSystemInformation
 * writes them at the start and again at each tick of a one-second timer. The telemetry line exists
 * only if GetTelemetryStatus gave a pointer when the dialog was opened. Each handler ends its
 * dialog on the exit button and returns false for messages it doesn't handle.
 */
#include "screens/software_info.h"

#include "lang/string_table.h"
#include "platform/clock.h"
#include "platform/system_info.h"
#include "platform/time_format.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/timers.h"
#include "platform/ui/window.h"
#include "screens/frame_reading.h"
#include "screens/program_version.h"
#include "shell/telemetry_status.h"

namespace screens {

namespace ui = platform::ui;

namespace {

constexpr int kInfoExit = 1244;
constexpr int kInfoVersion = 1245;
constexpr int kInfoTime = 1246;
constexpr int kInfoDate = 1247;
constexpr int kInfoTotalMemory = 1248;
constexpr int kInfoAvailableMemory = 1249;
constexpr int kInfoProduct = 1250;
constexpr int kInfoTelemetry = 1251;  // only while the fleet telemetry runs
constexpr int kNotesExit = 1332;
constexpr int kInfoTimerId = 0x1302;
constexpr int kInfoTimerMs = 1000;
// Centred on the screen, 20 px above its centre.
constexpr int kAboveCentre = -20;

// The text stays empty for lines that FillSystemInformation writes by id. A line is 10 high, and
// callers step `y` by 14.
ui::DialogItem Static(int id, int y, std::u16string text = {}) {
  return {ui::kStaticClass, std::move(text), id, 10, y, 220, 10, ui::kStyleVisible};
}

void FillSystemInformation(ui::Window dialog) {
  // Read once, so the time and date lines can't fall on different sides of midnight.
  const platform::LocalTime now = platform::ProgramClock().Local();
  ui::SetItemText(dialog, kInfoVersion,
                  lang::GetText(423) + Format(": %d.%02d", kProgramMajor, kProgramMinor));
  // Ascii widens byte by byte, so the pattern must yield plain ASCII. The quoted colons are
  // literal: 15:04:05 reads 3:04:05 PM.
  ui::SetItemText(dialog, kInfoTime, Ascii(platform::FormatLocalTime(now, "h':'mm':'ss tt")));
  ui::SetItemText(dialog, kInfoDate, Ascii(platform::FormatLocalTime(now, "dddd  MMM dd',' yyy")));
  const platform::Result<platform::MemoryStatus> memory = platform::ReadMemoryStatus();
  // A failed read falls back to a default MemoryStatus, so both memory lines are still written.
  const platform::MemoryStatus figures = memory ? *memory : platform::MemoryStatus{};
  ui::SetItemText(dialog, kInfoTotalMemory,
                  MemoryLine(lang::GetText(424), figures.process_virtual_bytes));
  ui::SetItemText(dialog, kInfoAvailableMemory,
                  MemoryLine(lang::GetText(425), figures.available_physical_bytes));
  ui::SetItemText(dialog, kInfoProduct, lang::GetText(426));
  // Asked for anew at each fill. If it turns null while the dialog is open, the line keeps its
  // last count.
  if (const shell::TelemetryStatus* telemetry = shell::GetTelemetryStatus()) {
    ui::SetItemText(dialog, kInfoTelemetry, TelemetryLine(telemetry->DroppedMessages()));
  }
}

}  // namespace

// The label is joined outside Format, whose buffer holds 96 bytes, so a long translation isn't
// cut. The cast matches %llu, as uint64_t can be a different type of the same size.
std::u16string MemoryLine(const std::u16string& label, std::uint64_t bytes) {
  return label + Format(": %llu Bytes", static_cast<unsigned long long>(bytes));
}

std::u16string TelemetryLine(std::uint64_t dropped) {
  return Format("MQTT messages dropped: %llu", static_cast<unsigned long long>(dropped));
}

int OpenSystemInformation(ui::Window owner) {
  ui::DialogTemplate t;
  t.id = kSystemInfoDialog;
  // Remains the title only if text 422 is empty.
  t.caption = u" SYSTEM INFORMATION / SOFTWARE VERSION - 32";
  t.width = 240;
  t.height = 130;
  t.items = {Static(kInfoVersion, 8),
             Static(kInfoTime, 22),
             Static(kInfoDate, 36),
             Static(kInfoTotalMemory, 50),
             Static(kInfoAvailableMemory, 64),
             Static(kInfoProduct, 78)};
  // The telemetry's line goes below the others, the dialog growing by it.
  int exit_y = 100;
  // Without this line the button spans y 100 to 120 in a height of 130. The line ends at 102, so
  // button and height both move by 14, which keeps the 10 below the button.
  if (shell::GetTelemetryStatus() != nullptr) {
    t.items.push_back(Static(kInfoTelemetry, 92));
    exit_y += 14;
    t.height += 14;
  }
  t.items.push_back({ui::kButtonClass, u"EXIT", kInfoExit, 90, exit_y, 60, 20});
  return ui::DialogBox(t, owner, [](ui::Window dialog, const ui::Message& m) {
    switch (m.id) {
      case ui::MessageId::kInitDialog: {
        const std::u16string title = lang::GetText(422);
        if (!title.empty()) ui::SetWindowText(dialog, title);
        ui::SetItemText(dialog, kInfoExit, lang::GetText(145));
        ui::CenterWindow(dialog, {}, 0, kAboveCentre);
        // Filled before the timer starts, as the first tick comes only after a second.
        FillSystemInformation(dialog);
        // The clock on it runs while it is open.
        ui::SetTimer(dialog, kInfoTimerId, kInfoTimerMs);
        return true;
      }
      case ui::MessageId::kTimer:
        if (m.param1 != kInfoTimerId) return false;
        FillSystemInformation(dialog);
        return true;
      case ui::MessageId::kCommand:
        if (m.param1 != kInfoExit) return false;
        // Stops the timer while its window still exists.
        ui::KillTimer(dialog, kInfoTimerId);
        ui::EndDialog(dialog, kInfoExit);
        return true;
      default:
        return false;
    }
  });
}

// Needs no timer or later filling: the notes are fixed and don't come from the string table.
int OpenReleaseNotes(ui::Window owner) {
  static constexpr const char16_t* kNotes[] = {
      u"***************** Minor Software Additions - Version 1.09 ****************",
      u"1.  Tower dryers now use J2-08 as dryer full switch.  J1-06 must be tied to +12VDC.",
      u"There is also a 15 second delay when fill switch changes position.",
      u"2.  Pending auto centering adjustment of center speed on 5-speed MC is now shown.",
      u"***************** Minor Software Additions - Version 1.08 ****************",
      u"1. Settings related to 5 speed MC settings are now retained through power cycling",
      u"2. Selection of up to 7000 BPH for towers is now available",
  };
  ui::DialogTemplate t;
  t.id = kReleaseNotesDialog;
  t.caption = u"Software Release Information - 30";
  t.width = 340;
  t.height = 150;
  int y = 6;
  for (const char16_t* line : kNotes) {
    // The id is -1 because nothing addresses these lines later. The seven lines start at y 6 to
    // 90; an eighth at 104 still fits, but a ninth at 118 would run to 128, into the button at
    // 124.
    t.items.push_back({ui::kStaticClass, line, -1, 6, y, 330, 10, ui::kStyleVisible});
    y += 14;
  }
  t.items.push_back({ui::kButtonClass, u"EXIT", kNotesExit, 140, 124, 60, 20});
  return ui::DialogBox(t, owner, [](ui::Window dialog, const ui::Message& m) {
    if (m.id == ui::MessageId::kInitDialog) {
      ui::CenterWindow(dialog, {}, 0, kAboveCentre);
      return true;
    }
    if (m.id == ui::MessageId::kCommand && m.param1 == kNotesExit) {
      ui::EndDialog(dialog, kNotesExit);
      return true;
    }
    return false;
  });
}

}  // namespace screens
