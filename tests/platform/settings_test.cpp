#include "platform/settings.h"

#include <map>
#include <string>

#include "gtest/gtest.h"

namespace platform {
namespace {

ParsedOptions Parse(std::vector<std::string> args, const std::map<std::string, std::string>& env) {
  args.insert(args.begin(), "Dryer.exe");
  return ParseCommonOptions(args, [&env](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  });
}

TEST(SettingsTest, OptionsOverrideTheEnvironmentWhichOverridesDefaults) {
  const Settings defaults = DefaultSettings();
  EXPECT_TRUE(defaults.panel_root.ends_with("var/panel"));
  EXPECT_TRUE(defaults.usb_dir.ends_with("var/usb"));
  EXPECT_EQ(defaults.file_manager, "xdg-open");
  EXPECT_FALSE(defaults.headless);

  const std::map<std::string, std::string> env = {{"PANEL_ROOT", "/srv/panel"},
                                                  {"PANEL_USB", "/media/stick"},
                                                  {"PANEL_COM1", "/dev/ttyUSB0"},
                                                  {"PANEL_FILE_MANAGER", "pcmanfm"},
                                                  {"PANEL_HEADLESS", "1"}};
  ParsedOptions from_env = Parse({}, env);
  EXPECT_EQ(from_env.settings.panel_root, "/srv/panel");
  EXPECT_EQ(from_env.settings.usb_dir, "/media/stick");
  EXPECT_EQ(from_env.settings.com1_device, "/dev/ttyUSB0");
  EXPECT_EQ(from_env.settings.file_manager, "pcmanfm");
  EXPECT_TRUE(from_env.settings.headless);

  ParsedOptions opts = Parse(
      {"--root", "/tmp/r", "SCAN", "--usb=/tmp/u", "--port", "/dev/pts/3", "--", "--root"}, env);
  EXPECT_TRUE(opts.status) << opts.status;
  EXPECT_EQ(opts.settings.panel_root, "/tmp/r");
  EXPECT_EQ(opts.settings.usb_dir, "/tmp/u");
  EXPECT_EQ(opts.settings.com1_device, "/dev/pts/3");
  EXPECT_EQ(opts.settings.file_manager, "pcmanfm");
  // A program's own words stay, in order; "--" passes the rest through.
  EXPECT_EQ(opts.rest, (std::vector<std::string>{"SCAN", "--root"}));
  EXPECT_FALSE(opts.help);
}

TEST(SettingsTest, FoldersBecomeAbsoluteAndMistakesAreReported) {
  ParsedOptions rel = Parse({"--root", "some/where"}, {});
  EXPECT_TRUE(rel.settings.panel_root.starts_with("/"));
  EXPECT_TRUE(rel.settings.panel_root.ends_with("some/where"));

  const ParsedOptions missing = Parse({"--port"}, {});
  EXPECT_EQ(missing.status.code(), kErrorInvalidParameter);
  EXPECT_NE(missing.status.message().find("--port"), std::string::npos);
  EXPECT_TRUE(Parse({"--help"}, {}).help);
  EXPECT_FALSE(Parse({}, {{"PANEL_HEADLESS", "0"}}).settings.headless);

  const std::string help = CommonOptionsHelp();
  for (const char* word : {"--root", "--usb", "--port", "PANEL_ROOT", "PANEL_USB", "PANEL_COM1",
                           "--file-manager", "--headless"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
}

TEST(SettingsTest, ChildEnvironmentCarriesEverySetting) {
  Settings s = DefaultSettings();
  s.panel_root = "/p";
  s.usb_dir = "/u";
  s.com1_device = "/dev/x";
  s.file_manager = "fm --new";
  s.automation_socket = "/run/a.sock";
  s.headless = true;
  std::vector<std::string> env = SettingsEnvironment(s);
  std::map<std::string, std::string> map;
  for (const std::string& e : env) {
    const auto eq = e.find('=');
    map[e.substr(0, eq)] = e.substr(eq + 1);
  }
  std::vector<std::string> args = {"x"};
  ParsedOptions back = ParseCommonOptions(args, [&map](const char* name) -> const char* {
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second.c_str();
  });
  EXPECT_EQ(back.settings, s);
}

}  // namespace
}  // namespace platform
