/*
 * Shows the desktop's frame in an SDL window and turns SDL events into input events. The
 * constructor tries the video drivers in order until one yields a window, a renderer and a
 * texture. Present then copies changed parts of the frame to the texture and shows it, while
 * WaitEvents blocks for input. Wake ends that wait early by pushing an event of its own, and an
 * atomic flag shared by the two keeps such events from piling up.
 */
#include "platform/ui/sdl_display.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>

#include "platform/ui/window.h"

namespace platform::ui {

struct SdlDisplay::Impl {
  draw::Surface frame{kScreenWidth, kScreenHeight};
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::uint32_t wake_event = 0;
  // True from the push of a wake event until WaitEvents takes it out.
  std::atomic<bool> wake_pending{false};
  // Set between a reported down and its up; moves and releases outside that span are not passed
  // on.
  bool finger_down = false;
  bool video = false;  // the video subsystem is initialised
  std::string driver;  // the SDL video driver that opened the display
  std::string error;

  bool Open(const std::string& title, const std::string& name);
  void Close();

  // Draws the texture as last uploaded, so the window can be restored without touching the frame.
  void Show() {
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
  void Translate(const SDL_Event& e, std::vector<InputEvent>& out);
};

// The first driver that opens wins. Each failure is added to the message before Close runs, since
// the SDL calls in Close could replace the error text. On total failure the object still exists,
// with Ok() false and the reasons in Error().
SdlDisplay::SdlDisplay(const std::string& title, const VideoDriverChoice& choice)
    : impl_(std::make_unique<Impl>()) {
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    impl_->error = std::string("SDL: ") + SDL_GetError();
    return;
  }
  std::string failures;
  for (const std::string& driver : choice.drivers) {
    if (impl_->Open(title, driver)) {
      impl_->driver = driver;
      return;
    }
    failures += (failures.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
    impl_->Close();
  }
  impl_->error = (failures.empty() ? std::string("no SDL video driver to try") : failures) +
                 "; tried as " + choice.reason;
}

SdlDisplay::SdlDisplay(const std::string& title)
    : SdlDisplay(title, ChooseVideoDrivers([](const char* name) { return std::getenv(name); })) {}

// On failure this returns with whatever was already created still in place; the constructor calls
// Close to drop it before the next driver.
bool SdlDisplay::Impl::Open(const std::string& title, const std::string& name) {
  // The override beats an SDL_VIDEODRIVER in the environment, which the
  // choice has already taken into account.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, name.c_str(), SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  video = true;
  window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                            kScreenWidth, kScreenHeight, SDL_WINDOW_RESIZABLE);
  if (!window) return false;
  renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) return false;
  // The picture scales with the window (on the console: with the screen's
  // mode); touches come back in 640 x 480.
  SDL_RenderSetLogicalSize(renderer, kScreenWidth, kScreenHeight);
  texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                              kScreenWidth, kScreenHeight);
  if (!texture) return false;
  // On the console the panel is a touch screen: an arrow left where the
  // last finger was helps nobody.
  if (name == "kmsdrm") SDL_ShowCursor(SDL_DISABLE);
  // Reserves an event type of its own, so that WaitEvents can tell a wake from real input.
  wake_event = SDL_RegisterEvents(1);
  return true;
}

// Goes in reverse order of creation, since the texture belongs to the renderer and the renderer to
// the window. Resetting the members lets Close run again, as it does in the destructor after a
// failed constructor.
void SdlDisplay::Impl::Close() {
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  // SDL counts subsystem starts, so this must balance a successful SDL_InitSubSystem and nothing
  // else.
  if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  video = false;
}

SdlDisplay::~SdlDisplay() {
  impl_->Close();
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The texture is created last and reset by Close, so having one means the window and renderer
// exist too.
bool SdlDisplay::Ok() const {
  return impl_->texture != nullptr;
}
const std::string& SdlDisplay::Error() const {
  return impl_->error;
}
const std::string& SdlDisplay::Driver() const {
  return impl_->driver;
}
draw::Surface& SdlDisplay::Frame() {
  return impl_->frame;
}

// Uploads just the dirty rectangle but redraws the whole window. The source pointer starts at the
// rectangle's first pixel, while the pitch is the byte length of a full frame row, so SDL steps
// correctly from row to row.
void SdlDisplay::Present(const draw::Rect& dirty) {
  if (!Ok() || dirty.IsEmpty()) return;
  const SDL_Rect r{dirty.left, dirty.top, dirty.Width(), dirty.Height()};
  // Frame pixels are 0x00RRGGBB, which is what RGB888 holds.
  SDL_UpdateTexture(impl_->texture, &r, impl_->frame.Row(dirty.top) + dirty.left,
                    impl_->frame.Width() * static_cast<int>(sizeof(draw::Pixel)));
  impl_->Show();
}

void SdlDisplay::Impl::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
  switch (e.type) {
    case SDL_QUIT:
      out.push_back({InputEvent::Kind::kQuit, {}});
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) {
        finger_down = true;
        out.push_back({InputEvent::Kind::kDown, {e.button.x, e.button.y}});
      }
      break;
    case SDL_MOUSEMOTION:
      if (finger_down) out.push_back({InputEvent::Kind::kMove, {e.motion.x, e.motion.y}});
      break;
    case SDL_MOUSEBUTTONUP:
      // The finger_down test drops a release whose press was never reported, so each up follows a
      // down.
      if (e.button.button == SDL_BUTTON_LEFT && finger_down) {
        finger_down = false;
        out.push_back({InputEvent::Kind::kUp, {e.button.x, e.button.y}});
      }
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // The system wants the window drawn again, or it has a new size; the program's picture is
        // unchanged, so the desktop gets no event.
        Show();
      }
      break;
    default:
      break;
  }
}

// Blocks for the first event, then takes everything else already queued without waiting, so a
// burst of moves comes back in one call. `out` can stay empty after a wake or an event that is not
// input. Finite timeouts are capped at 1 << 30 ms, about 12 days, to fit SDL's int.
void SdlDisplay::WaitEvents(Millis timeout_ms, std::vector<InputEvent>& out) {
  if (!Ok()) return;
  SDL_Event e;
  // Touches reach us as mouse events (SDL's default), so fingers and a
  // mouse behave alike.
  const int got =
      timeout_ms == kInfinite
          ? SDL_WaitEvent(&e)
          : SDL_WaitEventTimeout(&e, static_cast<int>(std::min<Millis>(timeout_ms, 1 << 30)));
  if (!got) return;
  do {
    if (e.type == impl_->wake_event) {
      // From here on a new Wake pushes an event again.
      impl_->wake_pending = false;
    } else {
      impl_->Translate(e, out);
    }
  } while (SDL_PollEvent(&e));
}

// The exchange sets the flag and tells whether it was already set: ten calls before WaitEvents
// runs push a single event.
void SdlDisplay::Wake() {
  if (!Ok() || impl_->wake_pending.exchange(true)) return;
  SDL_Event e{};
  e.type = impl_->wake_event;
  SDL_PushEvent(&e);
}

}  // namespace platform::ui
