/*
 * Checks how settings are put together from defaults, environment variables and command-line
 * switches, and how they travel to a started program. Variables are looked up through a callback
 * over a map, so each test decides which ones are set. The later tests turn a Settings into
 * environment entries with SettingsEnvironment and parse those again as the child would. The
 * automation socket is the one value expected to change on that trip, because the child adds its
 * own name to it.
 */
#include "platform/settings.h"

#include <map>
#include <string>

#include "gtest/gtest.h"

namespace platform {
namespace {

// Puts a program name in front, as argv[0] would be, so callers list only the real arguments. The
// name matters: it becomes the socket suffix when PANEL_AUTOMATION is set.
ParsedOptions Parse(std::vector<std::string> args, const std::map<std::string, std::string>& env) {
  args.insert(args.begin(), "Dryer.exe");
  // Answers like getenv: null for an unset variable, which differs from one set to an empty
  // string. The pointer refers into env, which outlives the call.
  return ParseCommonOptions(args, [&env](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  });
}

TEST(SettingsTest, OptionsOverrideTheEnvironmentWhichOverridesDefaults) {
  const Settings defaults = DefaultSettings();
  // Only the tail is pinned, which leaves the base folder open.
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

  // Covers both spellings, a value as the next word and one after "=", with a program word in
  // between. The final --root has no value and would be an error if it were still read as a
  // switch. No --file-manager is given, so that setting must still come from the environment.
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

  // The switch is the last word, so there is no value to take; the message has to name it.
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

// The final comparison covers the whole struct, so a setting lost on the way shows up only if it
// differs from its default here. Give any new setting such a value too.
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
    // Splits at the first "=", so a value may itself contain that character.
    map[e.substr(0, eq)] = e.substr(eq + 1);
  }
  // No name is passed to the parser below, so the socket suffix comes from this path: file name
  // Child, lower-cased to .child.
  std::vector<std::string> args = {"/usr/bin/Child"};
  ParsedOptions back = ParseCommonOptions(args, [&map](const char* name) -> const char* {
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second.c_str();
  });
  // The child serves its own channel beside the parent's.
  s.automation_socket = "/run/a.sock.child";
  // The socket in s was altered only after its environment had been taken, so the suffix in back
  // must have been added while parsing.
  EXPECT_EQ(back.settings, s);
}

// A script drives CopyTellanFiles, which starts Nodeflash, which starts a
// third program: each listens beside the one that started it, never on its
// parent's socket, and an explicit switch wins.
TEST(SettingsTest, ProgramsStartedByProgramsChainTheirChannels) {
  // Returns the settings a program called name would end up with when started by parent with the
  // given arguments.
  auto child_of = [](const Settings& parent, std::string_view name,
                     std::vector<std::string> args = {}) {
    std::map<std::string, std::string> env;
    for (const std::string& e : SettingsEnvironment(parent)) {
      env[e.substr(0, e.find('='))] = e.substr(e.find('=') + 1);
    }
    // This file name differs from every name passed in, so a suffix of .whatever would show that
    // the explicit name was ignored.
    args.insert(args.begin(), "/opt/panel/bin/whatever");
    return ParseCommonOptions(
               args,
               [&env](const char* n) -> const char* {
                 auto it = env.find(n);
                 return it == env.end() ? nullptr : it->second.c_str();
               },
               name)
        .settings;
  };
  // A socket given by switch is used exactly as written; only one inherited through the
  // environment gains a suffix.
  const Settings top = Parse({"--automation", "/tmp/p.sock", "--headless"}, {}).settings;
  EXPECT_EQ(top.automation_socket, "/tmp/p.sock");
  const Settings child = child_of(top, "Nodeflash");
  EXPECT_EQ(child.automation_socket, "/tmp/p.sock.nodeflash");
  EXPECT_TRUE(child.headless);
  const Settings grandchild = child_of(child, "CopyTellanFiles");
  // Suffixes add up by generation: /tmp/p.sock, then .nodeflash, then .copytellanfiles.
  EXPECT_EQ(grandchild.automation_socket, "/tmp/p.sock.nodeflash.copytellanfiles");
  EXPECT_TRUE(grandchild.headless);
  EXPECT_EQ(child_of(child, "x", {"--automation=/tmp/own"}).automation_socket, "/tmp/own");
  // Without a name the executable's file name serves.
  EXPECT_EQ(Parse({}, {{"PANEL_AUTOMATION", "/tmp/q"}}).settings.automation_socket,
            "/tmp/q.dryer.exe");
  // An empty variable means no channel at all; treating it as a path would give ".dryer.exe".
  EXPECT_TRUE(Parse({}, {{"PANEL_AUTOMATION", ""}}).settings.automation_socket.empty());
}

TEST(SettingsTest, HeadlessVariableTakesTheUsualWordsForYes) {
  // Being set is not enough: the word decides, and an empty value counts as no.
  const struct {
    const char* value;
    bool headless;
  } cases[] = {{"1", true},  {"yes", true}, {"true", true}, {"on", true},
               {"0", false}, {"no", false}, {"", false},    {"off", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(Parse({}, {{"PANEL_HEADLESS", c.value}}).settings.headless, c.headless) << c.value;
  }
}

}  // namespace
}  // namespace platform
