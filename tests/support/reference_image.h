// Pictures compared with committed references.
//
// A screen test names a reference PNG by its path below tests/ (for example
// "shell/references/temps_screen.png") and states how far each colour
// channel of a pixel may differ. On a mismatch, or when the reference is
// missing, the test fails and leaves two pictures beside the build's test
// output, in <build>/tests/<the reference's folder>/:
//   <name>_actual.png   what the test saw
//   <name>_diff.png     the reference, dimmed to grey, with every pixel that
//                       differs beyond the tolerance in red (magenta where
//                       only one of the two pictures has the pixel)
// so a reviewer opens the reference and these two side by side.
//
// References are written only on purpose: with PANEL_UPDATE_REFERENCES=1
// (scripts/update-references sets it) the comparison writes the picture as
// the new reference and passes. Under CI (CI set to anything but "false"
// or "0") that mode is refused and the test fails, so a build server can
// never bless its own pictures.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/draw/surface.h"

namespace test_support {

// Reads a PNG file as 8-bit RGB (any PNG libpng knows: palette, grey,
// alpha dropped onto black). Nothing, with the reason in `error`, when the
// file is missing or damaged.
std::optional<platform::draw::Surface> ReadPng(const std::string& path,
                                               std::string* error = nullptr);

// Where references live and where mismatches are written.
struct ReferenceFolders {
  std::string references;  // the source tree's tests/
  std::string output;      // the build tree's tests/
};
// The folders of this build.
ReferenceFolders BuildReferenceFolders();

// Compares `actual` with the reference `reference` (relative to
// `folders.references`): the same size, and no channel of any pixel further
// than `channel_tolerance` from the reference's.
::testing::AssertionResult MatchesReference(const platform::draw::Surface& actual,
                                            const std::string& reference, int channel_tolerance,
                                            const ReferenceFolders& folders);
inline ::testing::AssertionResult MatchesReference(const platform::draw::Surface& actual,
                                                   const std::string& reference,
                                                   int channel_tolerance) {
  return MatchesReference(actual, reference, channel_tolerance, BuildReferenceFolders());
}

}  // namespace test_support
