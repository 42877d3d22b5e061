#include "lang/picture_slots.h"

#include <algorithm>
#include <vector>

#include "lang/button_pictures.h"

namespace lang {
namespace {

// Every slot registers itself, so the reload reaches the main window's five,
// every Exit picture, the timers, setpoints, menus, view selection, graph
// buttons and the warning help button without a list kept by hand.
std::vector<PictureSlot*>& Slots() {
  static std::vector<PictureSlot*>* slots = new std::vector<PictureSlot*>;
  return *slots;
}

}  // namespace

PictureSlot::PictureSlot(int index) : index_(index) {
  Slots().push_back(this);
}

PictureSlot::~PictureSlot() {
  auto& slots = Slots();
  slots.erase(std::remove(slots.begin(), slots.end(), this), slots.end());
}

void PictureSlot::Load() {
  picture_ = LoadButtonBitmap(index_);
}

void PictureSlot::Free() {
  picture_.reset();
}

const platform::draw::Surface* PictureSlot::Picture() const {
  return picture_ ? &*picture_ : nullptr;
}

void ReloadButtonBitmaps() {
  for (PictureSlot* slot : Slots()) {
    slot->Free();
    slot->Load();
  }
}

int LivePictureSlots() {
  return static_cast<int>(Slots().size());
}

}  // namespace lang
