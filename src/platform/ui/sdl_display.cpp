#include "platform/ui/sdl_display.h"

#include <SDL.h>

#include <atomic>

#include "platform/ui/window.h"

namespace platform::ui {

struct SdlDisplay::Impl {
  draw::Surface frame{kScreenWidth, kScreenHeight};
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::uint32_t wake_event = 0;
  std::atomic<bool> wake_pending{false};
  bool finger_down = false;
  std::string error;

  void Show() {
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
  void Translate(const SDL_Event& e, std::vector<InputEvent>& out);
};

SdlDisplay::SdlDisplay(const std::string& title) : impl_(std::make_unique<Impl>()) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    impl_->error = std::string("SDL: ") + SDL_GetError();
    return;
  }
  impl_->wake_event = SDL_RegisterEvents(1);
  impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   kScreenWidth, kScreenHeight, SDL_WINDOW_RESIZABLE);
  if (impl_->window) impl_->renderer = SDL_CreateRenderer(impl_->window, -1, 0);
  if (impl_->renderer) {
    // The picture scales with the window; touches come back in 640 x 480.
    SDL_RenderSetLogicalSize(impl_->renderer, kScreenWidth, kScreenHeight);
    impl_->texture = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_RGB888,
                                       SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  }
  if (!impl_->texture) impl_->error = std::string("SDL: ") + SDL_GetError();
}

SdlDisplay::~SdlDisplay() {
  if (impl_->texture) SDL_DestroyTexture(impl_->texture);
  if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlDisplay::Ok() const {
  return impl_->texture != nullptr;
}
const std::string& SdlDisplay::Error() const {
  return impl_->error;
}
draw::Surface& SdlDisplay::Frame() {
  return impl_->frame;
}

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
      if (e.button.button == SDL_BUTTON_LEFT && finger_down) {
        finger_down = false;
        out.push_back({InputEvent::Kind::kUp, {e.button.x, e.button.y}});
      }
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        Show();
      }
      break;
    default:
      break;
  }
}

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
      impl_->wake_pending = false;
    } else {
      impl_->Translate(e, out);
    }
  } while (SDL_PollEvent(&e));
}

void SdlDisplay::Wake() {
  if (!Ok() || impl_->wake_pending.exchange(true)) return;
  SDL_Event e{};
  e.type = impl_->wake_event;
  SDL_PushEvent(&e);
}

}  // namespace platform::ui
