// A running panel on a headless desktop with a virtual clock: the real
// start-up and message loop, a panel root of its own in a temporary
// folder, and no dryer link unless a test brings one.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lang/string_table.h"
#include "link/command_items.h"
#include "link/status_frame.h"
#include "platform/registry.h"
#include "platform/settings.h"
#include "platform/ui/dialog.h"
#include "platform/ui/headless_harness.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "shell/main_window.h"
#include "shell/plug_ins.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/window_set.h"
#include "temp_panel_root.h"

namespace shell_test {

namespace ui = platform::ui;
namespace draw = platform::draw;

// The gtest name of a parameterised case: its description with every
// character other than a letter or a digit made '_'.
struct CaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    std::string name = info.param.name;
    for (char& ch : name) {
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
  }
};

// The items of the next command message by frame offset, as the link would
// send them now (the message is built, so items sent once are spent).
inline std::map<int, std::vector<std::uint8_t>> NextMessage(dryer_link::LinkState& link) {
  std::array<std::uint8_t, dryer_link::kTransmitBufferSize> buffer{};
  std::map<int, std::vector<std::uint8_t>> items;
  if (!dryer_link::BuildCommandMessage(link, buffer.data())) return items;
  std::size_t at = 2;
  for (int i = 0; i < buffer[1]; ++i) {
    const int offset = buffer[at] << 8 | buffer[at + 1];
    const std::size_t length = buffer[at + 2];
    at += dryer_link::kItemHeaderSize;
    items[offset].assign(buffer.begin() + static_cast<std::ptrdiff_t>(at),
                         buffer.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  }
  return items;
}

class PanelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.Ok());
    root_.UseInThisProcess();
    registry_ =
        std::make_unique<platform::Registry>(shell::RegistryFolder(platform::CurrentSettings()));
    platform::SetProgramRegistry(registry_.get());
    lang::ResetLanguageState();
  }

  void TearDown() override {
    harness_.reset();
    shell::SetState(nullptr);
    shell::InstallPlugIns({});
    shell::ResetWindowSet();
    shell::ResetMainWindow();
    platform::SetProgramRegistry(nullptr);
  }

  // Starts the panel as the program does, then runs its message loop on
  // the GUI thread.
  void Start(shell::PlugIns plug_ins = {}, shell::LinkOpener open_link = {}) {
    harness_ = std::make_unique<ui::HeadlessHarness>(
        [this, plug_ins = std::move(plug_ins), open_link = std::move(open_link)]() mutable {
          started_ = shell::StartPanel(state_, std::move(plug_ins), open_link).has_value();
        });
    ASSERT_TRUE(started_);
    harness_->Start([this] { shell::RunPanelLoop(state_); });
  }

  ui::HeadlessHarness& H() { return *harness_; }

  bool Visible(shell::WindowId id) {
    return H().Gui([id] { return ui::IsWindowVisible(shell::WindowOf(id)); });
  }
  bool Visible(ui::Window w) {
    return H().Gui([w] { return ui::IsWindowVisible(w); });
  }

  // The status copy as a frame would leave it (between frames).
  void SetStatus(dryer_link::Field field, int value) {
    state_.link.status.WriteByte(field.offset, static_cast<std::uint8_t>(value));
  }

  // The screen point at the middle of a control.
  draw::Point CentreOf(ui::Window control) {
    return H().Gui([control] {
      const draw::Rect r = ui::GetWindowRect(control);
      const ui::Window parent = ui::GetParent(control);
      return ui::ClientToScreen(parent, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    });
  }

  // The client area of window `id` as the operator sees it: its part of
  // the composed screen, with whatever lies over it.
  draw::Surface ClientPicture(shell::WindowId id) {
    const draw::Surface shot = H().Screenshot();
    const draw::Rect r = H().Gui([id] {
      const ui::Window w = shell::WindowOf(id);
      const draw::Rect client = ui::GetClientRect(w);
      const draw::Point at = ui::ClientToScreen(w, {0, 0});
      return draw::Rect{at.x, at.y, at.x + client.right, at.y + client.bottom};
    });
    draw::Surface picture(r.right - r.left, r.bottom - r.top);
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) picture.Set(x - r.left, y - r.top, shot.At(x, y));
    }
    return picture;
  }

  int TopDialogTemplate() {
    return H().Gui([] {
      const auto stack = ui::ModalStack();
      return stack.empty() ? 0 : ui::GetDialogTemplateId(stack.back());
    });
  }

  bool OpenBox(ui::MessageBoxInfo& info) {
    return H().Gui([&info] { return ui::GetOpenMessageBox(info); });
  }

  void Answer(std::u16string_view label) {
    H().Start([label] { ui::AnswerMessageBox(label); });
  }

  test_support::TempPanelRoot root_{"shell_test"};
  std::unique_ptr<platform::Registry> registry_;
  shell::ShellState state_;
  bool started_ = false;
  std::unique_ptr<ui::HeadlessHarness> harness_;
};

}  // namespace shell_test
