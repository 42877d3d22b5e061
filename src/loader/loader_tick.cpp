/*
 * Advances the loader by one tick, passing the one LoaderState through each stage so that a flag
 * set by an earlier stage is acted on by a later one.
 */
#include "loader/loader_tick.h"

#include "loader/link_protocol.h"
#include "loader/reply_dispatcher.h"
#include "loader/scan_report.h"
#include "loader/upload_sequence.h"

namespace loader {

void RunTick(LoaderState& state, LoaderView& view, const platform::PanelFs& fs,
             platform::BytePort* port) {
  // Fifty ticks only count; the next one closes the splash, once, because the flag is cleared.
  if (state.splash_count < kSplashTicks) {
    ++state.splash_count;
  } else if (state.splash_shown) {
    state.splash_shown = false;
    view.CloseSplash();
  }
  if (state.link.awaiting) ReceiveReply(state.link, view, port);
  RunSequencer(state, view, fs);
  RunStepMachine(state, view);
  RunScanTrigger(state, view);
  if (state.link.reply_ready) DispatchReply(state, view);
  TransmitRequest(state.link, view, port);
}

}  // namespace loader
