// Picture slots: each window that shows picture buttons keeps the bitmap of
// every picture it shows in a slot of its own. A language change reloads
// every slot in one sweep (`ReloadButtonBitmaps`), so windows need not know
// about it; a window created later simply loads the new language itself.
#pragma once

#include <optional>

#include "platform/draw/surface.h"

namespace lang {

class PictureSlot {
 public:
  // An empty slot for catalogue picture `index`; `Load` fills it.
  explicit PictureSlot(int index);
  ~PictureSlot();
  PictureSlot(const PictureSlot&) = delete;
  PictureSlot& operator=(const PictureSlot&) = delete;

  int Index() const { return index_; }
  // Loads the picture of the selected language (the window's creation).
  void Load();
  // Frees the picture (the window's destruction).
  void Free();
  // The picture, or nullptr when the file was missing or unreadable.
  const platform::draw::Surface* Picture() const;

 private:
  int index_;
  std::optional<platform::draw::Surface> picture_;
};

// Frees every live slot's picture and loads the same index again in the
// selected language. Called on the user-interface thread after the language
// selection closes; slots are touched only from that thread.
void ReloadButtonBitmaps();

// How many slots exist now; for tests.
int LivePictureSlots();

}  // namespace lang
