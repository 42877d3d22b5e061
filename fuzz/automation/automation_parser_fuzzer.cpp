// Whatever a client sends, in whatever pieces: the channel's framing never
// holds more than one longest line nor hands on a longer one, and every line
// parses to a known command with checked arguments or to an "err" answer.
// The texts commands carry go through the codec and back unharmed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/automation_commands.h"
#include "platform/utf.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckLine(std::string_view line) {
  using platform::ui::ArgumentKind;
  const platform::ui::ParsedCommand parsed = platform::ui::ParseAutomationCommand(line);
  if (parsed.command == nullptr) {
    Check(parsed.error.starts_with("err "));
    return;
  }
  Check(parsed.error.empty());
  Check(line.find(parsed.command->name) != std::string_view::npos);
  if (parsed.command->kind == ArgumentKind::kText) {
    const std::string& text = parsed.args.text;
    Check(!text.empty() && text.size() <= line.size());
    Check(text.front() != ' ' && text.back() != ' ' && text.back() != '\r');
    // A label repaired by the codec stays as it is on the way back.
    const std::u16string label = platform::Utf8ToUtf16(text);
    bool valid = false;
    Check(platform::Utf8ToUtf16(platform::Utf16ToUtf8(label), &valid) == label && valid);
    const std::string escaped = platform::ui::EscapeAnswerText(label);
    Check(escaped.find('\n') == std::string::npos && escaped.find('\r') == std::string::npos);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Reader = platform::ui::CommandLineReader;
  Reader reader;
  std::vector<Reader::Entry> entries;
  // The first byte cuts the rest into pieces of that size, as reads would.
  const std::size_t piece = size > 0 ? std::size_t{data[0]} % 64 + 1 : 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (std::size_t pos = size > 0 ? 1 : 0; pos < size; pos += piece) {
    entries.clear();
    reader.Feed(bytes.substr(pos, piece), entries);
    Check(reader.Pending() <= Reader::kMaxLine);
    for (const Reader::Entry& e : entries) {
      Check(e.too_long ? e.line.empty() : e.line.size() <= Reader::kMaxLine);
      Check(e.line.find('\n') == std::string::npos);
      if (!e.too_long) CheckLine(e.line);
    }
  }
  return 0;
}
