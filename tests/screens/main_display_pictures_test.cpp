// The main display and the view selection's dialogs as pictures: the shell
// with the screens' procedures, one fixed frame, the virtual clock, the
// English texts; compared with references (scripts/update-references).
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "main_display_fixture.h"
#include "reference_image.h"
#include "screens/software_info.h"

// The view selection loads its button pictures through SDL's BMP decoder,
// which keeps a pixel format it allocated until SDL_Quit; the program quits
// SDL with its display, this test process never starts SDL. Only SDL's own
// allocations are excused; the panel's code keeps the leak check.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libSDL2";
}

namespace screens_test {
namespace {

// The whole main display from one fixed frame on the virtual clock: the
// picture, the right bar, the unload status and the plenum view in their
// places; then the view selection over it.
TEST_F(MainDisplayTest, MainDisplayAndViewSelectionLookAsTheirReferences) {
  std::string error;
  ASSERT_TRUE(root_.InstallEnglish(&error)) << error;
  Start(ScreensPlugIns());
  const auto set = [this](int offset, int value) {
    state_.link.status.WriteByte(offset, static_cast<std::uint8_t>(value));
  };
  // A two-module tower, four fan/heaters, drying and unloading.
  for (const auto& [offset, value] : std::vector<std::pair<int, int>>{
           {3, 3},     {4, 1},      {187, 0x83}, {188, 0x40}, {171, 0xE0}, {172, 1},
           {58, 0x08}, {191, 0},    {192, 221},  {189, 0},    {190, 154},  {199, 0},
           {200, 155}, {193, 4},    {194, 61},   {197, 2},    {198, 0},    {173, 3},
           {174, 74},  {165, 0x1A}, {166, 0x41}, {93, 108},   {155, 1},    {156, 8},
           {157, 5},   {158, 3},    {245, 3},    {201, 3},    {225, 0x08}}) {
    set(offset, value);
  }
  for (int n = 1; n <= 4; ++n) {
    set(131 - n, n == 1 ? 0x07 : 0x03);
    set(137 - n, 0x03);
    set(71 - 2 * n, 180);
    set(83 - 2 * n, 170 + n);
  }
  H().Gui([] {
    ui::ShowWindow(shell::WindowOf(WindowId::kUnloadStatus), true);
    for (WindowId id : {WindowId::kCustomView, WindowId::kUnloadStatus}) {
      ui::InvalidateWindow(shell::WindowOf(id), false, true);
    }
  });
  H().Advance(1000);
  constexpr int kTolerance = 16;
  EXPECT_TRUE(test_support::MatchesReference(H().Screenshot(),
                                             "screens/references/main_display.png", kTolerance));

  H().Gui([] { ui::ShowWindow(shell::WindowOf(WindowId::kViewSelection), true); });
  H().Advance(300);
  EXPECT_TRUE(test_support::MatchesReference(H().Screenshot(),
                                             "screens/references/view_selection.png", kTolerance));
}

TEST_F(MainDisplayTest, ReleaseNotesOpenOverTheScreenAndClose) {
  Start(ScreensPlugIns());
  H().Gui([] { ui::ShowWindow(shell::WindowOf(WindowId::kViewSelection), true); });
  Click(screens::kReleaseNotesButton);
  ASSERT_EQ(TopDialogTemplate(), screens::kReleaseNotesDialog);
  EXPECT_TRUE(
      test_support::MatchesReference(H().Screenshot(), "screens/references/release_notes.png", 16));
  H().Start([] { ui::SendCommand(ui::ModalStack().back(), 1332); });
  H().Settle();
  EXPECT_EQ(TopDialogTemplate(), 0);
  EXPECT_FALSE(Visible(WindowId::kViewSelection));
}

}  // namespace
}  // namespace screens_test
