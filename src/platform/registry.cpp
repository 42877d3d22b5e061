/*
 * Maps each key path to a folder path and each value name to a file path, then works on the result
 * with ordinary file calls. Reads and writes both go through KeyFolder, which checks and folds the
 * names before they reach the disk. A write makes the key's folders first and then replaces the
 * value file whole, while a read creates nothing. Code without its own instance shares one through
 * an atomic pointer, which falls back to a registry with no folder.
 */
#include "platform/registry.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>

#include "platform/atomic_file.h"

namespace platform {
namespace {

// Value files carry this ending, so a value name can never collide with a
// subkey folder or with the ".tmp" files of a write in progress.
constexpr std::string_view kValueSuffix = ".value";

bool ValidName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    // The cast keeps UTF-8 bytes valid: where char is signed, 0xC3 would be negative and count as
    // a control character.
    if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  return true;
}

// Names are stored folded to lower case, which makes lookups case-blind
// the way the panel's registry is. Only ASCII letters fold; other bytes
// are kept as they are.
std::string Folded(std::string_view name) {
  std::string s(name);
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

Status MakeFolder(const std::string& path) {
  // EEXIST also covers a plain file of that name, so CreateKey checks the finished path with
  // KeyExists.
  if (::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return {};
  return ErrnoStatus(errno, path);
}

Status BadName(std::string_view name) {
  return Status(kErrorInvalidParameter, "registry: bad name \"" + std::string(name) + "\"");
}

}  // namespace

Registry::Registry(std::string folder) : folder_(std::move(folder)) {}

Result<std::string> Registry::KeyFolder(std::string_view key) const {
  if (folder_.empty()) return Status(kErrorPathNotFound, "registry: not set up");
  std::string path = folder_;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = key.find('\\', start);
    // For the last part `end` is npos, and substr cuts the oversized count to what is left. A
    // doubled or trailing backslash gives an empty part, which is refused.
    const std::string_view part = key.substr(start, end - start);
    if (!ValidName(part)) return BadName(part);
    path += '/';
    path += Folded(part);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return path;
}

Result<std::string> Registry::ValueFile(std::string_view key, std::string_view value) const {
  auto folder = KeyFolder(key);
  if (!folder) return folder.status();
  if (!ValidName(value)) return BadName(value);
  return *folder + '/' + Folded(value) + std::string(kValueSuffix);
}

bool Registry::KeyExists(std::string_view key) const {
  const auto folder = KeyFolder(key);
  struct stat st {};
  return folder && ::stat(folder->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Status Registry::CreateKey(std::string_view key) {
  const auto folder = KeyFolder(key);
  if (!folder) return folder.status();
  if (Status made = MakeFolder(folder_); !made) return made;
  // Each level in turn, so a missing parent is made first.
  for (std::size_t pos = folder_.size() + 1; pos <= folder->size(); ++pos) {
    // With folder_ "/r" and key "A\B" the path is "/r/a/b": pos starts at 3, makes "/r/a" at 4 and
    // "/r/a/b" at 6.
    if (pos == folder->size() || (*folder)[pos] == '/') {
      if (Status made = MakeFolder(folder->substr(0, pos)); !made) return made;
    }
  }
  if (!KeyExists(key)) return Status(kErrorAccessDenied, *folder + ": not a key");
  return {};
}

Result<std::vector<std::uint8_t>> Registry::ReadValue(std::string_view key,
                                                      std::string_view value) const {
  const auto file = ValueFile(key, value);
  // An unset registry reads as an absent value; a bad name keeps its own code.
  if (!file) return file.status().code() == kErrorPathNotFound
                        ? Status(kErrorFileNotFound, file.status().message())
                        : file.status();
  const auto content = ReadWholeFile(*file);
  if (!content) return content.status();
  return std::vector<std::uint8_t>(content->begin(), content->end());
}

Result<std::uint8_t> Registry::ReadByte(std::string_view key, std::string_view value) const {
  const auto bytes = ReadValue(key, value);
  if (!bytes) return bytes.status();
  if (bytes->size() != 1) {
    return Status(kErrorInvalidData, "registry: " + std::string(value) + " is not one byte");
  }
  return (*bytes)[0];
}

Status Registry::WriteValue(std::string_view key, std::string_view value,
                            const std::vector<std::uint8_t>& bytes) {
  // Resolved before CreateKey, so a bad value name leaves no new folders behind.
  const auto file = ValueFile(key, value);
  if (!file) return file.status();
  if (Status created = CreateKey(key); !created) return created;
  return ReplaceFileAtomically(
      *file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

namespace {

Registry& UnsetRegistry() {
  // Built on the first call, so it is ready even during static initialization.
  static Registry registry{std::string()};
  return registry;
}

std::atomic<Registry*> g_program_registry{nullptr};

}  // namespace

Registry& ProgramRegistry() {
  // Pairs with the release store below: a thread that sees the pointer also sees the registry
  // built before it was installed.
  Registry* r = g_program_registry.load(std::memory_order_acquire);
  return r ? *r : UnsetRegistry();
}

void SetProgramRegistry(Registry* registry) {
  g_program_registry.store(registry, std::memory_order_release);
}

}  // namespace platform
