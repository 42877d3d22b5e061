#include "dryer_logs.h"

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "logs/graph_log.h"
#include "logs/graph_plot.h"
#include "logs/long_term_log.h"
#include "logs/short_term_log.h"
#include "platform/draw/bitmap.h"
#include "platform/draw/canvas.h"
#include "platform/settings.h"
#include "remote/log_csv.h"
#include "warnings/shutdown_history.h"

namespace dryerlogs {

namespace {

constexpr char kUsage[] =
    "usage: dryer-logs [--root DIR | --from DIR] [--log short|long|graph|history|all]\n"
    "                  [--out DIR | --out -] [--plot FILE.png]\n";

using remote::kLogCsvKinds;
using remote::LogCsvKind;

// The graph as the panel's graph window draws it, zoomed out far enough to
// hold the whole log (at most eight hours of records at the widest zoom).
platform::draw::Surface GraphPicture(const platform::PanelFs& fs) {
  const int records = logs::GraphPageCount(fs) * logs::kPagePoints;
  int scale = 0;
  while (scale < logs::kMaxScale && logs::ZoomFactor(scale) * logs::kPagePoints < records) ++scale;
  platform::draw::Surface picture(380, 220);
  platform::draw::Canvas canvas(picture);
  logs::PlotData plot;
  logs::GraphView view;
  logs::PaintPlot(canvas, fs, scale, 0x3F, u"HRS", plot, view);
  return picture;
}

struct Options {
  // The panel's own root unless told: PANEL_ROOT, as for every program.
  std::string root = platform::CurrentSettings().panel_root;
  bool from_copy = false;
  std::string log = "all";
  std::string out = ".";
  std::string plot;
  bool help = false;
};

std::optional<Options> Parse(const std::vector<std::string>& args, std::ostream& err) {
  Options options;
  bool root_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--help" || option == "-h") {
      options.help = true;
      return options;
    }
    if (i + 1 == args.size()) {
      err << "dryer-logs: " << option << ": needs a value\n";
      return std::nullopt;
    }
    const std::string& value = args[++i];
    if (option == "--root" || option == "--from") {
      if (root_given) {
        err << "dryer-logs: give one of --root and --from\n";
        return std::nullopt;
      }
      root_given = true;
      options.root = value;
      options.from_copy = option == "--from";
    } else if (option == "--log") {
      options.log = value;
    } else if (option == "--out") {
      options.out = value;
    } else if (option == "--plot") {
      options.plot = value;
    } else {
      err << "dryer-logs: unknown option " << option << "\n";
      return std::nullopt;
    }
  }
  const bool known = options.log == "all" ||
                     std::any_of(kLogCsvKinds.begin(), kLogCsvKinds.end(),
                                 [&](const LogCsvKind& kind) { return kind.name == options.log; });
  if (!known) {
    err << "dryer-logs: unknown log " << options.log << "\n";
    return std::nullopt;
  }
  if (options.out == "-" && options.log == "all") {
    err << "dryer-logs: --out - writes one log: name it with --log\n";
    return std::nullopt;
  }
  return options;
}

std::string_view LastName(std::string_view panel_path) {
  return panel_path.substr(panel_path.rfind('\\') + 1);
}

// What a copy brings along: the logs' folders and the history store with
// its journal files (names starting with the store's).
const std::array<std::string_view, 4> kCopiedNames = {
    LastName(logs::kLongTermFolder), LastName(logs::kGraphFolder), logs::kShortTermFolder,
    LastName(warnings::kHistoryVolume)};

// A flash-drive copy (a whole panel root, or just its "Hard Disk" folder)
// is read from a private root holding its log folders and history store:
// the panel's file layer does not follow links out of its root, and the
// store would otherwise leave journal files on the drive.
class CopyRoot {
 public:
  CopyRoot(const std::filesystem::path& copy, std::ostream& err) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path source = fs::is_directory(copy / "Hard Disk", error) ? copy / "Hard Disk" : copy;
    std::string dir = (fs::temp_directory_path(error) / "dryer-logs.XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) {
      err << "dryer-logs: no temporary folder: " << std::strerror(errno) << "\n";
      return;
    }
    temp_ = dir;
    const fs::path disk = temp_ / "Hard Disk";
    fs::create_directory(disk, error);
    for (const fs::directory_entry& entry : fs::directory_iterator(source, error)) {
      const std::string name = entry.path().filename().string();
      const bool wanted = std::any_of(kCopiedNames.begin(), kCopiedNames.end(),
                                      [&](std::string_view n) { return name.starts_with(n); });
      if (!wanted) continue;
      fs::copy(entry.path(), disk / name, fs::copy_options::recursive, error);
      if (error) {
        err << "dryer-logs: " << entry.path().string() << ": cannot be read: " << error.message()
            << "\n";
        return;
      }
    }
    if (error) {
      err << "dryer-logs: " << source.string() << ": cannot be read: " << error.message() << "\n";
      return;
    }
    root_ = temp_;
  }
  ~CopyRoot() {
    std::error_code error;
    if (!temp_.empty()) std::filesystem::remove_all(temp_, error);
  }
  CopyRoot(const CopyRoot&) = delete;
  CopyRoot& operator=(const CopyRoot&) = delete;

  // Empty when the copy could not be taken (said on the error stream).
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::filesystem::path temp_;
};

// Points the process settings at a root and restores them after: the
// shutdown history finds its store through them.
class SettingsRoot {
 public:
  explicit SettingsRoot(const std::string& root) : saved_(platform::CurrentSettings()) {
    platform::Settings settings = saved_;
    settings.panel_root = root;
    settings.usb_dir.clear();
    platform::SetSettings(settings);
  }
  ~SettingsRoot() { platform::SetSettings(saved_); }
  SettingsRoot(const SettingsRoot&) = delete;
  SettingsRoot& operator=(const SettingsRoot&) = delete;

 private:
  platform::Settings saved_;
};

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  return static_cast<bool>(file);
}

}  // namespace

int RunDryerLogs(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::optional<Options> options = Parse(args, err);
  if (!options) {
    err << kUsage;
    return kExitUsage;
  }
  if (options->help) {
    out << kUsage;
    return kExitWhole;
  }
  std::error_code error;
  if (!std::filesystem::is_directory(options->root, error)) {
    err << "dryer-logs: " << options->root << ": no such folder\n";
    return kExitUsage;
  }
  std::optional<CopyRoot> copy;
  std::string root = options->root;
  if (options->from_copy) {
    copy.emplace(options->root, err);
    if (copy->Root().empty()) return kExitRefused;
    root = copy->Root().string();
  }
  const SettingsRoot settings(root);
  // A flash drive also holds the long-term log's copies that SEND left.
  const platform::PanelFs fs(root, options->from_copy ? options->root : "");
  remote::Problems problems{err, "dryer-logs"};

  for (const LogCsvKind& kind : kLogCsvKinds) {
    if (options->log != "all" && options->log != kind.name) continue;
    const std::string table = kind.table(fs, problems);
    if (options->out == "-") {
      out << table;
      continue;
    }
    const std::filesystem::path path = std::filesystem::path(options->out) / kind.file;
    if (!WriteFile(path, table)) problems.Refuse(path.string() + ": cannot be written");
  }
  if (!options->plot.empty()) {
    std::string why;
    if (!platform::draw::SavePng(GraphPicture(fs), options->plot, &why)) {
      problems.Refuse(options->plot + ": cannot be written: " + why);
    }
  }
  return problems.refused ? kExitRefused : kExitWhole;
}

}  // namespace dryerlogs
