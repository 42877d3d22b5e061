// The Help button: a help file of the selected language, whole, in an
// OK/Cancel message box captioned from the string table, on a headless
// desktop.
#include "lang/help_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lang/lang_fixture.h"
#include "platform/ui/headless_harness.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"

namespace {

namespace ui = platform::ui;
using lang_test::PanelRootTest;
using lang_test::Utf16File;

class HelpButtonTest : public PanelRootTest {
 protected:
  void SetUp() override {
    PanelRootTest::SetUp();
    // Captions: line N of the English strings reads "Caption N".
    PutEnglish(Lines(460, [](int i) { return U("Caption " + std::to_string(i)); }));
    harness_ = std::make_unique<ui::HeadlessHarness>([this] {
      ui::RegisterWindowClass({"HELP_OWNER", ui::DefWindowProc, platform::draw::Rgb(0, 0, 0)});
      ui::CreateParams p;
      p.class_name = "HELP_OWNER";
      p.rect = {0, 0, ui::kScreenWidth, ui::kScreenHeight};
      p.style = ui::kStyleVisible;
      owner_ = ui::CreateWindow(p);
    });
  }
  void TearDown() override {
    harness_.reset();
    PanelRootTest::TearDown();
  }
  void PutEnglish(const std::u16string& text) {
    Put(Disk() / "Languages" / "EN" / "EnglishStrings.txt", Utf16File(text));
  }
  void PutHelp(const std::string& file, const std::u16string& text) {
    Put(Disk() / "Languages" / "EN" / file, Utf16File(text));
  }

  // Opens the help of `file` and reads the box it shows.
  ui::MessageBoxInfo Open(const std::string& file) {
    returned_ = false;
    harness_->Start([this, file] {
      lang::ShowHelpText(owner_, file);
      returned_ = true;
    });
    ui::MessageBoxInfo info;
    EXPECT_TRUE(harness_->Gui([&] { return ui::GetOpenMessageBox(info); })) << file;
    return info;
  }
  bool Returned() {
    return harness_->Gui([&] { return returned_; });
  }

  std::unique_ptr<ui::HeadlessHarness> harness_;
  ui::Window owner_;
  bool returned_ = false;
};

TEST_F(HelpButtonTest, ShowsTheHelpFileWholeWithItsCaptionAndOkCancel) {
  PutHelp("BphCalibHelp.txt", u"Calibrate the bushels per hour.\r\nStep 1\tRun the dryer.");
  const ui::MessageBoxInfo info = Open("BphCalibHelp.txt");
  EXPECT_EQ(info.caption, u"Caption 363");
  // The byte-order mark stays as an invisible first character.
  EXPECT_EQ(info.text, u"\uFEFFCalibrate the bushels per hour.\r\nStep 1\tRun the dryer.");
  EXPECT_EQ(info.buttons, (std::vector<std::u16string>{u"OK", u"Cancel"}));
  EXPECT_FALSE(Returned());
  // Either button only closes it.
  EXPECT_TRUE(harness_->Gui([] { return ui::AnswerMessageBox(u"Cancel"); }));
  EXPECT_TRUE(Returned());
  EXPECT_FALSE(harness_->Gui([] {
    ui::MessageBoxInfo none;
    return ui::GetOpenMessageBox(none);
  }));

  Open("BphCalibHelp.txt");
  EXPECT_TRUE(harness_->Gui([] { return ui::AnswerMessageBox(u"OK"); }));
  EXPECT_TRUE(Returned());
}

TEST_F(HelpButtonTest, MissingOrUnknownFilesStillGetABox) {
  const struct {
    const char* file;
    const char16_t* caption;
  } cases[] = {
      {"PlenumDiffHelp.txt", u"Caption 364"},  // in the table, no file on disk
      {"NoSuchHelp.txt", u""},                 // not in the table
  };
  for (const auto& c : cases) {
    const ui::MessageBoxInfo info = Open(c.file);
    EXPECT_EQ(info.caption, c.caption) << c.file;
    EXPECT_EQ(info.text, u"") << c.file;
    EXPECT_EQ(info.buttons, (std::vector<std::u16string>{u"OK", u"Cancel"})) << c.file;
    EXPECT_TRUE(harness_->Gui([] { return ui::AnswerMessageBox(u"OK"); }));
    EXPECT_TRUE(Returned()) << c.file;
  }
}

TEST_F(HelpButtonTest, ALongHelpFileIsCutAtItsLimitAndTheBoxStaysOnScreen) {
  // 2998 bytes for this file: the mark and 1498 characters of text.
  std::u16string text;
  for (int i = 0; text.size() < 3000; ++i) text += U("Criterion " + std::to_string(i) + ". ");
  PutHelp("SelectDryingCriteriaHelp.txt", text);
  const ui::MessageBoxInfo info = Open("SelectDryingCriteriaHelp.txt");
  EXPECT_EQ(info.caption, u"Caption 359");
  EXPECT_EQ(info.text, u"\uFEFF" + text.substr(0, 1498));
  const platform::draw::Rect box =
      harness_->Gui([] { return ui::GetWindowRect(ui::TopLevelWindows().front()); });
  EXPECT_GE(box.left, 0);
  EXPECT_GE(box.top, 0);
  EXPECT_LE(box.right, ui::kScreenWidth);
  EXPECT_LE(box.bottom, ui::kScreenHeight);
  EXPECT_TRUE(harness_->Gui([] { return ui::AnswerMessageBox(u"OK"); }));
}

}  // namespace
