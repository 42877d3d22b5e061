// langgen: builds the panel's language folders from the reviewable sources
// in data/lang, deterministically.
//
//   langgen SOURCE_ROOT OUTPUT_ROOT
//
// SOURCE_ROOT holds one folder per language, named by its folder code in
// lower case ("en", "de", ...). OUTPUT_ROOT receives the panel tree:
// "Hard Disk/Languages/<CODE>/..." (string file, warnings files, help texts,
// Bitmaps, WarningBitmaps) for every language with a source folder, and
// "Hard Disk/CommonBitmaps/IMG_0141.bmp" to "IMG_0144.bmp". English is
// complete; another language brings its strings.txt and buttons.txt, and a
// help text or warnings source it does not have is built from the English
// one, so its folder is complete too. Every source is checked on the way: a
// missing id, a text too long for its table, a help text over its reading
// limit, a label that does not fit its button or a character the panel's
// fonts cannot draw stops the build with a message naming the entry.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "lang/button_pictures.h"
#include "lang/help_text.h"
#include "lang/language_config.h"
#include "lang/string_table.h"
#include "langgen/pictures.h"
#include "langgen/utf16_file.h"
#include "platform/draw/bitmap.h"
#include "platform/draw/text.h"
#include "platform/utf.h"
#include "warnings/warning_tables.h"

namespace fs = std::filesystem;
namespace draw = platform::draw;

namespace langgen {
namespace {

int failures = 0;

void Fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "langgen: %s: %s\n", where.c_str(), what.c_str());
  ++failures;
}

std::vector<std::string> ReadSourceLines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Fail(path.string(), "cannot be read");
    return {};
  }
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::u16string ToUtf16(const std::string& text, const std::string& where) {
  bool valid = false;
  std::u16string out = platform::Utf8ToUtf16(text, &valid);
  if (!valid) Fail(where, "not valid UTF-8");
  return out;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream ss(line);
  std::string field;
  while (std::getline(ss, field, '\t')) fields.push_back(field);
  return fields;
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail(path.string(), "cannot be written");
}

bool IsComment(const std::string& line) {
  return line.empty() || line[0] == '#';
}

// The sources of one language: its own folder, and English for what it
// does not bring.
struct Sources {
  fs::path own;
  fs::path english;
  std::string code;  // for messages

  fs::path Find(const fs::path& relative) const {
    return fs::exists(own / relative) ? own / relative : english / relative;
  }
  std::string Where(const fs::path& relative) const {
    return code + "/" + relative.generic_string();
  }
};

// Every character must have a glyph in the panel's faces, or the operator
// sees a box in its place.
void CheckGlyphs(const std::string& where, const std::u16string& text) {
  static const draw::Font font("Tahoma", 16, 400);
  const std::u32string missing = draw::MissingGlyphs(font, text);
  if (missing.empty()) return;
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(missing.front()));
  Fail(where, std::string("no glyph for ") + code);
}

// strings.txt: "id<TAB>text" for every id 1..470, in any order; every
// language has its own.
void BuildStrings(const fs::path& source, const fs::path& folder, const std::string& file_name) {
  std::map<int, std::u16string> texts;
  for (const std::string& line : ReadSourceLines(source / "strings.txt")) {
    if (IsComment(line)) continue;
    const auto tab = line.find('\t');
    const std::string where =
        source.filename().string() + "/strings.txt \"" + line.substr(0, 20) + "\"";
    if (tab == std::string::npos) {
      Fail(where, "no tab after the id");
      continue;
    }
    const int id = std::atoi(line.substr(0, tab).c_str());
    const std::u16string text = ToUtf16(line.substr(tab + 1), where);
    if (id < lang::kFirstStringId || id > lang::kLastStringId) Fail(where, "id out of range");
    if (texts.count(id) != 0) Fail(where, "id given twice");
    if (text.empty()) Fail(where, "empty text");
    if (text.size() > lang::kStringChars) Fail(where, "longer than 100 characters");
    if (text.find(u'%') != std::u16string::npos) Fail(where, "holds a %");
    if (text.find(u'\t') != std::u16string::npos) Fail(where, "holds a tab");
    CheckGlyphs(where, text);
    texts[id] = text;
  }
  std::vector<std::u16string> lines;
  for (int id = lang::kFirstStringId; id <= lang::kLastStringId; ++id) {
    if (texts.count(id) == 0) {
      Fail(source.filename().string() + "/strings.txt", "id " + std::to_string(id) + " missing");
    }
    lines.push_back(texts[id]);
  }
  const auto bytes = EncodeUtf16Lines(lines);
  if (bytes.size() > lang::kStringFileMaxBytes) Fail("strings.txt", "string file over 32768 bytes");
  WriteFile(folder / file_name, bytes);
}

// English buttons.txt: "index<TAB>width<TAB>height<TAB>family<TAB>label",
// "|" between lines. The buttons of one family share one text size. Another
// language's buttons.txt gives "index<TAB>label" for every picture: the
// sizes and families are those of the buttons, the same in every language.
struct ButtonEntry {
  int index = 0;
  std::string family;
  ButtonLabel label;
};

std::vector<std::u16string> LabelParts(const std::string& text, const std::string& where) {
  std::vector<std::u16string> parts;
  std::stringstream ss(text);
  std::string part;
  while (std::getline(ss, part, '|')) {
    parts.push_back(ToUtf16(part, where));
    CheckGlyphs(where, parts.back());
  }
  return parts;
}

std::map<int, ButtonEntry> ReadButtonGeometry(const fs::path& english) {
  std::map<int, ButtonEntry> entries;
  for (const std::string& line : ReadSourceLines(english / "buttons.txt")) {
    if (IsComment(line)) continue;
    const auto fields = SplitTabs(line);
    const std::string where = "en/buttons.txt \"" + line + "\"";
    if (fields.size() != 5) {
      Fail(where, "wants five fields");
      continue;
    }
    const int index = std::atoi(fields[0].c_str());
    if (index < lang::kFirstButtonPicture || index > lang::kLastButtonPicture ||
        entries.count(index) != 0) {
      Fail(where, "index out of range or given twice");
      continue;
    }
    ButtonEntry entry{
        index,
        fields[3],
        {std::atoi(fields[1].c_str()), std::atoi(fields[2].c_str()), LabelParts(fields[4], where)}};
    if (entry.label.width < 10 || entry.label.height < 10 || entry.label.lines.empty() ||
        entry.family.empty()) {
      Fail(where, "no label, no family or a size too small");
      continue;
    }
    entries[index] = std::move(entry);
  }
  for (int index = lang::kFirstButtonPicture; index <= lang::kLastButtonPicture; ++index) {
    if (entries.count(index) == 0)
      Fail("en/buttons.txt", "picture " + std::to_string(index) + " missing");
  }
  return entries;
}

void TranslateLabels(const Sources& sources, std::map<int, ButtonEntry>& entries) {
  std::map<int, bool> seen;
  for (const std::string& line : ReadSourceLines(sources.own / "buttons.txt")) {
    if (IsComment(line)) continue;
    const auto fields = SplitTabs(line);
    const std::string where = sources.Where("buttons.txt") + " \"" + line + "\"";
    const int index = fields.size() == 2 ? std::atoi(fields[0].c_str()) : 0;
    if (entries.count(index) == 0 || seen[index]) {
      Fail(where, "wants a known picture index, once, and a label");
      continue;
    }
    seen[index] = true;
    entries[index].label.lines = LabelParts(fields[1], where);
    if (entries[index].label.lines.empty()) Fail(where, "empty label");
  }
  for (const auto& [index, entry] : entries) {
    if (!seen[index])
      Fail(sources.Where("buttons.txt"), "picture " + std::to_string(index) + " missing");
  }
}

void BuildButtons(const Sources& sources, const fs::path& folder) {
  std::map<int, ButtonEntry> entries = ReadButtonGeometry(sources.english);
  if (sources.own != sources.english) TranslateLabels(sources, entries);
  std::map<std::string, std::vector<const ButtonEntry*>> families;
  for (const auto& [index, entry] : entries) families[entry.family].push_back(&entry);
  for (const auto& [family, members] : families) {
    std::vector<ButtonLabel> labels;
    for (const ButtonEntry* entry : members) labels.push_back(entry->label);
    std::string error;
    const std::optional<int> size = FamilyLabelSize(labels, &error);
    if (!size) {
      Fail(sources.Where("buttons.txt") + " family " + family, error);
      continue;
    }
    for (const ButtonEntry* entry : members) {
      WriteFile(folder / "Bitmaps" /
                    std::string(lang::kButtonPictures[static_cast<std::size_t>(entry->index)]),
                draw::EncodeBmp24(RenderButtonPicture(entry->label, *size)));
    }
  }
}

// help/<file>: UTF-8 text shown whole; it must fit its reading limit, so
// that the panel never shows a text cut short.
void BuildHelpTexts(const Sources& sources, const fs::path& folder) {
  for (const lang::HelpText& help : lang::kHelpTexts) {
    const std::string name(help.file);
    const std::string where = sources.Where(fs::path("help") / name);
    std::vector<std::u16string> lines;
    for (const std::string& line : ReadSourceLines(sources.Find(fs::path("help") / name))) {
      lines.push_back(ToUtf16(line, where));
      CheckGlyphs(where, lines.back());
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.empty()) Fail(where, "empty");
    const auto bytes = EncodeUtf16Lines(lines);
    // The last unit of the reading buffer must stay zero.
    if (bytes.size() + 2 > help.limit) {
      Fail(where, std::to_string(bytes.size()) + " bytes, over the limit of " +
                      std::to_string(help.limit));
    }
    WriteFile(folder / name, bytes);
  }
}

struct Warning {
  int number = 0;
  std::string wording;
  std::vector<std::string> help;
};

struct NodeSource {
  const char* source;              // file in SOURCE_DIR/warnings
  std::vector<int> nodes;          // node numbers that get a warnings file
  std::vector<const char*> files;  // their warnings files, same order
  int help_node;                   // the node number of the help file names
};

std::string Hex2(int value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02X", value);
  return buffer;
}

std::string HelpName(int node, int warning, const char* extension) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "NID_%02d_WARNING_ID_%02d.%s", node, warning, extension);
  return buffer;
}

void BuildWarnings(const Sources& sources, const fs::path& folder) {
  const std::vector<NodeSource> nodes = {
      {"DIO.txt", {1}, {"WarningsDIO.txt"}, 1},
      {"FH.txt",
       {2, 3, 4, 5, 6, 7},
       {"WarningsFH1.txt", "WarningsFH2.txt", "WarningsFH3.txt", "WarningsFH4.txt",
        "WarningsFH5.txt", "WarningsFH6.txt"},
       2},
      {"MIO.txt", {14}, {"WarningsMIO.txt"}, 14},
      {"MC.txt", {15}, {"WarningsMC.txt"}, 15},
  };
  for (const NodeSource& node : nodes) {
    const std::string where = sources.Where(fs::path("warnings") / node.source);
    std::string title;
    std::string note;
    std::vector<Warning> warnings;
    for (const std::string& line :
         ReadSourceLines(sources.Find(fs::path("warnings") / node.source))) {
      if (IsComment(line)) continue;
      if (line[0] == '>') {
        if (warnings.empty())
          Fail(where, "help line before the first warning");
        else
          warnings.back().help.push_back(line.substr(1));
        continue;
      }
      const auto fields = SplitTabs(line);
      if (fields.size() == 2 && fields[0] == "title") {
        title = fields[1];
      } else if (fields.size() == 2 && fields[0] == "note") {
        note = fields[1];
      } else if (fields.size() == 2) {
        Warning w;
        w.number = std::atoi(fields[0].c_str());
        w.wording = fields[1];
        if (w.number < 1 || w.number > 99) Fail(where, "warning number out of 1..99: " + line);
        warnings.push_back(w);
      } else {
        Fail(where, "unreadable line: " + line);
      }
    }
    if (title.empty() || note.empty()) Fail(where, "no title line or no note line");
    CheckGlyphs(where, ToUtf16(title + note, where));
    for (std::size_t n = 0; n < node.nodes.size(); ++n) {
      const int number = node.nodes[n];
      std::vector<std::u16string> lines = {ToUtf16(title, where)};
      for (const Warning& w : warnings) {
        const std::u16string text = ToUtf16(Hex2(number) + Hex2(w.number) + " " + w.wording, where);
        CheckGlyphs(where, text);
        if (text.size() >= warnings::kWarningTextUnits) Fail(where, "text over 149 characters");
        if (lines.size() > static_cast<std::size_t>(w.number)) Fail(where, "warnings out of order");
        lines.resize(static_cast<std::size_t>(w.number), u"");
        lines.push_back(text);
      }
      const auto bytes = EncodeUtf16Lines(lines);
      if (bytes.size() > warnings::kWarningsFileMaxBytes) Fail(where, "file over 26000 bytes");
      WriteFile(folder / node.files[n], bytes);
    }
    // One help picture and text per warning, named for the help node.
    for (const Warning& w : warnings) {
      const std::string shown = Hex2(node.help_node) + Hex2(w.number) + " " + w.wording;
      std::vector<std::u16string> help = {ToUtf16(shown, where), u""};
      for (const std::string& h : w.help) {
        help.push_back(ToUtf16(h, where));
        CheckGlyphs(where, help.back());
        if (help.back().size() > 999) Fail(where, "help line over 999 characters");
      }
      const auto bytes = EncodeUtf16Lines(help);
      if (bytes.size() > 16384) Fail(where, "help text over 16384 bytes");
      WriteFile(folder / "WarningBitmaps" / HelpName(node.help_node, w.number, "txt"), bytes);
      const std::string overflow = WarningPictureOverflow(
          ToUtf16(title, where), ToUtf16(shown, where), ToUtf16(note, where));
      if (!overflow.empty()) Fail(where + " warning " + std::to_string(w.number), overflow);
      const draw::Surface picture =
          RenderWarningPicture(ToUtf16(title, where), ToUtf16(shown, where), ToUtf16(note, where));
      WriteFile(folder / "WarningBitmaps" / HelpName(node.help_node, w.number, "bmp"),
                draw::EncodeBmp24(picture));
    }
  }
}

// common_pictures.txt: the four steps of the Main I/O warning 5 animation.
void BuildCommonPictures(const fs::path& source, const fs::path& root) {
  std::vector<std::u16string> steps;
  std::u16string title;
  for (const std::string& line : ReadSourceLines(source / "common_pictures.txt")) {
    if (IsComment(line)) continue;
    const auto fields = SplitTabs(line);
    if (fields.size() == 2 && fields[0] == "title") {
      title = ToUtf16(fields[1], "common_pictures.txt");
    } else {
      steps.push_back(ToUtf16(line, "common_pictures.txt"));
    }
  }
  if (steps.size() != 4 || title.empty()) {
    Fail("common_pictures.txt", "wants a title and four steps");
    return;
  }
  for (int k = 0; k < 4; ++k) {
    const draw::Surface picture = RenderAnimationStep(title, steps[static_cast<std::size_t>(k)], k);
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%04d.bmp", 141 + k);
    WriteFile(root / "Hard Disk" / "CommonBitmaps" / name, draw::EncodeBmp24(picture));
  }
}

}  // namespace
}  // namespace langgen

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: langgen SOURCE_ROOT OUTPUT_ROOT\n");
    return 2;
  }
  const fs::path source_root = argv[1];
  const fs::path root = argv[2];
  const fs::path english = source_root / "en";
  for (const lang::LanguageInfo& language : lang::kLanguages) {
    std::string code(language.folder);
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const langgen::Sources sources{source_root / code, english, code};
    const fs::path folder = root / "Hard Disk" / "Languages" / std::string(language.folder);
    std::error_code ec;
    fs::remove_all(folder, ec);  // a renamed source must not leave a stale file
    // A language not yet delivered gets no folder: the panel then reads
    // the English one.
    if (language.number != 0 && !fs::exists(sources.own / "strings.txt")) continue;
    const std::string string_file(language.string_file);
    langgen::BuildStrings(sources.own, folder, string_file.substr(string_file.rfind('\\') + 1));
    langgen::BuildButtons(sources, folder);
    langgen::BuildHelpTexts(sources, folder);
    langgen::BuildWarnings(sources, folder);
  }
  langgen::BuildCommonPictures(english, root);
  if (langgen::failures != 0) {
    std::fprintf(stderr, "langgen: %d problem(s); language folders incomplete\n",
                 langgen::failures);
    return 1;
  }
  return 0;
}
