/*
 * Finds the program folders on the disk and the firmware files inside the selected one, and maps
 * nodes to file names. ListProgramFolders settles whether the selection still exists;
 * ListFirmwareFiles then depends on that result, so it runs second. Both rebuild their lists from
 * nothing in the shared ProgramSelection. A single table links file names and node ranges in both
 * directions.
 */
#include "loader/program_files.h"

#include <algorithm>
#include <cctype>

#include "common/disk_path.h"
#include "common/node_numbers.h"

namespace loader {
namespace {

// A file and the inclusive range of nodes it serves. Two rows may name the same node, as the two
// Moisture Control files do.
struct FileRow {
  std::string_view name;
  int first_node;
  int last_node;
};

// Which file serves which nodes. The Fan/Heater Interface nodes have no
// firmware of their own here.
constexpr FileRow kFileRows[] = {
    {"DI.HEX", common::kDisplayIoNode, common::kDisplayIoNode},
    {"FH.HEX", common::kFirstFanHeaterNode, common::kFirstFanHeaterNode + 5},
    {"MI.HEX", common::kMainIoNode, common::kMainIoNode},
    {"MC.HEX", common::kMoistureControlNode, common::kMoistureControlNode},
    {"MC_GEN2.HEX", common::kMoistureControlNode, common::kMoistureControlNode},
};

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// Searches by name each time, so the index is right for the current `folders` but goes stale once
// the list is rebuilt.
int ProgramSelection::SelectedIndex() const {
  if (!selected) return -1;
  const auto it = std::find(folders.begin(), folders.end(), selected_name);
  return it == folders.end() ? -1 : static_cast<int>(it - folders.begin());
}

void ListProgramFolders(const platform::PanelFs& fs, ProgramSelection& programs) {
  programs.folders.clear();
  auto found = fs.FindFiles(common::DiskPath(fs, "CAN_DRYER_P???"));
  if (found) {
    for (const platform::FileInfo& info : *found) {
      // Entries beyond the limit are dropped in the order the disk returned them; a selected
      // folder that falls past it counts as gone and is deselected below.
      if (programs.folders.size() == kMaxProgramFolders) break;
      if (info.name.size() <= kMaxNameLength) programs.folders.push_back(info.name);
    }
  }
  if (programs.SelectedIndex() < 0) {
    programs.selected = false;
    programs.selected_name.clear();
  }
}

void ListFirmwareFiles(const platform::PanelFs& fs, ProgramSelection& programs,
                       std::array<bool, 16>& file_present) {
  programs.inventory.clear();
  file_present.fill(false);
  // The inventory and flags are already cleared here, so with no selection, or a failed search,
  // nothing from an earlier folder remains.
  if (!programs.selected) return;
  auto found = fs.FindFiles(common::DiskPath(fs, programs.selected_name + "\\*.hex"));
  if (!found) return;
  for (const platform::FileInfo& info : *found) {
    if (programs.inventory.size() == kMaxFirmwareFiles) break;
    if (info.is_folder || info.name.size() > kMaxNameLength) continue;
    // Upper case makes the comparison with kFileRows independent of how the disk spells the name:
    // "fh.hex" matches "FH.HEX" and sets the flags of all six Fan/Heater nodes.
    programs.inventory.push_back({Upper(info.name), info.size});
    for (const FileRow& row : kFileRows) {
      if (row.name != programs.inventory.back().name) continue;
      for (int n = row.first_node; n <= row.last_node; ++n) file_present[n] = true;
    }
  }
}

std::string_view FirmwareFileFor(int node, int moisture_generation) {
  // Handled apart from the table, where two rows match this node and the first would win. The
  // generation counts from 0, so 1 means MC_GEN2.HEX. Either file sets the node's present flag,
  // which therefore does not tell which one was found.
  if (node == common::kMoistureControlNode) {
    if (moisture_generation == 0) return "MC.HEX";
    if (moisture_generation == 1) return "MC_GEN2.HEX";
    return {};
  }
  for (const FileRow& row : kFileRows) {
    if (node >= row.first_node && node <= row.last_node) return row.name;
  }
  return {};
}

std::string FirmwarePath(const platform::PanelFs& fs, const ProgramSelection& programs,
                         std::string_view file) {
  return common::DiskPath(fs, programs.selected_name + "\\" + std::string(file));
}

}  // namespace loader
