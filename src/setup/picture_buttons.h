// The picture buttons of a setup window: owner-drawn buttons that show a
// picture of the selected language, which the window keeps from its
// creation to its destruction (a language change reloads the slots).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lang/picture_slots.h"
#include "look/palette.h"
#include "platform/draw/geometry.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_handle.h"

namespace setup {

class PictureButtons {
 public:
  // Creates button `id` on `parent` (visible unless told otherwise) and
  // loads its picture.
  platform::ui::Window Add(platform::ui::Window parent, int id, int picture,
                           const platform::draw::Rect& rect, bool visible = true);
  // The answer to the parent's kDrawItem for one of these buttons.
  void Draw(const platform::ui::DrawItem& item) const;
  void Free();

 private:
  std::vector<std::pair<int, std::unique_ptr<lang::PictureSlot>>> slots_;  // control id, picture
};

// What every setup window with picture buttons answers alike: kDestroy
// frees the pictures, kDrawItem draws them, kEraseBackground fills the
// client area grey. True, with the answer in `result`, when it answered.
bool AnswerPictureWindow(platform::ui::Window window, PictureButtons& buttons,
                         const platform::ui::Message& message, platform::ui::LResult& result);

// Creates a visible captioned pane of class `class_name` in `parent`,
// served by `Proc` with its picture buttons as its data.
template <platform::ui::DataWindowProc<PictureButtons> Proc>
platform::ui::Window CreatePane(platform::ui::Window parent, std::string_view class_name,
                                std::u16string_view caption, const platform::draw::Rect& rect) {
  platform::ui::RegisterWindowClass<PictureButtons, Proc>(std::string(class_name), look::kGrey);
  platform::ui::CreateParams p;
  p.class_name = std::string(class_name);
  p.text = std::u16string(caption);
  p.rect = rect;
  p.style = platform::ui::kStyleVisible | platform::ui::kStyleCaption;
  p.parent = parent;
  return platform::ui::CreateWindow(p);
}

}  // namespace setup
