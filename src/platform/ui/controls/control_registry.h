// The registration of each standard control class (one per file of this
// folder); RegisterStandardControls calls them all.
#pragma once

namespace platform::ui {

void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterListBoxClass();
void RegisterListViewClass();
void RegisterScrollBarClass();
void RegisterProgressBarClass();
void RegisterCommandBarClass();

}  // namespace platform::ui
