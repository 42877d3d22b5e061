/*
 * Joins the web server to the running panel, and stores the access token. StartPanelWebView builds
 * a LiveView over the desktop, gives it to a WebServer together with the history and log readers,
 * and returns one listener that holds both; the feed's calls then pass through that listener to
 * the live view. SetWebToken is a separate path that needs no server: it hashes one line of input
 * and saves it under the same file name the server is given.
 */
#include "remote/web/panel_web_view.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>

#include "platform/clock.h"
#include "platform/panel_fs.h"
#include "platform/ui/desktop.h"
#include "platform/utf.h"
#include "remote/log_csv.h"
#include "remote/web/live_view.h"
#include "remote/web/web_server.h"
#include "remote/web/web_token.h"
#include "warnings/shutdown_history.h"

namespace remote::web {
namespace {

std::string TokenFile(const platform::Settings& settings) {
  return settings.panel_root + "/" + kWebTokenFile;
}

// The panel's desktop, reached on the GUI thread only (the feed's ticks).
LiveView::PanelAccess DesktopAccess() {
  namespace ui = platform::ui;
  // The desktop is looked up at each call instead of being kept, so without a current desktop the
  // screen is null and a touch is dropped.
  return {
      []() -> const platform::draw::Surface* {
        ui::Desktop* desktop = ui::Desktop::Current();
        return desktop != nullptr ? &desktop->GetDisplay().Frame() : nullptr;
      },
      [](platform::draw::Point at, bool down) {
        if (ui::Desktop* desktop = ui::Desktop::Current()) {
          desktop->PostInput({down ? ui::InputEvent::Kind::kDown : ui::InputEvent::Kind::kUp, at});
        }
      }};
}

std::vector<HistoryEntry> PanelHistory() {
  // The store's date order is oldest first; the page wants the latest on top.
  const std::vector<warnings::HistoryRow> rows =
      warnings::ReadHistory(warnings::HistoryOrder::kByDateTime, warnings::kMaxHistoryRows);
  std::vector<HistoryEntry> out;
  out.reserve(rows.size());
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    const platform::LocalTime& t = row->time;
    char when[32];
    // Zero padding keeps the columns even: 5 March 2024, 7:09 becomes "2024-03-05 07:09".
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute);
    out.push_back({when, platform::Utf16ToUtf8(row->node), platform::Utf16ToUtf8(row->text)});
  }
  return out;
}

// The panel's own disk only: the long-term log's copies on a flash drive
// are the operator's business, not the remote watcher's.
std::optional<std::string> PanelLogCsv(const std::string& root, const std::string& name) {
  for (const LogCsvKind& kind : kLogCsvKinds) {
    // The name is only compared with the known kinds and builds no path here; one that matches
    // none ends in nullopt.
    if (kind.name != name) continue;
    const platform::PanelFs fs(root, "");
    std::ostringstream notes;
    Problems problems{notes, "web view"};
    std::string csv = kind.table(fs, problems);
    // Notes gathered while the table was made go to standard error and stay out of the CSV, which
    // is returned either way.
    if (!notes.str().empty()) std::fprintf(stderr, "%s", notes.str().c_str());
    return csv;
  }
  return std::nullopt;
}

// The live view as the feed's listener, with the server that serves it: the
// server stops when the feed lets the listener go.
class ServedLiveView : public RemoteListener {
 public:
  ServedLiveView(std::shared_ptr<LiveView> live, std::unique_ptr<WebServer> server)
      : live_(std::move(live)), server_(std::move(server)) {}
  void OnFastTick() override { live_->OnFastTick(); }
  void OnSnapshot(const PanelSnapshot& snapshot) override { live_->OnSnapshot(snapshot); }
  void OnAlarm(const RemoteAlarm& alarm) override { live_->OnAlarm(alarm); }

 private:
  // Order matters: members are destroyed in reverse, so the server goes first, while this object
  // still holds the live view.
  std::shared_ptr<LiveView> live_;
  std::unique_ptr<WebServer> server_;
};

}  // namespace

platform::Result<std::shared_ptr<RemoteListener>> StartPanelWebView(
    const WebOptions& options, const platform::Settings& settings) {
  auto live = std::make_shared<LiveView>(DesktopAccess());
  WebSources sources;
  sources.history = PanelHistory;
  // The root is copied into the lambda because the server keeps it after this call, when the
  // settings reference may no longer be valid.
  sources.log_csv = [root = settings.panel_root](const std::string& name) {
    return PanelLogCsv(root, name);
  };
  for (const LogCsvKind& kind : kLogCsvKinds) {
    sources.logs.push_back({std::string(kind.name), std::string(kind.file)});
  }
  auto server = std::make_unique<WebServer>(options, live, std::move(sources), TokenFile(settings),
                                            [] { return platform::ProgramClock().NowMs(); });
  // On failure the server and the live view are released on return, and the caller gets the status
  // in place of a listener.
  if (platform::Status started = server->Start(); !started) return started;
  std::cout << "dryer: web view on " << server->Url() << std::endl;
  return std::shared_ptr<RemoteListener>(
      std::make_shared<ServedLiveView>(std::move(live), std::move(server)));
}

int SetWebToken(const platform::Settings& settings, std::istream& in, std::ostream& out) {
  // Typed at a terminal, the token is not echoed.
  const bool typed = &in == &std::cin && ::isatty(STDIN_FILENO) == 1;
  termios saved_mode{};
  if (typed && ::tcgetattr(STDIN_FILENO, &saved_mode) == 0) {
    // Only the echo flag changes in this copy; saved_mode keeps the terminal's own settings for
    // putting back after the line is read.
    termios quiet = saved_mode;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    out << "Web view access token (at least " << kMinTokenLength << " characters): " << std::flush;
  }
  std::string line;
  std::getline(in, line);
  if (typed) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_mode);
    out << "\n";
  }
  platform::Result<std::string> token = TokenFromInput(line);
  // The first failure is carried along: a refused token passes its status to hashed and then to
  // stored, so the one check below reports whichever step failed, and nothing is saved unless both
  // earlier steps succeeded.
  platform::Result<WebToken> hashed =
      token ? WebToken::FromToken(*token) : platform::Result<WebToken>(token.status());
  platform::Status stored = hashed ? hashed->Save(TokenFile(settings)) : hashed.status();
  if (!stored) {
    out << "dryer: the web token was not stored: " << stored << "\n";
    return 1;
  }
  out << "dryer: the web token is stored (hashed) in " << TokenFile(settings)
      << "; taps from the web view need it from now on\n";
  return 0;
}

}  // namespace remote::web
