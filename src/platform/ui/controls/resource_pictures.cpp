/*
 * Keeps pictures in one process-wide map from number to entry, guarded by a single mutex.
 * Registering only stores the source; the first ResourcePicture call for a number decodes it under
 * the lock, and the result, good or bad, stays in the entry. Callers share ownership of the
 * surface, so a picture in use survives replacement or clearing of its entry.
 */
#include "platform/ui/controls/resource_pictures.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <variant>

#include "platform/draw/bitmap.h"

namespace platform::ui {
namespace {

struct Entry {
  std::variant<std::span<const std::uint8_t>, std::string> source;
  bool decoded = false;  // tried once, successfully or not
  std::shared_ptr<const draw::Surface> picture;
  std::string error;
};

struct Registry {
  std::mutex mu;
  std::map<int, Entry> entries;
};

// Built on first use, so registering from another file's static initialiser works.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Called with the registry's mutex held. `decoded` is set before the attempt, so a BMP that fails
// is neither retried nor reported again.
void Decode(int number, Entry& e) {
  e.decoded = true;
  std::optional<draw::Surface> surface;
  if (const auto* bytes = std::get_if<std::span<const std::uint8_t>>(&e.source)) {
    surface = draw::DecodeBmp(*bytes, &e.error);
  } else {
    surface = draw::LoadBmpFile(std::get<std::string>(e.source), &e.error);
  }
  if (surface) {
    e.picture = std::make_shared<const draw::Surface>(std::move(*surface));
    e.error.clear();
  } else {
    std::fprintf(stderr, "picture resource %d: %s\n", number, e.error.c_str());
  }
}

// Replaces the whole entry, so a number registered again drops its old picture and error and is
// decoded afresh if need be.
void Put(int number, Entry entry) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mu);
  r.entries.insert_or_assign(number, std::move(entry));
}

}  // namespace

void RegisterResourcePicture(int number, std::span<const std::uint8_t> bmp_bytes) {
  Put(number, Entry{bmp_bytes, false, nullptr, {}});
}

void RegisterResourcePictureFile(int number, std::string bmp_path) {
  Put(number, Entry{std::move(bmp_path), false, nullptr, {}});
}

// Entered as already decoded, so Decode never reads the placeholder path.
void RegisterResourcePicture(int number, draw::Surface picture) {
  Put(number,
      Entry{std::string(), true, std::make_shared<const draw::Surface>(std::move(picture)), {}});
}

std::shared_ptr<const draw::Surface> ResourcePicture(int number) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mu);
  auto it = r.entries.find(number);
  if (it == r.entries.end()) return nullptr;
  if (!it->second.decoded) Decode(number, it->second);
  return it->second.picture;
}

// Does not decode: a bad BMP has no reason to give until ResourcePicture has been called for it.
std::string ResourcePictureError(int number) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mu);
  auto it = r.entries.find(number);
  if (it == r.entries.end()) return "no picture resource " + std::to_string(number);
  return it->second.error;
}

void ClearResourcePictures() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mu);
  r.entries.clear();
}

}  // namespace platform::ui
