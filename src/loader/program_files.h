// Program sets on the panel's disk ("CAN_DRYER_P???" folders) and the node
// firmware files of the selected set.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/panel_fs.h"

namespace loader {

inline constexpr std::size_t kMaxProgramFolders = 50;
inline constexpr std::size_t kMaxFirmwareFiles = 50;
inline constexpr std::size_t kMaxNameLength = 99;

struct FirmwareFile {
  std::string name;  // upper case
  std::uint64_t size = 0;
};

struct ProgramSelection {
  std::vector<std::string> folders;
  // The selection is kept by name, so a rebuilt list that moved or lost the
  // folder never points the upload at a different program set.
  bool selected = false;
  std::string selected_name;
  std::vector<FirmwareFile> inventory;

  // Index of the selected folder in `folders`, or -1.
  int SelectedIndex() const;
};

// Rebuilds the folder list; a selected folder that disappeared is
// deselected.
void ListProgramFolders(const platform::PanelFs& fs, ProgramSelection& programs);

// Rebuilds the inventory of the selected folder and the file-present flags
// (indexed by node number) from the names found.
void ListFirmwareFiles(const platform::PanelFs& fs, ProgramSelection& programs,
                       std::array<bool, 16>& file_present);

// The firmware file of a node ("DI.HEX", "FH.HEX", ...); for the Moisture
// Control node by its generation. Empty for nodes that take no firmware and
// for a generation the loader has no file for.
std::string_view FirmwareFileFor(int node, int moisture_generation);

// The panel path of a node's file in the selected folder.
std::string FirmwarePath(const platform::PanelFs& fs, const ProgramSelection& programs,
                         std::string_view file);

}  // namespace loader
