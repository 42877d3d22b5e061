/*
 * Counts the program sets on the disk and deletes surplus ones with the operator's consent.
 * CleanUpOldSets asks once in general, and after a No asks again only when free space is known to
 * be low. A Yes to either question starts the passes, and each set named in a pass needs its own
 * Yes before RemoveSet deletes it. Failed deletions are written to stderr and do not stop the
 * cleanup.
 */
#include "installer/cleanup.h"

#include <cstdio>

#include "common/disk_path.h"
#include "installer/program_sets.h"

namespace installer {

namespace {

// The disk root as a folder path: "\Hard Disk" or the root itself.
std::string DiskRoot(const platform::PanelFs& fs) {
  return common::HasHardDisk(fs) ? "\\Hard Disk" : "\\";
}

// Deletes the files of a set and then its folder; a folder that still holds
// subfolders stays, as on the panel.
void RemoveSet(const platform::PanelFs& fs, const std::string& name) {
  const std::string folder = common::DiskPath(fs, name);
  if (auto files = fs.FindFiles(folder + "\\*.*")) {
    for (const platform::FileInfo& entry : *files) {
      if (entry.is_folder || !IsPlainName(entry.name)) continue;
      if (auto deleted = fs.DeleteFile(folder + "\\" + entry.name); !deleted) {
        std::fprintf(stderr, "CopyTellanFiles: cannot delete %s\\%s: %s\n", folder.c_str(),
                     entry.name.c_str(), deleted.message().c_str());
      }
    }
  }
  if (auto removed = fs.RemoveFolder(folder); !removed) {
    std::fprintf(stderr, "CopyTellanFiles: cannot remove %s: %s\n", folder.c_str(),
                 removed.message().c_str());
  }
}

void DeletionPass(const platform::PanelFs& fs, Asker& asker) {
  // The list is read afresh in each pass, so it reflects what the pass before removed.
  const auto candidate = CleanupCandidate(DiskProgramList(fs));
  if (!candidate) return;
  const Answer answer =
      asker.Ask({*candidate, "Delete the following?", Buttons::kYesNo, Icon::kWarning});
  if (answer == Answer::kYes) RemoveSet(fs, *candidate);
}

}  // namespace

FreeSpaceFn DiskFreeSpace(const platform::PanelFs& fs) {
  // fs is captured by value, so the returned function does not need the caller's reference to stay
  // alive.
  return [fs](std::string_view path) { return fs.FreeSpace(path); };
}

void CleanUpOldSets(const platform::PanelFs& fs, Asker& asker, const FreeSpaceFn& free_space) {
  if (!fs.FindFiles(DiskRoot(fs) + "\\*.*")) return;
  const std::size_t count = DiskProgramList(fs).size();
  if (count < 2) return;
  bool remove = asker.Ask({"More than one OLD set of dryer files were found on \n the Dryer's "
                           "hard disk.  It is recommended that all but one \n be deleted.  "
                           "Delete the old files?",
                           " TOO MANY OLD DRYER PROGRAM FILES!", Buttons::kYesNo,
                           Icon::kWarning}) == Answer::kYes;
  if (!remove) {
    const auto bytes = free_space(DiskRoot(fs));
    if (!bytes) return;
    // Division rounds down: 6291455 bytes give 6143 kB and ask again, 6291456 give 6144 and
    // return.
    const std::uint64_t kb = *bytes / 1024;
    if (kb >= kLowMemoryKb) return;
    remove =
        asker.Ask({"Memory is low (" + std::to_string(kb) +
                       " kB) due to old dryer program files. \n It is recommended that all "
                       "but one of the old files \n be deleted.  Delete the old files?",
                   " REMOVE OLD DRYER FILES?", Buttons::kYesNo, Icon::kWarning}) == Answer::kYes;
  }
  if (!remove) return;
  // Three sets give two passes; a No skips that deletion but still uses up the pass.
  for (std::size_t pass = 0; pass + 1 < count; ++pass) DeletionPass(fs, asker);
}

}  // namespace installer
