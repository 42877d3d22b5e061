/*
 * Builds a complete set of language folders beside the one in use, then puts it in place by
 * renaming folders. InstallLanguages checks for the English strings, clears an old staging folder,
 * has StageLanguages fill a new one through CopyFolder, and calls SwapIn last. Problems on the way
 * are collected in the shared CopyOutcome rather than ending the copy, and the number of failures
 * added during staging decides whether the swap may happen. The stop signal is read between files;
 * once SwapIn begins, it is no longer looked at.
 */
#include "installer/language_install.h"

#include "common/disk_path.h"

namespace installer {

namespace {

constexpr const char* kStagingName = "Languages.STAGING";
constexpr const char* kRetiredName = "Languages.RETIRED";

std::string Join(const std::string& folder, const std::string& name) {
  return folder + "\\" + name;
}

// Copies every file of `source` into `target`, the bar counting the
// entries handled. False when stopped between two files.
bool CopyFolder(const platform::PanelFs& fs, const std::string& source, const std::string& target,
                ProgressView& view, StopSignal& stop, CopyOutcome& outcome) {
  // FilesOf records refused entries as failures, so one link in a source folder is enough to keep
  // the new languages out, although the bar doesn't count it. A missing folder gives an empty
  // list: the bar is set to 0 of 0 and the folder counts as done.
  const std::vector<std::string> files = FilesOf(fs, source, outcome);
  const int count = static_cast<int>(files.size());
  view.SetLanguageBar(0, count);
  int handled = 0;
  for (const std::string& file : files) {
    if (stop.Stopped()) return false;
    // A file that fails doesn't end the loop. CopyOneFile has noted the failure, and the bar still
    // moves on.
    if (CopyOneFile(fs, Join(source, file), Join(target, file), outcome)) ++outcome.copied;
    view.SetLanguageBar(++handled, count);
  }
  // Asked once more so that a stop during the last file, or with an empty folder, isn't taken for
  // a finished copy.
  return !stop.Stopped();
}

bool MakeFolder(const platform::PanelFs& fs, const std::string& folder, CopyOutcome& outcome) {
  if (auto made = fs.CreateFolder(folder); !made) {
    outcome.failures.push_back(folder + ": " + made.message());
    return false;
  }
  return true;
}

// Copies every language into `staging`. False when stopped.
bool StageLanguages(const platform::PanelFs& fs, const std::string& usb_languages,
                    const std::string& staging, ProgressView& view, StopSignal& stop,
                    CopyOutcome& outcome) {
  for (const Language& language : kLanguages) {
    const std::string source = Join(usb_languages, language.code);
    const std::string target = Join(staging, language.code);
    const std::string name = language.name;
    // Parent folder first, then its two subfolders. A language whose folders can't be made is
    // skipped, yet MakeFolder's failure line still blocks the swap at the end.
    if (!MakeFolder(fs, target, outcome) || !MakeFolder(fs, Join(target, "Bitmaps"), outcome) ||
        !MakeFolder(fs, Join(target, "WarningBitmaps"), outcome)) {
      continue;
    }
    // The chain ends at the first CopyFolder that was stopped. Append returns nothing, so the
    // comma with true lets it stand between the copies. CopyFolder runs four times here, so the
    // bar starts again from 0 four times per language.
    const bool done =
        CopyFolder(fs, source, target, view, stop, outcome) &&
        (view.Append("Copying " + name + " graphic files..."), true) &&
        CopyFolder(fs, Join(source, "Bitmaps"), Join(target, "Bitmaps"), view, stop, outcome) &&
        (view.Append("Copying " + name + " shutdown help files..."), true) &&
        CopyFolder(fs, Join(source, "WarningBitmaps"), Join(target, "WarningBitmaps"), view, stop,
                   outcome) &&
        (view.Append("Copying " + name + " root language files..."), true) &&
        CopyFolder(fs, source, target, view, stop, outcome);
    if (!done) return false;
  }
  return true;
}

// Puts the staged languages in place of the old ones; the old ones come
// back when the new ones cannot be moved in.
bool SwapIn(const platform::PanelFs& fs, const std::string& staging, CopyOutcome& outcome) {
  const std::string live = common::DiskPath(fs, "Languages");
  const std::string retired = common::DiskPath(fs, kRetiredName);
  // Removal of the retired folder after a swap isn't checked, so one may be left over; it has to
  // go before the name can be used again.
  if (fs.Exists(retired)) (void)fs.RemoveFolderTree(retired);
  const bool had_old = fs.Exists(live);
  if (had_old) {
    if (auto moved = fs.Move(live, retired); !moved) {
      outcome.failures.push_back(live + ": " + moved.message());
      return false;
    }
  }
  // Between the two moves there is no live folder. If this one fails, the retired folder is moved
  // back under the live name.
  if (auto moved = fs.Move(staging, live); !moved) {
    outcome.failures.push_back(live + ": " + moved.message());
    if (had_old) (void)fs.Move(retired, live);
    return false;
  }
  if (had_old) (void)fs.RemoveFolderTree(retired);
  return true;
}

}  // namespace

// The comparison is exact, so "german" gives "EN" while "German" gives "DE". The returned view
// points into the constant table and stays valid.
std::string_view LanguageCode(std::string_view name) {
  for (const Language& language : kLanguages) {
    if (name == language.name) return language.code;
  }
  return "EN";
}

bool InstallLanguages(const platform::PanelFs& fs, const std::string& usb_languages,
                      ProgressView& view, StopSignal& stop, CopyOutcome& outcome) {
  const std::string english = Join(usb_languages, kEnglishStrings);
  if (!fs.Exists(english) || fs.IsFolder(english)) {
    const std::string text = "Languages not installed: " + english + " is missing.";
    view.Append(text);
    outcome.failures.push_back(text);
    return false;
  }
  const std::string staging = common::DiskPath(fs, kStagingName);
  if (fs.Exists(staging)) (void)fs.RemoveFolderTree(staging);
  view.Append("Creating main language directory...");
  view.ShowLanguageProgress();
  // The outcome may already hold failures from earlier copying, so only the growth counts:
  // entering with 2 and still having 2 after staging allows the swap, 3 forbids it.
  const std::size_t failures_before = outcome.failures.size();
  if (!MakeFolder(fs, staging, outcome)) return false;
  if (!StageLanguages(fs, usb_languages, staging, view, stop, outcome)) {
    // Set on this path alone, which lets the caller tell a cancelled installation from a failed
    // one, as both return false.
    outcome.cancelled = true;
    (void)fs.RemoveFolderTree(staging);
    return false;
  }
  // Any file missing from the staged languages keeps the old ones: a
  // language with holes shows blank buttons.
  if (outcome.failures.size() != failures_before || !fs.Exists(Join(staging, kEnglishStrings))) {
    view.Append("Languages not installed: not every language file could be copied.");
    (void)fs.RemoveFolderTree(staging);
    return false;
  }
  if (!SwapIn(fs, staging, outcome)) {
    (void)fs.RemoveFolderTree(staging);
    return false;
  }
  view.Append("Languages Installation Complete...");
  return true;
}

}  // namespace installer
