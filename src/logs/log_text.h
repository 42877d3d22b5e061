// printf-style texts of the log screens, as the screens' patterns give them.
#pragma once

#include <cstdio>
#include <string>

#include "platform/utf.h"

namespace logs {

template <typename... Args>
std::u16string Format(const char* pattern, Args... args) {
  char text[96];
  std::snprintf(text, sizeof text, pattern, args...);
  return platform::Utf8ToUtf16(text);
}

// 12-hour clock: hour 0 shows 12 AM, 12 shows 12 PM, 13-23 show 1-11 PM.
constexpr int TwelveHour(int hour) {
  return hour % 12 == 0 ? 12 : hour % 12;
}
constexpr const char* AmPm(int hour) {
  return hour < 12 ? "AM" : "PM";
}

}  // namespace logs
