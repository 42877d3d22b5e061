// The artwork of the language folder, drawn from words: button pictures,
// per-warning help pictures and the four-step animation of the common
// pictures. One style throughout: white bold Tahoma on a dark blue face
// with a light rim, like a key of the panel's keypads.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/draw/surface.h"

namespace langgen {

// A button picture's label: its size and its words, in lines as written
// (each line break is a place where the label may break).
struct ButtonLabel {
  int width = 0;
  int height = 0;
  std::vector<std::u16string> lines;
};

// Label text is never smaller than this (cell height in pixels): smaller
// capitals are hard to read at arm's length on the panel.
inline constexpr int kLeastLabelSize = 12;

// The text size that a family of buttons shown together shares, so that a
// row of keys reads evenly: the largest (up to a size that suits the
// buttons) at which every label fits its button. Nothing, with a reason,
// when some label does not fit even at the least size.
std::optional<int> FamilyLabelSize(const std::vector<ButtonLabel>& family, std::string* error);

// The lines a label is drawn in at `size`: all on one line where that fits
// the button, else as written.
std::vector<std::u16string> LabelLines(const ButtonLabel& label, int size);

// The picture of `label` with its lines centred, at text size `size`.
platform::draw::Surface RenderButtonPicture(const ButtonLabel& label, int size);

// The help picture of a warning: a warning sign, the node's title, the
// warning text as the window shows it and a note pointing to the steps in
// the help text below it.
inline constexpr int kWarningPictureWidth = 500;
inline constexpr int kWarningPictureHeight = 190;
// Why the title, the warning text or the note would not fit the help
// picture's boxes; empty when they all fit.
std::string WarningPictureOverflow(const std::u16string& node_title,
                                   const std::u16string& warning_text, const std::u16string& note);
platform::draw::Surface RenderWarningPicture(const std::u16string& node_title,
                                             const std::u16string& warning_text,
                                             const std::u16string& note);

// Step `step` (0..3) of the animation shown for Main I/O warning 5.
platform::draw::Surface RenderAnimationStep(const std::u16string& title,
                                            const std::u16string& instruction, int step);

// The warning window's own pictures, carried by the program: a dryer's
// cable plug pulled out (75 x 56), the socket of the panel it belongs in
// (75 x 93), and the warning sign beside the shutdown headline (50 x 46).
// Drawn on the window's grey so that they sit in it without a frame.
inline constexpr int kPlugWidth = 75;
inline constexpr int kPlugHeight = 56;
inline constexpr int kSocketWidth = 75;
inline constexpr int kSocketHeight = 93;
inline constexpr int kSignWidth = 50;
inline constexpr int kSignHeight = 46;
platform::draw::Surface RenderUnpluggedCable();
platform::draw::Surface RenderEmptySocket();
platform::draw::Surface RenderShutdownSign();

}  // namespace langgen

namespace langgen {

// The installer's start menu pictures: its four keys (250 x 60, the same
// face as the language buttons) and its title picture (257 x 95).
inline constexpr int kStartMenuButtonWidth = 250;
inline constexpr int kStartMenuButtonHeight = 60;
inline constexpr int kStartMenuTitleWidth = 257;
inline constexpr int kStartMenuTitleHeight = 95;
platform::draw::Surface RenderStartMenuButton(const std::u16string& label);
platform::draw::Surface RenderStartMenuTitle();

}  // namespace langgen
