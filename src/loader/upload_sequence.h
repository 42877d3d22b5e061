// The upload: which nodes get firmware and in which order (the sequencer),
// and the requests that program one node (the node step machine), with the
// resend rules that keep a node from being left half-programmed by a lost
// reply.
#pragma once

#include <string>
#include <vector>

#include "loader/loader_state.h"
#include "loader/loader_view.h"
#include "platform/panel_fs.h"

namespace loader {

// Lines for the warning window: present nodes whose file is not in the
// program set. Empty: the window is not needed.
std::vector<std::string> MissingFileWarnings(const UploadState& upload);

// Lines of the upload window's node list, in upload order.
std::vector<std::string> UploadNodeList(const UploadState& upload);

// The upload window has opened: logs the program set's files, resets the
// link and sets the sequence running. Scan mode ends.
void StartUpload(LoaderState& state, LoaderView& view);

// The operator left the upload window: the sequence stops at once.
void StopUpload(LoaderState& state);

// True while a node is being programmed and its flash has been erased:
// leaving now leaves the node without a program.
bool NodeErasedInProgress(const LoaderState& state);

// The tick's sequencer: takes the next node, or runs the closing phase.
void RunSequencer(LoaderState& state, LoaderView& view, const platform::PanelFs& fs);

// The tick's node step machine: the resend rules, then the next request.
void RunStepMachine(LoaderState& state, LoaderView& view);

}  // namespace loader
