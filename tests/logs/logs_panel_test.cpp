// The log screens and the logs on a running panel (virtual clock, headless):
// the data logger setup, the graph's scrolling, traces and zoom, the status
// chart's scroll hold, the sample-time dialog and the near-full question.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "link/setting_editor.h"
#include "logs/chart_window.h"
#include "logs/data_logger_setup.h"
#include "logs/graph_setup_dialog.h"
#include "logs/graph_window.h"
#include "logs/line_graph_window.h"
#include "logs/log_files.h"
#include "logs/long_term_log.h"
#include "logs/night_log.h"
#include "logs/panel_logs.h"
#include "logs/sample_time_dialog.h"
#include "logs/short_term_log.h"
#include "platform/draw/canvas.h"
#include "platform/ui/controls/control_calls.h"
#include "reference_image.h"
#include "shell/panel_fixture.h"

namespace shell_test {
namespace {

using shell::ShellDialog;
using shell::WindowId;

// Runs the shell with the log windows, dialogs and data logs plugged in, and works it by taps,
// scroll messages and clock advances. Results are read back from the windows, the registry, the
// files and `state_`. Log files and settings that the panel should find when it comes up must be
// written before Start().
class LogsPanelTest : public PanelFixture {
 protected:
  // The graph's view is reached through free functions, not through the fixture, so it is reset
  // here; otherwise the page offset left by one test could carry over into the next in the same
  // process.
  void Start() {
    std::string error;
    ASSERT_TRUE(root_.InstallEnglish(&error)) << error;
    logs::ResetGraphView();
    shell::PlugIns p;
    p.windows[WindowId::kLineGraph] = logs::LineGraphWindowProc;
    p.windows[WindowId::kAverageValues] = logs::ChartWindowProc;
    p.windows[WindowId::kGraph] = logs::GraphWindowProc;
    p.windows.graph_plot = logs::GraphPlotProc;
    p.dialogs[ShellDialog::kDataLoggerSetup] = logs::ServeDataLoggerSetup;
    p.dialogs[ShellDialog::kGraphSetup] = logs::ServeGraphSetup;
    p.dialogs[ShellDialog::kSampleTime] = logs::ServeSampleTime;
    p.dialogs[ShellDialog::kClearTable] = logs::ServeClearTable;
    p.data_logs = logs::MakeDataLogs();
    PanelFixture::Start(std::move(p));
  }

  // What the view selection does for the graph button.
  void ShowGraph() {
    H().Gui([] {
      ui::ShowWindow(shell::WindowOf(WindowId::kAverageValues), false);
      ui::ShowWindow(shell::WindowOf(WindowId::kGraph), true);
      // The plot is a window of its own beside the graph window, so it has to be shown separately.
      ui::ShowWindow(shell::GraphPlot(), true);
    });
    H().Settle();
  }

  // A second view of the same two folders the panel uses, so a test can prepare files before
  // Start() and see what the panel did to them afterwards.
  platform::PanelFs Fs() const { return platform::PanelFs(root_.PanelRoot(), root_.Usb()); }

  void Setting(std::string_view name, std::uint8_t value) {
    // The key is created first because tests store settings before Start(), when nothing else in
    // the test has made it.
    ASSERT_TRUE(registry_->CreateKey(shell::kPanelSettingsKey).ok());
    ASSERT_TRUE(registry_->WriteByte(shell::kPanelSettingsKey, name, value).ok());
  }
  int Stored(std::string_view name) {
    auto v = registry_->ReadByte(shell::kPanelSettingsKey, name);
    // -1 lies outside the range of a byte, so a missing value cannot be mistaken for a stored one.
    return v ? *v : -1;
  }

  // A file of `records` zero records of `size` bytes.
  void WriteFile(const std::string& path, std::size_t bytes) {
    // `bytes` is the length of the whole file, so callers multiply: 20 * 18 gives twenty 18-byte
    // samples. The folder is whatever stands before the last backslash.
    const platform::PanelFs fs = Fs();
    std::string folder = path.substr(0, path.rfind('\\'));
    ASSERT_TRUE(fs.CreateFolder(folder).ok());
    ASSERT_TRUE(fs.WriteWholeFile(path, std::vector<std::uint8_t>(bytes)).ok());
  }

  void OpenDialog(ShellDialog dialog, WindowId owner = WindowId::kLineGraph) {
    // Goes through Start rather than Gui, and the test carries on while the dialog is still open.
    // The lambda copies its arguments so that it does not depend on this call's locals.
    H().Start([dialog, owner] { shell::OpenShellDialog(dialog, shell::WindowOf(owner)); });
    H().Settle();
  }
  // The innermost dialog is the last on the modal stack; with none open the result is an empty
  // window, which tests as false.
  ui::Window TopDialog() {
    return H().Gui([] {
      const auto stack = ui::ModalStack();
      return stack.empty() ? ui::Window{} : stack.back();
    });
  }
  // Taps a control of the innermost dialog, or of a window of the set.
  void TapItem(int id, ui::Window parent = {}) {
    if (!parent) parent = TopDialog();
    const ui::Window control = H().Gui([parent, id] { return ui::GetControl(parent, id); });
    ASSERT_TRUE(control) << id;
    // The tap goes to the middle of the control by screen position, so it takes the same way as a
    // finger on the panel instead of calling the control's handler.
    const draw::Point at = CentreOf(control);
    H().Tap(at.x, at.y);
    H().Settle();
  }
  bool Checked(int id) {
    // TopDialog() makes a Gui call of its own, so it is finished before the next one begins.
    const ui::Window dialog = TopDialog();
    return H().Gui([dialog, id] { return ui::IsItemChecked(dialog, id); });
  }
  // Gives an empty caption when no box is open, so a test can also use it to see that no question
  // was asked.
  std::u16string BoxCaption() {
    ui::MessageBoxInfo box;
    return OpenBox(box) ? box.caption : u"";
  }
  // Settling afterwards lets the next box of a chain come up before its caption is read.
  void AnswerBox(std::u16string_view label) {
    Answer(label);
    H().Settle();
  }
};

// --- The data logger setup ---

TEST_F(LogsPanelTest, LoggerOnAndOffAreSentAsTheLogFlagsSetting) {
  Start();
  OpenDialog(ShellDialog::kDataLoggerSetup);
  ASSERT_EQ(TopDialogTemplate(), logs::kDataLoggerSetupTemplate);
  EXPECT_TRUE(Checked(logs::kLoggerOffMark));
  for (const auto& [button, expected] :
       {std::pair{logs::kLoggerOnButton, 1}, std::pair{logs::kLoggerOffButton, 0}}) {
    TapItem(button);
    // Starts with every bit set, so the OFF round passes only if the call really writes a value
    // with bit 0 clear.
    std::uint8_t requested = 0xFF;
    dryer_link::ItemStartBytes(state_.link, 87, &requested);
    EXPECT_EQ(requested & 1, expected);
    EXPECT_EQ(Checked(logs::kLoggerOnMark), expected == 1);
  }
  TapItem(logs::kLoggerExit);
  EXPECT_EQ(TopDialogTemplate(), 0);
}

TEST_F(LogsPanelTest, SendCopiesTheLogUnderADatedNameAndMayDeleteIt) {
  WriteFile(logs::kLongTermFile, 160);
  Start();
  // The expected file name is built from the panel's program clock, not the machine's, because
  // that is the time the copy is named by.
  const platform::LocalTime now = H().Gui([] { return platform::ProgramClock().Local(); });
  OpenDialog(ShellDialog::kDataLoggerSetup);
  // One tap leads through three boxes in a fixed order: the question whether to copy, the report
  // of the copy, and the question whether to delete. The log goes only after Yes to the last one.
  TapItem(logs::kSendLogButton);
  ASSERT_EQ(BoxCaption(), logs::kCopyCaption);
  AnswerBox(u"Yes");
  ASSERT_EQ(BoxCaption(), logs::kCopiedCaption);
  AnswerBox(u"OK");
  ASSERT_EQ(BoxCaption(), logs::kDeleteCaption);
  AnswerBox(u"Yes");
  const std::string copy = "\\Hard Disk2\\" + logs::LongTermCopyName(now);
  EXPECT_EQ(Fs().GetAttributes(copy)->size, 160u);
  EXPECT_FALSE(Fs().Exists(logs::kLongTermFile));
}

TEST_F(LogsPanelTest, SendOntoAnExistingDatedNameFailsAndKeepsTheLog) {
  WriteFile(logs::kLongTermFile, 160);
  Start();
  const platform::LocalTime now = H().Gui([] { return platform::ProgramClock().Local(); });
  // Occupies the name the copy would take. This has to come after Start(), since the name depends
  // on the panel's clock.
  WriteFile("\\Hard Disk2\\" + logs::LongTermCopyName(now), 5);
  OpenDialog(ShellDialog::kDataLoggerSetup);
  TapItem(logs::kSendLogButton);
  AnswerBox(u"Yes");
  ui::MessageBoxInfo box;
  ASSERT_TRUE(OpenBox(box));
  EXPECT_EQ(box.caption, logs::kCopyFailedCaption);
  EXPECT_EQ(box.text, logs::kCopyFailedText);
  AnswerBox(u"OK");
  // The failure ends the chain with its own box, and the log must still be there because no good
  // copy exists.
  EXPECT_TRUE(Fs().Exists(logs::kLongTermFile));
}

// The near-full question, by the size of the file the second tick finds:
// exactly 70 % asks nothing, 71 % asks.
struct FillCase {
  // 3670016 bytes is exactly 70 % of 5242880. 3722448 is the first multiple of the 16-byte record
  // to reach 71 % of it.
  std::size_t size;
  bool asks;
};

void PrintTo(const FillCase& c, std::ostream* os) {
  *os << c.size << " bytes";
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one the fixture already has.
class NearFullQuestion : public LogsPanelTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(NearFullQuestion, ComesOnlyAbove70Percent) {
  WriteFile(logs::kLongTermFile, GetParam().size);
  Start();
  // Logging is switched on and the dryer is made to discharge, the state in which the long-term
  // log is kept.
  SetStatus(dryer_link::kLogFlags, 0x01);
  SetStatus(dryer_link::kStatusFlagsB, 0x01);  // discharging
  // Long-term records come 12 seconds apart, so 13 seconds take in the second tick.
  H().Advance(13000);
  EXPECT_EQ(BoxCaption() == u"DATA LOG FILE SIZE WARNING", GetParam().asks);
  // Closes the question so that no modal box is left open when the fixture is torn down.
  if (GetParam().asks) AnswerBox(u"No");
}

INSTANTIATE_TEST_SUITE_P(Sizes, NearFullQuestion,
                         ::testing::Values(FillCase{3670016, false}, FillCase{3722448, true}));

// --- The graph ---

TEST_F(LogsPanelTest, GraphScrollingStopsAtTheOldestAndNewestPages) {
  // A page at zoom 0 is 360 records of 18 bytes, 6480 bytes. The 100 records beyond three pages do
  // not add a fourth page to scroll to.
  WriteFile("\\Hard Disk\\GraphDataLog\\GRAPH_DATA_LOG_24HR26_11_16_20_00_00.DAT", 3 * 6480 + 1800);
  Start();
  ShowGraph();
  const ui::Window graph = shell::WindowOf(WindowId::kGraph);
  // Sends the same scroll code several times and returns the page offset, which counts back from
  // the newest page at 0. Sending more steps than there are pages shows that the offset stops at
  // the end.
  const auto scroll = [&](int code, int times) {
    for (int i = 0; i < times; ++i) {
      H().Gui([graph, code] {
        ui::SendMessage(graph, ui::SimpleMessage(ui::MessageId::kHScroll, code));
      });
      H().Settle();
    }
    return H().Gui([] { return logs::GraphPageOffset(); });
  };
  EXPECT_EQ(scroll(ui::kScrollLineUp, 1), 1);
  EXPECT_EQ(scroll(ui::kScrollPageUp, 5), 2);  // 3 pages: two back at zoom 0
  const ui::Window bar = H().Gui([graph] { return ui::GetControl(graph, logs::kGraphScrollBar); });
  // The bar runs against the offset: the further back the page, the smaller the position.
  EXPECT_EQ(H().Gui([bar] { return ui::GetScrollPos(bar); }), 1);  // page count 3 - offset 2
  EXPECT_EQ(scroll(ui::kScrollLineDown, 1), 1);
  EXPECT_EQ(scroll(ui::kScrollPageDown, 5), 0);
}

// The graph of a fixed night with every trace on, at zoom 0 and at zoom 3
// (eight hours: the window starts before the data, which counts as zeros),
// and of less than an hour (right-aligned after zeros, labelled [END]).
struct GraphPicture {
  // The name serves as both the test's suffix and part of the reference picture's file name.
  // Records are ten seconds apart, so 4 * 360 + 100 of them last about 4 hours 17 minutes and 200
  // about 33 minutes.
  const char* name;
  std::uint8_t zoom;
  int records;
};

void PrintTo(const GraphPicture& c, std::ostream* os) {
  *os << c.name;
}

class GraphPictures : public LogsPanelTest, public ::testing::WithParamInterface<GraphPicture> {};

TEST_P(GraphPictures, MatchTheirReferences) {
  // Written by its path on the host, under the folder the panel sees as \Hard Disk.
  logs_test::WriteNightLog(root_.Disk() + "/GraphDataLog/GRAPH_DATA_LOG_24HR26_11_16_20_00_00.DAT",
                           GetParam().records, 10);
  // One bit for each of the six traces, bit 0 for the first button.
  Setting(shell::kGraphTracesOnOff, 0x3F);
  Setting(shell::kGraphHorizontalScale, GetParam().zoom);
  Start();
  ShowGraph();
  H().Advance(1000);
  const draw::Surface screen = H().Screenshot();
  draw::Surface graph(400, 380);
  // Cuts out the 400 by 380 pixels of the graph, so that changes elsewhere on the screen do not
  // break these references.
  draw::Canvas(graph).Blit({0, 0}, screen, {240, 40, 640, 420});
  EXPECT_TRUE(test_support::MatchesReference(
      graph, std::string("logs/references/graph_") + GetParam().name + ".png", 16));
}

INSTANTIATE_TEST_SUITE_P(Zooms, GraphPictures,
                         ::testing::Values(GraphPicture{"one_hour", 0, 4 * 360 + 100},
                                           GraphPicture{"eight_hours", 3, 4 * 360 + 100},
                                           GraphPicture{"under_an_hour", 0, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogsPanelTest, TraceButtonsAndTheZoomAreStored) {
  Start();
  ShowGraph();
  const ui::Window graph = shell::WindowOf(WindowId::kGraph);
  TapItem(logs::kTraceButtonIds[2], graph);
  TapItem(logs::kTraceButtonIds[5], graph);
  // Button n toggles bit n: buttons 2 and 5 give 0x04 + 0x20 = 0x24, and a second tap on button 2
  // leaves 0x20. Each tap is stored at once, without an accept step.
  EXPECT_EQ(Stored(shell::kGraphTracesOnOff), 0x24);
  TapItem(logs::kTraceButtonIds[2], graph);
  EXPECT_EQ(Stored(shell::kGraphTracesOnOff), 0x20);

  TapItem(logs::kGraphSetupButton, graph);
  ASSERT_EQ(TopDialogTemplate(), logs::kGraphSetupTemplate);
  EXPECT_TRUE(Checked(logs::kZoomMarkIds[0]));
  TapItem(logs::kZoomButtonIds[3]);
  TapItem(logs::kGraphSetupAccept);
  EXPECT_EQ(TopDialogTemplate(), 0);
  // Accepting the zoom must reach both the registry, for the next start, and the settings in
  // memory that the running panel uses.
  EXPECT_EQ(Stored(shell::kGraphHorizontalScale), 3);
  EXPECT_EQ(state_.panel_settings.graph_horizontal_scale, 3);
}

// --- The status chart ---

TEST_F(LogsPanelTest, AScrolledChartReturnsToTheNewestSamples15SecondsLater) {
  WriteFile(std::string("\\Hard Disk\\ShortTermDataLog\\DATA_LOG_24HR26_11_16_20_00_00.DAT"),
            20 * 18);
  Start();
  ASSERT_TRUE(Visible(WindowId::kAverageValues));
  const ui::Window chart = shell::WindowOf(WindowId::kAverageValues);
  const ui::Window bar = H().Gui([chart] { return ui::GetControl(chart, logs::kChartScrollBar); });
  EXPECT_TRUE(Visible(bar));
  const auto position = [&] { return H().Gui([bar] { return ui::GetScrollPos(bar); }); };
  // The chart shows eight samples and counts them from 1, so the newest page of 20 starts at 20 -
  // 8 + 1 = 13.
  EXPECT_EQ(position(), 13);  // 20 samples: the newest page starts at 13
  H().Gui([chart] {
    ui::SendMessage(chart, ui::SimpleMessage(ui::MessageId::kVScroll, ui::kScrollLineUp));
  });
  H().Settle();
  EXPECT_EQ(position(), 12);
  EXPECT_EQ(state_.status_chart_countdown, logs::kChartHoldSeconds);
  // The two waits lie on either side of the 15-second hold: after 14 seconds the chart still
  // stands where it was scrolled to, after 16 it has gone back.
  H().Advance(14000);
  EXPECT_EQ(position(), 12);
  H().Advance(2000);
  EXPECT_EQ(position(), 13);
}

TEST_F(LogsPanelTest, FewSamplesHideTheScrollBar) {
  // Eight samples just fill the chart, so there is nothing to scroll; a ninth would bring the bar
  // up.
  WriteFile(std::string("\\Hard Disk\\ShortTermDataLog\\DATA_LOG_24HR26_11_16_20_00_00.DAT"),
            8 * 18);
  Start();
  const ui::Window chart = shell::WindowOf(WindowId::kAverageValues);
  H().Advance(1000);
  EXPECT_FALSE(Visible(H().Gui([chart] { return ui::GetControl(chart, logs::kChartScrollBar); })));
}

TEST_F(LogsPanelTest, AnOddStoredSampleTimeBecomesFiveMinutesTicked) {
  // 3 is not one of the times the dialog offers. Opening the dialog is enough to replace it: 5 is
  // already stored before anything is tapped or accepted.
  Setting(shell::kTempDataLogSampleTime, 3);
  Start();
  OpenDialog(ShellDialog::kSampleTime, WindowId::kAverageValues);
  ASSERT_EQ(TopDialogTemplate(), logs::kSampleTimeTemplate);
  EXPECT_TRUE(Checked(logs::kMinuteMarkIds[1]));
  EXPECT_EQ(Stored(shell::kTempDataLogSampleTime), 5);

  // One minute, accepted, is what the dialog shows next time.
  TapItem(logs::kMinuteButtonIds[0]);
  // Stands for a five-minute wait just begun, 5 * 60 seconds. Accept has to clear it, or the new
  // one-minute time would take effect only after the old wait ran out.
  state_.ticks.short_term_countdown = 300;
  TapItem(logs::kSampleTimeAccept);
  EXPECT_EQ(Stored(shell::kTempDataLogSampleTime), 1);
  EXPECT_EQ(state_.ticks.short_term_countdown, 0);
  OpenDialog(ShellDialog::kSampleTime, WindowId::kAverageValues);
  EXPECT_TRUE(Checked(logs::kMinuteMarkIds[0]));
  EXPECT_FALSE(Checked(logs::kMinuteMarkIds[1]));
}

TEST_F(LogsPanelTest, ClearTableAsksThenDeletesTheShortTermLog) {
  WriteFile(std::string("\\Hard Disk\\ShortTermDataLog\\DATA_LOG_24HR26_11_16_20_00_00.DAT"),
            20 * 18);
  Start();
  // No comes first, because after Yes there would be no samples left for it to keep. The dialogs
  // are opened anew in each round since either answer closes both.
  for (const auto& [answer, kept] :
       {std::pair{logs::kClearTableNo, 20}, std::pair{logs::kClearTableYes, 0}}) {
    OpenDialog(ShellDialog::kSampleTime, WindowId::kAverageValues);
    TapItem(logs::kClearTableButton);
    ASSERT_EQ(TopDialogTemplate(), logs::kClearTableTemplate);
    TapItem(answer);
    EXPECT_EQ(TopDialogTemplate(), 0);  // the sample-time dialog closed too
    EXPECT_EQ(logs::SampleCount(Fs()), kept);
  }
}

// --- The grain temperature / moisture view ---

// Touching a figure changes what it shows; the highlighted label follows.
TEST_F(LogsPanelTest, TouchingTheFiguresMovesTheHighlightedLabels) {
  Start();
  const ui::Window view = shell::WindowOf(WindowId::kLineGraph);
  H().Gui([view] { ui::ShowWindow(view, true); });
  H().Settle();
  // A label is highlighted when its box shows a band of its colour.
  const auto highlighted = [&](const draw::Surface& shot, draw::Rect box, draw::Color band) {
    const draw::Point origin = H().Gui([view] { return ui::ClientToScreen(view, {0, 0}); });
    int band_pixels = 0;
    for (int y = box.top; y < box.bottom; ++y) {
      for (int x = box.left; x < box.right; ++x) {
        band_pixels += shot.At(origin.x + x, origin.y + y) == band ? 1 : 0;
      }
    }
    return band_pixels > 100;
  };
  const draw::Color moisture_band{80, 200, 200};
  const draw::Color temp_band{255, 255, 0};
  const auto labels = [&] {
    // One picture serves all five labels, so they are judged at the same moment.
    const draw::Surface shot = H().Screenshot();
    return std::vector<bool>{highlighted(shot, {0, 10, 50, 40}, moisture_band),
                             highlighted(shot, {0, 50, 50, 80}, moisture_band),
                             highlighted(shot, {0, 80, 50, 95}, temp_band),
                             highlighted(shot, {0, 100, 50, 115}, temp_band),
                             highlighted(shot, {0, 120, 50, 135}, temp_band)};
  };
  // moisture in, out; grain in, grain out, dryer
  EXPECT_EQ(labels(), (std::vector<bool>{true, false, false, false, true}));
  // The moisture button switches between in and out. The temperature button steps from dryer to
  // grain in and then to grain out. Neither touches the other's label, so exactly one moisture and
  // one temperature label are lit at each check.
  TapItem(logs::kMoistureViewButton, view);
  EXPECT_EQ(labels(), (std::vector<bool>{false, true, false, false, true}));
  TapItem(logs::kGrainTempButton, view);
  EXPECT_EQ(labels(), (std::vector<bool>{false, true, true, false, false}));
  TapItem(logs::kGrainTempButton, view);
  TapItem(logs::kMoistureViewButton, view);
  EXPECT_EQ(labels(), (std::vector<bool>{true, false, false, true, false}));
}

// The four dialogs as the operator first meets them, over the main display.
struct DialogPicture {
  const char* name;
  ShellDialog dialog;
};

void PrintTo(const DialogPicture& c, std::ostream* os) {
  *os << c.name;
}

class DialogPictures : public LogsPanelTest, public ::testing::WithParamInterface<DialogPicture> {};

TEST_P(DialogPictures, MatchTheirReferences) {
  // A fixed stored time keeps the picture of the sample-time dialog from depending on the panel's
  // default.
  Setting(shell::kTempDataLogSampleTime, 10);
  Start();
  // Each dialog is opened directly, even the clear-table question, which the operator reaches
  // through the sample-time dialog.
  OpenDialog(GetParam().dialog, WindowId::kAverageValues);
  ASSERT_NE(TopDialogTemplate(), 0);
  // The whole screen is compared, so a change to the main display behind a dialog also shows up
  // here.
  EXPECT_TRUE(test_support::MatchesReference(
      H().Screenshot(), std::string("logs/references/dialog_") + GetParam().name + ".png", 16));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogPictures,
                         ::testing::Values(DialogPicture{"data_logger_setup",
                                                         ShellDialog::kDataLoggerSetup},
                                           DialogPicture{"graph_setup", ShellDialog::kGraphSetup},
                                           DialogPicture{"sample_time", ShellDialog::kSampleTime},
                                           DialogPicture{"clear_table", ShellDialog::kClearTable}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace shell_test
