// Which windows show for the drying mode and the chosen view, and which
// stage buttons the batch window offers. GUI thread; frame processing asks
// for them through the link hooks, which post them here.
#pragma once

namespace shell {

// View flag = bit 6 of `panel_options`; then the batch buttons; then, in
// continuous flow, the plenum view with the status chart (view 0) or the
// graph (view 1); in batch drying the plenum view with the batch window.
void ApplyViewRule();

// HI HEAT with LO HEAT, and DRY, by `drying_mode` and bit 1 of
// `mc_mode_flags`; DRY is then enabled. COOL and UNLOAD are not touched.
void ApplyBatchButtons();

}  // namespace shell
