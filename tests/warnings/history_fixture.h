// A panel root with the English warnings of three nodes, a state block and
// a virtual program clock: what the history's store and screen read.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "lang/lang_fixture.h"
#include "platform/clock.h"
#include "platform/virtual_clock.h"
#include "shell/shell_state.h"
#include "warnings/shutdown_history.h"

namespace warnings_test {

inline platform::LocalTime At(int hour, int minute = 0) {
  return {2026, 1, 15, hour, minute, 0, 0, 4};
}

class HistoryFixture : public lang_test::PanelRootTest {
 protected:
  void SetUp() override {
    lang_test::PanelRootTest::SetUp();
    shell::SetState(&state_);
    platform::SetProgramClock(&clock_);
    PutWarnings("WarningsDIO.txt", 1, u"DISPLAY WATCHDOG TRIPPED");
    PutWarnings("WarningsMIO.txt", 14, u"MAIN I/O EMERGENCY STOP");
    PutWarnings("WarningsMC.txt", 15, u"MOISTURE SENSOR FAILED");
    warnings::PrepareShutdownHistory();
  }
  void TearDown() override {
    platform::SetProgramClock(nullptr);
    shell::SetState(nullptr);
    lang_test::PanelRootTest::TearDown();
  }

  // Warnings 1..6 of `node`, each "NNWW <wording> <W>".
  void PutWarnings(const std::string& file, int node, const std::u16string& wording) {
    Put(Disk() / "Languages" / "EN" / file, lang_test::Utf16File(Lines(7, [&](int line) {
          if (line == 1) return std::u16string(u"header");
          return Text(node, line - 1, wording);
        })));
  }
  static std::u16string Text(int node, int warning, const std::u16string& wording) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%02X%02X ", node, warning);
    return U(hex) + wording + U(" " + std::to_string(warning));
  }
  std::string UsbFile() const { return root_.Usb() + "/DryerShutdownHistory.txt"; }

  shell::ShellState state_;
  platform::VirtualClock clock_{At(8)};
};

}  // namespace warnings_test
