// What the loader's protocol, upload and scan do to the screen and to time,
// as one interface: the program's windows implement it, and the tests record
// it. The list boxes are the upload log and the scan list; the waits block
// the whole program, as the operator's panel did while a node settled.
#pragma once

#include <string>
#include <string_view>

namespace loader {

class LoaderView {
 public:
  virtual ~LoaderView() = default;

  virtual void AppendUpload(std::string_view line) = 0;
  // Deletes the bottom line of the upload log and appends `line`.
  virtual void ReplaceLastUpload(std::string_view line) = 0;
  virtual void ClearUpload() = 0;
  // Highlights line `index` of the upload window's node list.
  virtual void HighlightNode(int index) = 0;

  virtual void AppendScan(std::string_view line) = 0;
  virtual void ClearScan() = 0;

  // Blocks the program (tick and windows) for `ms` milliseconds.
  virtual void Wait(int ms) = 0;

  // The splash window's count has run out.
  virtual void CloseSplash() = 0;
  // The upload has finished well: the upload window closes.
  virtual void CloseUpload() = 0;

  // A failed copy of a panel program: message boxes with these texts.
  virtual void ShowMessage(std::string_view text, std::string_view caption) = 0;
};

// Shows nothing and never waits: the loader run where nobody looks (the
// benchmark, the fuzzer).
class SilentView : public LoaderView {
 public:
  void AppendUpload(std::string_view) override {}
  void ReplaceLastUpload(std::string_view) override {}
  void ClearUpload() override {}
  void HighlightNode(int) override {}
  void AppendScan(std::string_view) override {}
  void ClearScan() override {}
  void Wait(int) override {}
  void CloseSplash() override {}
  void CloseUpload() override {}
  void ShowMessage(std::string_view, std::string_view) override {}
};

}  // namespace loader
