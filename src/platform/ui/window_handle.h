// A window handle: a number that names a window for as long as the program
// runs. Numbers are never given out twice, so a handle kept after its
// window closed names nothing, and every call on it does nothing.
#pragma once

#include <cstdint>
#include <functional>

namespace platform::ui {

class Window {
 public:
  constexpr Window() = default;
  constexpr explicit Window(std::uint32_t value) : value_(value) {}

  constexpr std::uint32_t Value() const { return value_; }
  constexpr bool IsNull() const { return value_ == 0; }
  constexpr explicit operator bool() const { return value_ != 0; }
  friend constexpr bool operator==(Window, Window) = default;

 private:
  std::uint32_t value_ = 0;
};

}  // namespace platform::ui

template <>
struct std::hash<platform::ui::Window> {
  std::size_t operator()(platform::ui::Window w) const noexcept { return w.Value(); }
};
