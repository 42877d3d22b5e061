// The start menu: the title picture, four picture keys and the command bar,
// and the seconds tick that drives the flash drive search.
#include "installer/copy_tellan_files.h"
#include "installer/start_menu_pictures.h"
#include "platform/draw/canvas.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/command_bar.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/controls/resource_pictures.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/timers.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"

namespace installer {

namespace draw = platform::draw;

namespace {

constexpr int kSecondsTimer = 1;
// The search counts ticks, not time: 90 ticks of 1000 ms make its 90 seconds, so another interval
// here would change how long it lasts.
constexpr int kSecondsMs = 1000;

struct KeyRow {
  int id;
  int y;
  int picture;
};

// This table both creates the keys and finds their pictures when they are drawn. A new row also
// needs its picture number in RegisterPictures and a case in OnCommand.
constexpr KeyRow kKeys[] = {
    {kCmdStartDryer, 55, 117},
    {kCmdStartNodeflash, 160, 107},
    {kCmdCopyFromUsb, 235, 111},
    {kCmdExitToDesktop, 310, 109},
};
// Shared by the four keys: they span x 350 to 600 in the 640 wide window, and the first one y 55
// to 115.
constexpr int kKeyLeft = 350;
constexpr int kKeyWidth = 250;
constexpr int kKeyHeight = 60;
constexpr draw::Rect kTitleRect{20, 60, 20 + 257, 60 + 95};

void RegisterPictures() {
  for (int number : {117, 107, 111, 109, kTitlePicture}) {
    // Numbers already registered are left alone, so creating the menu again doesn't register them
    // twice.
    if (!ui::ResourcePicture(number)) {
      ui::RegisterResourcePicture(number, StartMenuPictureBmp(number));
    }
  }
}

void OnCreate(ui::Window window) {
  RegisterPictures();
  for (const KeyRow& key : kKeys) {
    ui::CreateParams params;
    params.class_name = std::string(ui::kButtonClass);
    params.rect = {kKeyLeft, key.y, kKeyLeft + kKeyWidth, key.y + kKeyHeight};
    // Owner draw makes the button ask its parent for its looks, which arrives as kDrawItem and
    // ends in OnDrawItem.
    params.style = static_cast<std::uint32_t>(ui::kStyleVisible) | ui::kButtonOwnerDraw;
    params.parent = window;
    params.id = key.id;
    ui::CreateWindow(params);
  }
  // The menu entries send their ids as commands too, so they go through the same OnCommand as the
  // keys.
  ui::CreateCommandBar(window,
                       {{u"File", {{u"Exit", kCmdExit}}}, {u"Help", {{u"About", kCmdAbout}}}});
}

void OnDrawItem(const ui::DrawItem& item) {
  for (const KeyRow& key : kKeys) {
    if (key.id == item.control_id) {
      const auto picture = ui::ResourcePicture(key.picture);
      ui::DrawPictureItem(item, picture.get());
    }
  }
}

void Paint(draw::Canvas& canvas) {
  // The whole client area is filled because the erase message is answered without erasing
  // anything.
  canvas.FillRect({0, 0, 640, 480}, draw::Rgb(255, 255, 255));
  if (const auto title = ui::ResourcePicture(kTitlePicture)) {
    // The source area is cut to the picture's own bounds: a larger picture is cropped to 257 x 95,
    // and a smaller one isn't read past its edge.
    canvas.Blit(
        {kTitleRect.left, kTitleRect.top}, *title,
        draw::Rect{0, 0, kTitleRect.Width(), kTitleRect.Height()}.Intersect(title->Bounds()));
  }
}

void OnCommand(ui::Window window, int id) {
  switch (id) {
    case kCmdStartDryer:
      StartDryer(window);
      break;
    case kCmdStartNodeflash:
      StartNodeflash(window);
      break;
    case kCmdCopyFromUsb:
      CopyFromUsb(window);
      break;
    case kCmdExitToDesktop:
      ExitToDesktop(window);
      break;
    case kCmdExit:
      ui::DestroyWindow(window);
      break;
    case kCmdAbout:
      ShowAbout(window);
      break;
    // No key or menu entry above carries this id or the next one; the results of the flash drive
    // search come in as commands as well.
    case kCmdSearchTimedOut:
      OnSearchTimedOut(window);
      break;
    case kCmdSearchFound:
      OnSearchFound(window);
      break;
    default:
      break;
  }
}

ui::LResult StartMenuProc(ui::Window window, const ui::Message& m) {
  switch (m.id) {
    case ui::MessageId::kCreate:
      OnCreate(window);
      return 0;
    case ui::MessageId::kPaint:
      Paint(*m.canvas);
      return 0;
    case ui::MessageId::kEraseBackground:
      // Nonzero says that the background is taken care of; Paint does it.
      return 1;
    case ui::MessageId::kDrawItem:
      if (m.draw_item) OnDrawItem(*m.draw_item);
      return 1;
    case ui::MessageId::kCommand:
      OnCommand(window, m.param1);
      return 0;
    case ui::MessageId::kTimer:
      if (m.param1 == kSecondsTimer) OnSecondsTick(window);
      return 0;
    case ui::MessageId::kDestroy:
      // StartDryer, StartNodeflash, a confirmed exit to the desktop and File/Exit all destroy the
      // window, so the message loop is ended in this one place.
      ui::PostQuitMessage(0);
      return 0;
    default:
      return ui::DefWindowProc(window, m);
  }
}

}  // namespace

bool CreateStartMenu() {
  // The class must be known before a window of it can be created.
  ui::RegisterWindowClass({kStartMenuClass, StartMenuProc, draw::Rgb(255, 255, 255)});
  ui::CreateParams params;
  params.class_name = kStartMenuClass;
  params.text = kStartMenuTitle;
  params.rect = {0, 0, 640, 480};
  params.style = ui::kStyleVisible;
  // Set only after CreateWindow returns, which is why OnCreate works with the window it is handed.
  Program().start_menu = ui::CreateWindow(params);
  if (!Program().start_menu) return false;
  // Started last, so that no timer is set for a window that couldn't be created.
  ui::SetTimer(Program().start_menu, kSecondsTimer, kSecondsMs);
  return true;
}

}  // namespace installer
