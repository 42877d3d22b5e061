#include "installer/copy_worker.h"

#include <algorithm>
#include <filesystem>

#include "common/disk_path.h"
#include "installer/language_install.h"
#include "installer/program_sets.h"

namespace installer {

namespace {

// Beside the set's final folder; neither name matches "CAN_DRYER_P???", so
// a half copy is never taken for a set.
constexpr const char* kPartialSuffix = ".PARTIAL";
constexpr const char* kReplacedSuffix = ".REPLACED";

std::string Join(const std::string& folder, const std::string& name) {
  return folder + "\\" + name;
}

void Fail(CopyOutcome& outcome, const std::string& what, const std::string& why) {
  outcome.failures.push_back(what + ": " + why);
}

// Only a regular file itself: a link is refused even when it points at one.
bool IsRegularFile(const platform::PanelFs& fs, const std::string& path, std::string& why) {
  auto host = fs.HostPath(path);
  if (!host) {
    why = host.status().message();
    return false;
  }
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(*host, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  if (status.type() == std::filesystem::file_type::not_found) {
    why = "not found";
    return false;
  }
  if (status.type() != std::filesystem::file_type::regular) {
    why = status.type() == std::filesystem::file_type::symlink ? "a link, not copied"
                                                               : "not a regular file";
    return false;
  }
  return true;
}

// The search leaves out what the panel could not name (a name holding a
// separator, a link leading out of the drive); such entries are reported,
// never copied.
void ReportUnlisted(const platform::PanelFs& fs, const std::string& folder,
                    const std::vector<platform::FileInfo>& listed, CopyOutcome& outcome) {
  auto host = fs.HostPath(folder);
  if (!host) return;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(*host, ec)) {
    const std::string name = entry.path().filename().string();
    const bool seen = std::any_of(listed.begin(), listed.end(),
                                  [&](const platform::FileInfo& f) { return f.name == name; });
    if (!seen) Fail(outcome, Join(folder, name), "refused, not copied");
  }
}

void Announce(ProgressView& view, const std::string& set, const std::string& file) {
  view.Append("Copying " + set + "\\" + file + " to Hard Disk of Dryer.  Please wait.");
}

std::uint64_t FolderBytes(const platform::PanelFs& fs, const std::string& folder) {
  std::uint64_t bytes = 0;
  auto entries = fs.FindFiles(Join(folder, "*.*"));
  if (!entries) return 0;
  for (const platform::FileInfo& entry : *entries) {
    if (!entry.is_folder) bytes += entry.size;
  }
  return bytes;
}

// What the copy may write, in bytes: the set, the loader, the system files,
// the pictures, the manuals and the languages (each language twice: the
// staging copy stands beside the old languages until the swap).
std::uint64_t BytesNeeded(const platform::PanelFs& fs, const std::string& usb_set) {
  std::uint64_t bytes = FolderBytes(fs, usb_set) * 2;  // the set, and Nodeflash at most as much
  for (const char* folder : {"SystemFiles", "WarningBitmaps", "Manuals"}) {
    bytes += FolderBytes(fs, Join(usb_set, folder));
  }
  for (const Language& language : kLanguages) {
    const std::string folder = Join(Join(usb_set, "Languages"), language.code);
    bytes += FolderBytes(fs, folder) + FolderBytes(fs, Join(folder, "Bitmaps")) +
             FolderBytes(fs, Join(folder, "WarningBitmaps"));
  }
  return bytes;
}

bool EnoughSpace(const platform::PanelFs& fs, const std::string& usb_set, ProgressView& view,
                 const FreeSpaceFn& free_space, CopyOutcome& outcome) {
  const std::string root = common::HasHardDisk(fs) ? "\\Hard Disk" : "\\";
  const auto free_bytes = free_space(root);
  if (!free_bytes) return true;  // unknown: the copies themselves will tell
  const std::uint64_t free_kb = *free_bytes / 1024;
  const std::uint64_t needed_kb = (BytesNeeded(fs, usb_set) + 1023) / 1024;
  if (needed_kb <= free_kb) return true;
  const std::string text =
      "Not enough free space on the Hard Disk of Dryer: " + std::to_string(needed_kb) +
      " kB needed, " + std::to_string(free_kb) + " kB free.";
  view.Append(text);
  Fail(outcome, "free space", text);
  view.Tell({text + "\n Nothing was copied.", " HARD DISK FULL", Buttons::kOk, Icon::kWarning});
  return false;
}

// Step a: the set's top-level files into a temporary folder, renamed into
// place when every file is there.
void CopySetFolder(const platform::PanelFs& fs, const std::string& name, const std::string& usb_set,
                   ProgressView& view, StopSignal& stop, CopyOutcome& outcome) {
  const std::string final_folder = common::DiskPath(fs, name);
  const std::string partial = final_folder + kPartialSuffix;
  if (fs.Exists(partial)) (void)fs.RemoveFolderTree(partial);
  if (auto made = fs.CreateFolder(partial); !made) {
    Fail(outcome, final_folder, made.message());
    return;
  }
  for (const std::string& file : FilesOf(fs, usb_set, outcome)) {
    if (stop.Stopped()) break;
    Announce(view, name, file);
    if (CopyOneFile(fs, Join(usb_set, file), Join(partial, file), outcome)) ++outcome.copied;
    if (!stop.Wait(kFilePauseMs)) break;
  }
  if (stop.Stopped()) {
    outcome.cancelled = true;
    (void)fs.RemoveFolderTree(partial);
    return;
  }
  // The old copy of the same set steps aside only once the new one is whole.
  const std::string replaced = final_folder + kReplacedSuffix;
  const bool had_old = fs.Exists(final_folder);
  if (had_old) {
    if (fs.Exists(replaced)) (void)fs.RemoveFolderTree(replaced);
    if (auto moved = fs.Move(final_folder, replaced); !moved) {
      Fail(outcome, final_folder, moved.message());
      (void)fs.RemoveFolderTree(partial);
      return;
    }
  }
  if (auto moved = fs.Move(partial, final_folder); !moved) {
    Fail(outcome, final_folder, moved.message());
    if (had_old) (void)fs.Move(replaced, final_folder);
    (void)fs.RemoveFolderTree(partial);
    return;
  }
  if (had_old) (void)fs.RemoveFolderTree(replaced);
}

// Steps b and c: the loader and (on an ICOP panel) the system files.
void InstallLoaderAndSystemFiles(const platform::PanelFs& fs, const std::string& name,
                                 const std::string& usb_set, ProgressView& view,
                                 CopyOutcome& outcome) {
  view.Append("Installing Nodeflash.exe to Hard Disk");
  if (CopyOneFile(fs, Join(common::DiskPath(fs, name), "Nodeflash.exe"),
                  common::DiskPath(fs, "Nodeflash.exe"), outcome)) {
    ++outcome.copied;
  }
  view.Append("Attempting to Install System Files.");
  if (!common::HasHardDisk(fs)) return;  // an AB panel takes no system files
  const std::string system = Join(usb_set, "SystemFiles");
  struct SystemFile {
    const char* line;
    const char* name;
  };
  for (const SystemFile& file : {SystemFile{"Installing \\Hard Disk\\nk.bin", "nk.bin"},
                                 SystemFile{"\\Hard Disk\\config.sys", "config.sys"}}) {
    view.Append(file.line);
    // A set without system files leaves the panel's own in place.
    if (!fs.Exists(Join(system, file.name))) continue;
    if (CopyOneFile(fs, Join(system, file.name), common::DiskPath(fs, file.name), outcome)) {
      ++outcome.copied;
    }
  }
}

// Steps d and e: every file of a set's subfolder into the disk folder.
void CopyExtraFolder(const platform::PanelFs& fs, const std::string& name,
                     const std::string& usb_set, const char* folder, ProgressView& view,
                     StopSignal& stop, CopyOutcome& outcome) {
  const std::string source = Join(usb_set, folder);
  const std::string target = common::DiskPath(fs, folder);
  if (auto made = fs.CreateFolder(target); !made) {
    Fail(outcome, target, made.message());
    return;
  }
  for (const std::string& file : FilesOf(fs, source, outcome)) {
    if (stop.Stopped()) break;
    Announce(view, name, file);
    if (CopyOneFile(fs, Join(source, file), Join(target, file), outcome)) ++outcome.copied;
    if (!stop.Wait(kFilePauseMs)) break;
  }
  if (stop.Stopped()) outcome.cancelled = true;
}

void Summarise(ProgressView& view, const CopyOutcome& outcome) {
  view.Append("       ");
  if (outcome.failures.empty()) {
    view.Append("       Dryer program transfer is complete.  PRESS OK.");
  } else {
    view.Append("       Dryer program transfer FAILED: " + std::to_string(outcome.failures.size()) +
                " file(s) not copied.");
    for (const std::string& failure : outcome.failures) view.Append("         " + failure);
  }
  view.Append("       ");
  view.Append("NOTE:  Remove USB flash drive!");
}

}  // namespace

void StopSignal::Stop() {
  {
    std::lock_guard lock(mu_);
    stopped_ = true;
  }
  cv_.notify_all();
}

bool StopSignal::Stopped() const {
  std::lock_guard lock(mu_);
  return stopped_;
}

bool StopSignal::Wait(platform::Millis ms) {
  std::unique_lock lock(mu_);
  clock_.WaitUntil(lock, cv_, clock_.NowMs() + ms, [this] { return stopped_; });
  return !stopped_;
}

bool CopyOneFile(const platform::PanelFs& fs, const std::string& from, const std::string& to,
                 CopyOutcome& outcome) {
  std::string why;
  if (!IsRegularFile(fs, from, why)) {
    Fail(outcome, from, why);
    return false;
  }
  if (auto copied = fs.CopyFile(from, to, false); !copied) {
    Fail(outcome, from, copied.message());
    return false;
  }
  return true;
}

std::vector<std::string> FilesOf(const platform::PanelFs& fs, const std::string& folder,
                                 CopyOutcome& outcome) {
  std::vector<std::string> files;
  auto entries = fs.FindFiles(Join(folder, "*.*"));
  if (!entries) return files;
  ReportUnlisted(fs, folder, *entries, outcome);
  for (const platform::FileInfo& entry : *entries) {
    if (!IsPlainName(entry.name)) {
      Fail(outcome, folder + "\\?", "a name that is not a plain file name, not copied");
      continue;
    }
    std::string why;
    const std::string path = Join(folder, entry.name);
    if (IsRegularFile(fs, path, why)) {
      files.push_back(entry.name);
    } else if (!fs.IsFolder(path) || why != "not a regular file") {
      // Folders are simply not entered; anything else odd is reported.
      Fail(outcome, path, why);
    }
  }
  return files;
}

CopyOutcome CopyProgramSet(const platform::PanelFs& fs, const std::string& name, ProgressView& view,
                           StopSignal& stop, const FreeSpaceFn& free_space) {
  CopyOutcome outcome;
  const std::string usb_set = common::UsbPrefix(fs) + name;
  if (!IsPlainName(name) || !fs.IsFolder(usb_set)) {
    Fail(outcome, usb_set, "not a program set folder");
    Summarise(view, outcome);
    return outcome;
  }
  if (!EnoughSpace(fs, usb_set, view, free_space, outcome)) {
    Summarise(view, outcome);
    return outcome;
  }
  CopySetFolder(fs, name, usb_set, view, stop, outcome);
  if (outcome.cancelled) return outcome;
  InstallLoaderAndSystemFiles(fs, name, usb_set, view, outcome);
  for (const char* folder : {"WarningBitmaps", "Manuals"}) {
    CopyExtraFolder(fs, name, usb_set, folder, view, stop, outcome);
    if (outcome.cancelled) return outcome;
  }
  const std::string usb_languages = Join(usb_set, "Languages");
  if (fs.IsFolder(usb_languages)) {
    outcome.languages_installed = InstallLanguages(fs, usb_languages, view, stop, outcome);
    if (outcome.cancelled) return outcome;
  } else {
    view.Append("Languages not present on USB Flash drive.");
  }
  Summarise(view, outcome);
  if (!fs.IsFolder(common::DiskPath(fs, "Languages"))) {
    view.Tell(
        {"Languages are not present \n on this dryer. \n \nCreate new flash stick with "
         "selected language \n and install.",
         " LANGUAGE IS MISSING...", Buttons::kOk, Icon::kNone});
  }
  // The window closes by itself only after a clean language installation;
  // otherwise it stays so the operator can read what went wrong.
  if (outcome.languages_installed && outcome.failures.empty() && stop.Wait(kClosePauseMs)) {
    view.Close();
  }
  return outcome;
}

}  // namespace installer
