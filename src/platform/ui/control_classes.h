// The standard control classes: their names and style bits, the hooks the
// layer expects from them. The controls themselves live in controls/ and
// are registered on every desktop by RegisterStandardControls.
//
// What the layer relies on:
// - a control reacts to kTouchDown / kTouchUp in its client coordinates and
//   reports to its parent with kCommand (param1 its id, source itself);
// - kGetState answers kStatePressed while a finger holds it down (the
//   hold-to-repeat and hold-to-prompt logic asks this), kStateChecked when
//   checked;
// - an owner-drawn button sends kDrawItem to its parent (pressed at touch-
//   down, normal at release) and only then sends its command;
// - setting a state that is already so (check, pushed look, selection,
//   scroll position) does not repaint; a changed one repaints the control
//   only;
// - lists answer kListCount, kListGetText and kListGetSel, so the
//   automation channel can read them.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::ui {

inline constexpr std::string_view kButtonClass = "button";
inline constexpr std::string_view kStaticClass = "static";
inline constexpr std::string_view kEditClass = "edit";  // read-only value field
inline constexpr std::string_view kListBoxClass = "listbox";
inline constexpr std::string_view kListViewClass = "listview";
inline constexpr std::string_view kScrollBarClass = "scrollbar";
inline constexpr std::string_view kProgressBarClass = "progressbar";
inline constexpr std::string_view kCommandBarClass = "commandbar";

// Control styles: the upper 16 bits of a window's style. The kind of a
// button is one value of kButtonKindMask; the others are flags.
enum ControlStyle : std::uint32_t {
  kButtonPush = 0u << 16,
  kButtonOwnerDraw = 1u << 16,
  kButtonCheckBox = 2u << 16,      // an indicator: only the program marks it
  kButtonAutoCheckBox = 3u << 16,  // toggles when touched
  kButtonRadio = 4u << 16,
  kButtonAutoRadio = 5u << 16,
  kButtonGroupBox = 6u << 16,
  kButtonKindMask = 7u << 16,
  kButtonPushLike = 1u << 19,   // a check box that looks like a push button
  kButtonMultiLine = 1u << 20,  // label wraps over several lines

  kStaticLeft = 0u << 16,
  kStaticCenter = 1u << 16,
  kStaticRight = 2u << 16,
  kStaticPicture = 3u << 16,  // shows a picture instead of text
  kStaticAlignMask = 3u << 16,

  kListSorted = 1u << 16,      // list box keeps its lines sorted
  kScrollVertical = 1u << 16,  // scroll bar: vertical (else horizontal)
};

// Registers the classes above on the running desktop. Called by the
// desktop when it starts.
void RegisterStandardControls();

}  // namespace platform::ui
