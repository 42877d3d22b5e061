/*
 * Moves the display preferences between registry bytes and PanelSettings; values are saved
 * unchecked, so range limits apply only on load.
 */
#include "shell/panel_settings.h"

namespace shell {

void LoadPanelSettings(const platform::Registry& registry, PanelSettings& settings) {
  if (!registry.KeyExists(kPanelSettingsKey)) return;
  if (auto v = registry.ReadByte(kPanelSettingsKey, kGraphHorizontalScale)) {
    settings.graph_horizontal_scale = *v >= 4 ? 0 : *v;
  }
  if (auto v = registry.ReadByte(kPanelSettingsKey, kGraphTracesOnOff)) {
    // The mask keeps the six GraphTrace bits: a stored 0xC5 adds only 0x05.
    settings.graph_traces |= static_cast<std::uint8_t>(*v & 0x3Fu);
  }
  if (auto v = registry.ReadByte(kPanelSettingsKey, kTempDataLogSampleTime)) {
    // 0 would log every second.
    settings.sample_time_minutes = (*v > 15 || *v == 0) ? 5 : *v;
  }
  if (auto v = registry.ReadByte(kPanelSettingsKey, kScreenViewSelection)) {
    settings.screen_view_selection = *v == 1 ? 1 : 0;
  }
}

void SavePanelSetting(platform::Registry& registry, std::string_view value_name,
                      std::uint8_t value) {
  if (!registry.CreateKey(kPanelSettingsKey)) return;
  (void)registry.WriteByte(kPanelSettingsKey, value_name, value);
}

}  // namespace shell
