#include "shell/startup.h"

#include <iostream>

#include "lang/string_table.h"
#include "link/status_frame.h"
#include "platform/clock_setting.h"
#include "platform/registry.h"
#include "platform/single_instance.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"
#include "shell/link_hooks.h"
#include "shell/main_window.h"
#include "shell/panel_settings.h"
#include "shell/ticks.h"
#include "shell/window_set.h"

namespace shell {

namespace ui = platform::ui;
namespace f = dryer_link;

namespace {

constexpr int kReferenceGrainTemp = 105;
// Bits 5 and 7 of `status_flags_a` until the first frame says otherwise.
constexpr std::uint8_t kStatusFlagsABeforeFirstFrame = 0xA0;

ShellScreenHooks g_hooks;

}  // namespace

std::optional<Panel> StartPanel(ShellState& state, PlugIns plug_ins, const LinkOpener& open_link) {
  SetState(&state);
  InstallPlugIns(std::move(plug_ins));

  RegisterMainWindowClass();
  Panel panel;
  panel.main_window = CreateMainWindow();
  if (!panel.main_window) return std::nullopt;

  InstalledPlugIns().shutdown_history->PrepareVolume();
  LoadPanelSettings(platform::ProgramRegistry(), state.panel_settings);
  state.view_flag = state.panel_settings.screen_view_selection;
  CreateWindowSet(panel.main_window);

  if (open_link) panel.link = open_link(state.link, g_hooks);
  if (panel.link) {
    f::DryerLink* link = panel.link.get();
    state.signal_exchange = [link] { link->SignalExchange(); };
  }

  state.reference_grain_temp = kReferenceGrainTemp;
  StartTicks();
  InstalledPlugIns().shutdown_history->Open();
  ui::InvalidateWindow(panel.main_window, true);
  ui::UpdateWindow(panel.main_window);
  ui::BringWindowToTop(panel.main_window);
  state.link.status.WriteByte(f::kStatusFlagsA.offset, kStatusFlagsABeforeFirstFrame);
  lang::ReadLanguageConfig();
  return panel;
}

void ServeLinkRequests(ShellState& state) {
  // Found again by class: the requests are served only while a main
  // window exists.
  // Taken with one exchange, so a request raised again meanwhile by the
  // communication thread is never lost.
  if (state.link.TakeOpenMeterRollRequest()) {
    ui::SendCommand(ui::FindWindowByClass(kMainWindowClass), kCmdOpenMeterRoll);
  }
  if (state.defaults_prompt_dismissed.load() == 0 && state.link.TakeDefaultsPromptRequest()) {
    ui::SendCommand(ui::FindWindowByClass(kMainWindowClass), kCmdDefaultsPrompt);
  }
}

int RunPanelLoop(ShellState& state) {
  ui::QueuedMessage queued;
  while (ui::GetMessage(queued)) {
    ui::DispatchMessage(queued);
    ServeLinkRequests(state);
  }
  return queued.message.param1;
}

std::string RegistryFolder(const platform::Settings& settings) {
  return settings.panel_root + "/Registry";
}

namespace {

// The operator's clock setting outlives the program, as the panel's own
// clock would. A headless panel (tests, demonstrations) keeps it as an offset
// only, so that it never sets the clock of the machine it runs on. A damaged
// file is reported where it is read and counts as no setting.
void KeepClockSetting(const platform::Settings& settings) {
  const std::string path = settings.panel_root + "/ClockOffset";
  (void)(settings.headless ? platform::RealClockSetting().UseOffsetFile(path)
                           : platform::SetClockOffsetFile(path));
}

}  // namespace

int RunDryer(const platform::Settings& settings, const ui::UiOptions& ui_options,
             PlugIns plug_ins) {
  platform::SingleInstance instance(kProgramName, settings.panel_root);
  if (!instance.IsFirst()) {
    // The earlier instance stays where it is when it does not answer; this
    // start ends either way.
    (void)instance.AskFirstToFront();
    return 0;
  }
  platform::Registry registry(RegistryFolder(settings));
  platform::SetProgramRegistry(&registry);
  KeepClockSetting(settings);

  ui::UiHost host(ui_options, "Dryer");
  ui::Desktop& desktop = host.GetDesktop();
  instance.SetBringToFrontHandler([&desktop] {
    desktop.PostToGui([] { ui::BringWindowToTop(ui::FindWindowByClass(kMainWindowClass)); });
  });

  // The program-wide state lives until the process ends.
  static ShellState state;
  const std::string device = settings.com1_device;
  std::optional<Panel> panel =
      StartPanel(state, std::move(plug_ins), [&device](f::LinkState& link, f::ScreenHooks& hooks) {
        return f::OpenDryerLink(link, hooks, device);
      });
  if (!panel) return 0;
  const int code = RunPanelLoop(state);
  instance.SetBringToFrontHandler({});
  panel.reset();
  platform::SetProgramRegistry(nullptr);
  return code;
}

}  // namespace shell
