// dryer: the operator-panel program.
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>

#include "dryer/screen_table.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "platform/ui/ui_options.h"
#include "remote/mqtt/fleet_telemetry.h"
#include "remote/mqtt/mqtt_options.h"
#include "remote/remote_feed.h"
#include "remote/web/panel_web_view.h"
#include "remote/web/web_options.h"
#include "shell/shell_state.h"
#include "shell/startup.h"

namespace {

void PrintHelp() {
  std::cout << "Usage: dryer [options]\n\n"
               "The grain dryer's operator panel. It talks to the dryer's Display I/O node\n"
               "on the serial device given by --port (or PANEL_COM1), every 350 ms.\n\n"
               "Options:\n"
            << platform::CommonOptionsHelp() << remote::web::WebOptionsHelp()
            << "  --help               this text\n\n"
            << remote_mqtt::MqttOptionsHelp();
}

// The watchers outside the panel (the web view, the fleet telemetry). Each
// adds its listener to `feed` here, in a block of its own, when its options
// ask for it, and takes the arguments it reads out of `options.rest`; a
// malformed option is an error. Without listeners the feed is never ticked.
platform::Status AttachRemoteListeners([[maybe_unused]] remote::RemoteFeed& feed,
                                       [[maybe_unused]] platform::ParsedOptions& options) {
  // The web view (the README's "Watching the panel from a browser"): --web,
  // --web-cert, --web-key, --set-web-token.
  {
    remote::web::ParsedWebOptions web = remote::web::ParseWebOptions(options.rest, std::getenv);
    if (!web.status) return web.status;
    options.rest = std::move(web.rest);
    if (web.options.set_token) {
      // A command of its own: nothing of the panel has started yet.
      std::exit(remote::web::SetWebToken(options.settings, std::cin, std::cout));
    }
    if (web.options.enabled) {
      // Without its view the panel still runs: it is the dryer's control.
      auto view = remote::web::StartPanelWebView(web.options, options.settings);
      if (view) {
        feed.AddListener(*view);
      } else {
        std::cerr << "dryer: the web view did not start: " << view.status() << "\n";
      }
    }
  }

  // Fleet telemetry (src/remote/mqtt/README.md): off unless --mqtt names a
  // broker. The feed keeps it; it says "offline" when main ends.
  const platform::Result<remote_mqtt::MqttOptions> mqtt = remote_mqtt::TakeMqttOptions(
      options.rest, [](const char* name) { return std::getenv(name); }, remote_mqtt::HostPanelId());
  if (!mqtt) return mqtt.status();
  if (auto telemetry = remote_mqtt::StartFleetTelemetry(*mqtt)) feed.AddListener(telemetry);

  return {};
}

}  // namespace

int main(int argc, char** argv) {
  platform::ParsedOptions options = platform::ParseCommonOptions(argc, argv, shell::kProgramName);
  if (options.help) {
    PrintHelp();
    return 0;
  }
  if (!options.status) {
    std::cerr << "dryer: " << options.status.message() << " (see --help)\n";
    return 2;
  }
  remote::RemoteFeed remote_feed([] { return remote::TakeSnapshot(shell::State()); },
                                 [] { return platform::ProgramClock().NowMs(); });
  if (const platform::Status attached = AttachRemoteListeners(remote_feed, options); !attached) {
    std::cerr << "dryer: " << attached.message() << " (see --help)\n";
    return 2;
  }
  if (!options.rest.empty()) {
    std::cerr << "dryer: unknown argument " << options.rest.front() << " (see --help)\n";
    return 2;
  }
  platform::SetSettings(options.settings);
  if (const platform::Status prepared = platform::PrepareDefaultFolders(options.settings);
      !prepared) {
    std::cerr << "dryer: cannot create the panel folders under " << options.settings.panel_root
              << ": " << prepared << "\n";
  }

  const platform::ui::UiOptions ui_options = platform::ui::UiOptionsFrom(options.settings);
  platform::ui::ExportUiOptions(ui_options);
  shell::PlugIns plug_ins = dryer::PanelPlugIns();
  if (remote_feed.HasListeners()) plug_ins.remote_tick = [&remote_feed] { remote_feed.Tick(); };
  return shell::RunDryer(options.settings, ui_options, std::move(plug_ins));
}
