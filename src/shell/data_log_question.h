// The long-term log's near-full question, asked once per run by the main
// window when the 1 s tick finds the log more than 70 percent full.
#pragma once

namespace shell {

inline constexpr char16_t kDataLogWarningText[] =
    u"Data Logger close to full.  Do you wish to open Data Logger \n Setup Window?";
inline constexpr char16_t kDataLogWarningCaption[] = u"DATA LOG FILE SIZE WARNING";

// Asks the question; on yes opens the data logger setup over the setup
// selection window. Modal: runs from the main window's messages, never
// from a tick.
void AskDataLogNearFull();

}  // namespace shell
