// A panel root of its own for one test, in a fresh temporary folder:
//   <dir>/panel/Hard Disk   the panel's root `\` with its disk (an "ICOP" panel)
//   <dir>/usb               the flash drive
// removed with everything in it when the object goes. A test either hands
// it to child programs (`ProgramArgs`) or makes it this process's panel
// root for its lifetime (`UseInThisProcess`).
#pragma once

#include <string>
#include <vector>

#include "platform/settings.h"

namespace test_support {

class TempPanelRoot {
 public:
  // `prefix` names the folder in /tmp, for a person looking at leftovers.
  explicit TempPanelRoot(const std::string& prefix = "panel_test");
  ~TempPanelRoot();
  TempPanelRoot(const TempPanelRoot&) = delete;
  TempPanelRoot& operator=(const TempPanelRoot&) = delete;

  // False when the folder could not be made (the test should stop).
  bool Ok() const { return !dir_.empty(); }
  // The temporary folder; room for sockets, logs and pictures of the test.
  const std::string& Dir() const { return dir_; }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string PanelRoot() const { return dir_ + "/panel"; }
  std::string Disk() const { return dir_ + "/panel/Hard Disk"; }
  std::string Usb() const { return dir_ + "/usb"; }

  // Copies the language folders (English and every other language the
  // build generates) and the common pictures (target language_data) onto
  // the disk, as an installed panel has them. False, with the reason in
  // `error`, when they are missing. (Named for English, which every test
  // relies on; the other languages come along.)
  bool InstallEnglish(std::string* error = nullptr) const;

  // Writes the language configuration file naming `language` ("Russian"),
  // as the language selection leaves it. False when it cannot be written.
  bool SelectLanguage(const std::string& language) const;

  // "--root ROOT --usb USB" for a program of the suite.
  std::vector<std::string> ProgramArgs() const;

  // Makes this the panel root and flash drive of this process until the
  // object goes; the settings before are restored then.
  void UseInThisProcess();

 private:
  std::string dir_;
  bool settings_changed_ = false;
  platform::Settings saved_settings_;
};

}  // namespace test_support
