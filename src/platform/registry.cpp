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

bool MakeFolder(const std::string& path) {
  return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

}  // namespace

Registry::Registry(std::string folder) : folder_(std::move(folder)) {}

std::optional<std::string> Registry::KeyFolder(std::string_view key) const {
  if (folder_.empty()) return std::nullopt;
  std::string path = folder_;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = key.find('\\', start);
    const std::string_view part = key.substr(start, end - start);
    if (!ValidName(part)) return std::nullopt;
    path += '/';
    path += Folded(part);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return path;
}

std::optional<std::string> Registry::ValueFile(std::string_view key, std::string_view value) const {
  auto folder = KeyFolder(key);
  if (!folder || !ValidName(value)) return std::nullopt;
  return *folder + '/' + Folded(value) + std::string(kValueSuffix);
}

bool Registry::KeyExists(std::string_view key) const {
  const auto folder = KeyFolder(key);
  struct stat st {};
  return folder && ::stat(folder->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Registry::CreateKey(std::string_view key) {
  const auto folder = KeyFolder(key);
  if (!folder || !MakeFolder(folder_)) return false;
  // Each level in turn, so a missing parent is made first.
  for (std::size_t pos = folder_.size() + 1; pos <= folder->size(); ++pos) {
    if (pos == folder->size() || (*folder)[pos] == '/') {
      if (!MakeFolder(folder->substr(0, pos))) return false;
    }
  }
  return KeyExists(key);
}

std::optional<std::vector<std::uint8_t>> Registry::ReadValue(std::string_view key,
                                                             std::string_view value) const {
  const auto file = ValueFile(key, value);
  if (!file) return std::nullopt;
  const auto content = ReadWholeFile(*file);
  if (!content) return std::nullopt;
  return std::vector<std::uint8_t>(content->begin(), content->end());
}

std::optional<std::uint8_t> Registry::ReadByte(std::string_view key, std::string_view value) const {
  const auto bytes = ReadValue(key, value);
  if (!bytes || bytes->size() != 1) return std::nullopt;
  return (*bytes)[0];
}

bool Registry::WriteValue(std::string_view key, std::string_view value,
                          const std::vector<std::uint8_t>& bytes) {
  const auto file = ValueFile(key, value);
  if (!file || !CreateKey(key)) return false;
  return ReplaceFileAtomically(
      *file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

namespace {

Registry& UnsetRegistry() {
  static Registry registry{std::string()};
  return registry;
}

std::atomic<Registry*> g_program_registry{nullptr};

}  // namespace

Registry& ProgramRegistry() {
  Registry* r = g_program_registry.load(std::memory_order_acquire);
  return r ? *r : UnsetRegistry();
}

void SetProgramRegistry(Registry* registry) {
  g_program_registry.store(registry, std::memory_order_release);
}

}  // namespace platform
