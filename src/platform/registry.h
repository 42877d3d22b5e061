// The current user's registry: keys such as "Software\Orvik\TellanDryer"
// holding small raw byte values, kept as files under one folder so they
// survive a restart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace platform {

class Registry {
 public:
  // Keys live under `folder` (created on the first write). Each key is a
  // folder and each value a file, so a write replaces one value atomically:
  // after a crash a value holds its old bytes or its new ones.
  explicit Registry(std::string folder);

  // Key paths use "\" between levels; key and value names compare without
  // regard to case. A name that is empty, ".", "..", or holds "/" or a
  // control character is refused (kErrorInvalidParameter).

  // True when the key exists (opening it for reading would succeed).
  bool KeyExists(std::string_view key) const;
  // Creates the key and its parents; an existing key is no error.
  Status CreateKey(std::string_view key);

  // The value's bytes; kErrorFileNotFound when the key or value is absent.
  Result<std::vector<std::uint8_t>> ReadValue(std::string_view key, std::string_view value) const;
  // A value of exactly one byte; kErrorInvalidData for another length.
  Result<std::uint8_t> ReadByte(std::string_view key, std::string_view value) const;

  // Creates the key when missing and replaces the value.
  Status WriteValue(std::string_view key, std::string_view value,
                    const std::vector<std::uint8_t>& bytes);
  Status WriteByte(std::string_view key, std::string_view value, std::uint8_t byte) {
    return WriteValue(key, value, {byte});
  }

  const std::string& folder() const { return folder_; }

 private:
  Result<std::string> KeyFolder(std::string_view key) const;
  Result<std::string> ValueFile(std::string_view key, std::string_view value) const;

  std::string folder_;
};

// The registry of this process: set up at start from the panel root. Until
// then it has no folder, so reads report absence (kErrorFileNotFound) and
// writes fail (kErrorPathNotFound).
Registry& ProgramRegistry();
// Installs `registry` (nullptr restores the unset one). The caller keeps
// ownership; it must outlive every use.
void SetProgramRegistry(Registry* registry);

}  // namespace platform
