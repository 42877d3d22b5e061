// The network scan: starting it, the tick's scan trigger, and the report
// built from the Display I/O node's list of the nodes it found.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "loader/loader_state.h"
#include "loader/loader_view.h"

namespace loader {

// Clears the scan list and the link state and switches scan mode on. A
// start-up warning word (empty: none) adds what the scan is looking for.
void StartScan(LoaderState& state, LoaderView& view, std::string_view warning_word);

// Scan mode ends (the scan window closed, or an upload started).
void EndScan(LoaderState& state);

// The tick's scan trigger: sends the scan request once per start and frees
// the link after 10 s without an answer.
void RunScanTrigger(LoaderState& state, LoaderView& view);

// Appends the report to the scan list and sets the presence flags and the
// Moisture Control generation from the records of a scan reply.
void BuildScanReport(std::span<const std::uint8_t> reply, UploadState& upload, LoaderView& view);

// True when `word` is one of the six start-up words (whole, exact case).
bool IsWarningWord(std::string_view word);

}  // namespace loader
