// The copy of one program set from the flash drive to the disk, run on the
// copy worker's thread. Every file goes to a temporary name and is renamed
// into place (the platform's CopyFile); the set goes to a temporary folder
// that is renamed when complete, so a cut or cancelled copy never leaves a
// half set, a half "Dryer.exe" or a half system file. Only plain names and
// regular files are copied: a link, a device or a name that would lead
// elsewhere is refused and counted as a failure.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "installer/cleanup.h"
#include "installer/installer_view.h"
#include "platform/clock.h"
#include "platform/panel_fs.h"

namespace installer {

// Cancel, as the worker sees it: checked between files, and it cuts short
// the worker's waits.
class StopSignal {
 public:
  explicit StopSignal(platform::Clock& clock) : clock_(clock) {}
  void Stop();
  bool Stopped() const;
  // Waits `ms` on the program clock; false (at once) when stopped.
  bool Wait(platform::Millis ms);

 private:
  platform::Clock& clock_;
  mutable std::mutex mu_;
  std::condition_variable cv_;
  bool stopped_ = false;
};

// The worker's pause after each announced file, so the operator can read
// the list, and before the window closes after the languages.
inline constexpr platform::Millis kFilePauseMs = 1000;
inline constexpr platform::Millis kClosePauseMs = 3000;

struct CopyOutcome {
  int copied = 0;
  // One line per file that was not copied: what and why.
  std::vector<std::string> failures;
  bool cancelled = false;
  bool languages_installed = false;
};

// Copies the set `name` of the flash drive. `free_space` reads the disk's
// free bytes for the check made before anything is copied.
CopyOutcome CopyProgramSet(const platform::PanelFs& fs, const std::string& name, ProgressView& view,
                           StopSignal& stop, const FreeSpaceFn& free_space);

// --- shared with the language installation ---

// Copies one file, announced or not by the caller. Refuses names that are
// not plain and sources that are not regular files (links not followed);
// a refusal or a failed copy is added to `outcome.failures`.
bool CopyOneFile(const platform::PanelFs& fs, const std::string& from, const std::string& to,
                 CopyOutcome& outcome);

// The regular files of a folder with plain names, in listing order; the
// entries refused (links, odd names) are added to `outcome.failures`.
// Subfolders are skipped. A missing folder has none.
std::vector<std::string> FilesOf(const platform::PanelFs& fs, const std::string& folder,
                                 CopyOutcome& outcome);

}  // namespace installer
