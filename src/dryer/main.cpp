// dryer: the operator-panel program.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "dryer/screen_table.h"
#include "platform/settings.h"
#include "platform/ui/ui_options.h"
#include "remote/mqtt/fleet_telemetry.h"
#include "remote/mqtt/mqtt_options.h"
#include "shell/startup.h"

namespace {

void PrintHelp() {
  std::cout << "Usage: dryer [options]\n\n"
               "The grain dryer's operator panel. It talks to the dryer's Display I/O node\n"
               "on the serial device given by --port (or PANEL_COM1), every 350 ms.\n\n"
               "Options:\n"
            << platform::CommonOptionsHelp() << "  --help               this text\n\n"
            << remote_mqtt::MqttOptionsHelp();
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
  // The fleet telemetry's options (src/remote/mqtt/README.md).
  const platform::Result<remote_mqtt::MqttOptions> mqtt = remote_mqtt::TakeMqttOptions(
      options.rest, [](const char* name) { return std::getenv(name); }, remote_mqtt::HostPanelId());
  if (!mqtt) {
    std::cerr << "dryer: " << mqtt.status().message() << " (see --help)\n";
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
  // Fleet telemetry: off unless --mqtt names a broker.
  const std::shared_ptr<remote_mqtt::FleetTelemetry> telemetry =
      remote_mqtt::StartFleetTelemetry(*mqtt);

  // The telemetry goes with main's end: "offline", then disconnected.
  return shell::RunDryer(options.settings, ui_options, dryer::PanelPlugIns());
}
