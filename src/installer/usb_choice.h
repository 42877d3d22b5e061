// Copy from USB: the questions that choose a program set, and the search
// for a flash drive that is not there yet (a window ticking once a second
// for up to 90 seconds).
#pragma once

#include <string>
#include <vector>

#include "installer/installer_view.h"

namespace installer {

// "USB flash drive was not found..." (Yes: search).
Question DriveNotFoundQuestion();
// One set found, or several (offering the most recent, the last listed).
// `listed` is not empty.
Question CopySetQuestion(const std::vector<std::string>& listed);
// The search gave up after 90 s (Retry: search again).
Question SearchTimedOutQuestion();
// The search found the drive (Yes: Copy from USB again).
Question DriveFoundQuestion();

inline constexpr int kSearchSeconds = 90;

struct UsbSearch {
  bool searching = false;
  int seconds = 0;

  void Start() {
    searching = true;
    seconds = 0;
  }
};

enum class SearchStep {
  kIdle,      // not searching
  kWaiting,   // a second more; the bar shows `seconds`
  kFound,     // the drive showed up: the search ends
  kTimedOut,  // 90 s without a drive: the search stops, Retry may restart it
};

// One seconds tick. `drive_found` rebuilds the program list and says
// whether a set is there; it is asked only while the window still waits.
template <typename FoundFn>
SearchStep TickSearch(UsbSearch& search, FoundFn drive_found) {
  if (!search.searching) return SearchStep::kIdle;
  if (search.seconds >= kSearchSeconds) {
    search.searching = false;
    return SearchStep::kTimedOut;
  }
  ++search.seconds;
  if (drive_found()) {
    search.searching = false;
    return SearchStep::kFound;
  }
  return SearchStep::kWaiting;
}

}  // namespace installer
