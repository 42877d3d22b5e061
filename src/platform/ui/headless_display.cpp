/*
 * Counts presents with a non-empty dirty part; the frame itself simply stays in memory.
 */
#include "platform/ui/headless_display.h"

#include "platform/ui/window.h"

namespace platform::ui {

HeadlessDisplay::HeadlessDisplay() : frame_(kScreenWidth, kScreenHeight) {}

void HeadlessDisplay::Present(const draw::Rect& dirty) {
  if (!dirty.IsEmpty()) presents_.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace platform::ui
