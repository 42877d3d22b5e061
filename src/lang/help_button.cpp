#include "lang/help_button.h"

#include "lang/help_text.h"
#include "lang/string_table.h"
#include "platform/ui/message_box.h"

namespace lang {

void ShowHelpText(platform::ui::Window owner, std::string_view file) {
  const HelpText* help = FindHelpText(file);
  // Every Help button names a file of the table; an unknown name still gets
  // a box, read with the common limit and without a caption.
  const std::size_t limit = help ? help->limit : 1999;
  const std::u16string caption = help ? GetText(help->caption_id) : std::u16string();
  const std::u16string text = ReadHelpText(file, limit);
  platform::ui::MessageBox(
      owner, text, caption,
      {platform::ui::MessageBoxButtons::kOkCancel, platform::ui::MessageBoxIcon::kNone});
}

}  // namespace lang
