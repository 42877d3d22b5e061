/*
 * Runs a firmware upload as two cooperating state machines that advance a step at each call.
 * RunSequencer takes the next wanted node, loads its hex file into upload.image and sets
 * node_active; RunStepMachine then opens the link, erases, sends the start address, writes the
 * blocks and closes, one request at a time. Clearing node_active hands control back, and once no
 * node is left the sequencer copies the panel programs and logs a summary. StartUpload must reset
 * the shared UploadState and LinkState first, since both machines do nothing while running is
 * false.
 */
#include "loader/upload_sequence.h"

#include <cstdio>
#include <cstring>

#include "common/disk_path.h"
#include "common/node_numbers.h"
#include "loader/link_protocol.h"
#include "loader/scan_report.h"

namespace loader {
namespace {

// Milliseconds the sequence is held up after a node's file is read and again before the summary;
// WindowView::Wait sleeps, so RunSequencer does not return meanwhile.
constexpr int kFileSettleMs = 2000;

// The upload order and each node's texts.
struct UploadRow {
  // Also the index into present, file_present, done and result.
  std::uint8_t node;
  const char* list_line;  // the node list ("Gen" filled in for moisture control)
  const char* banner;
  const char* missing_file;  // the warning window's line
};

// The row order decides the upload, the node list and the summary alike. HighlightNode gets a
// running count as its index, so UploadNodeList and RunSequencer must both keep walking this
// table.
constexpr UploadRow kUploadRows[] = {
    {1, "Display I/O (Gen 1)", "***** UPLOADING PROGRAM TO DISPLAY I/O NODE *****",
     "Display IO Program File Not present... Display IO will not be programmed!"},
    {2, "Fan/Heater #1 (Gen 1)", "***** UPLOADING PROGRAM TO FAN/HEATER NODE *****",
     "Fan/Heater #1 Program File Not present... Fan/Heater #1 will not be progammed!"},
    {3, "Fan/Heater #2 (Gen 1)", "***** UPLOADING PROGRAM TO FAN/HEATER NODE *****",
     "Fan/Heater #2 Program File Not present... Fan/Heater #2 will not be progammed!"},
    {4, "Fan/Heater #3 (Gen 1)", "***** UPLOADING PROGRAM TO FAN/HEATER NODE *****",
     "Fan/Heater #3 Program File Not present... Fan/Heater #3 will not be progammed!"},
    {5, "Fan/Heater #4 (Gen 1)", "***** UPLOADING PROGRAM TO FAN/HEATER NODE *****",
     "Fan/Heater #4 Program File Not present... Fan/Heater #4 will not be progammed!"},
    {6, "Fan/Heater #5 (Gen 1)", "***** UPLOADING PROGRAM TO FAN/HEATER NODE *****",
     "Fan/Heater #5 Program File Not present... Fan/Heater #5 will not be progammed!"},
    {7, "Fan/Heater #6 (Gen 1)", "***** UPLOADING PROGRAM TO FAN/HEATER NODE *****",
     "Fan/Heater #6 Program File Not present... Fan/Heater #6 will not be progammed!"},
    {14, "Main I/O (Gen 1)", "***** UPLOADING PROGRAM TO MAIN I/O NODE *****",
     "Main IO Program File Not present... Main IO will not be programmed!"},
    {15, "Moisture Control (Gen 1)", "***** UPLOADING PROGRAM TO MOISTURE CONTROL NODE *****",
     "Moisture Control Program File not present... M/C will not be programmed!"},
};

// The warning window lists the nodes in its own order.
constexpr std::uint8_t kWarningOrder[] = {1, 14, 15, 2, 3, 4, 5, 6, 7};

constexpr const char* kPanelPrograms[] = {"Dryer.exe", "Kickoff.exe", "TellanDryer.exe"};

// A number without a row gets the first row, so the reference is valid for any argument; the
// callers here pass only numbers that have one.
const UploadRow& RowOf(int node) {
  for (const UploadRow& row : kUploadRows) {
    if (row.node == node) return row;
  }
  return kUploadRows[0];
}

// UploadNodeList and RunSequencer share this test, which keeps the list rows in step with the
// nodes taken.
bool Wanted(const UploadState& upload, int node) {
  return upload.present[node] && upload.file_present[node];
}

// Fresh steps make RunStepMachine begin again at the open request, and position and block_number
// return to the head of the image. RunSequencer calls this before each closing step too, so those
// also start with an empty log.
void ClearForNextNode(LoaderState& state, LoaderView& view) {
  view.ClearUpload();
  state.link.steps = {};
  state.link.step_timer = kStepTimerTicks;
  state.upload.position = 0;
  state.upload.block_number = 0;
}

// Reads and checks the node's file; false (logged) when the node must be
// left alone because there is nothing good to write into it.
bool LoadNodeFile(LoaderState& state, LoaderView& view, const platform::PanelFs& fs, int node) {
  UploadState& upload = state.upload;
  const std::string_view file = FirmwareFileFor(node, upload.moisture_generation);
  view.AppendUpload(RowOf(node).banner);
  view.AppendUpload("  ");
  if (file.empty()) {
    char why[96];
    // The generation is stored from 0, so a stored 1 is logged as generation 2.
    std::snprintf(why, sizeof why, " - No program file for Moisture Control generation %d.",
                  upload.moisture_generation + 1);
    view.AppendUpload(why);
    return false;
  }
  view.AppendUpload(" - Reading " + std::string(file) + " File...");
  // Asking for one byte more than the limit lets a file of exactly kMaxHexFileBytes pass, while a
  // longer one gives a count above the limit and is refused.
  auto text = fs.ReadWholeFile(FirmwarePath(fs, state.programs, file), kMaxHexFileBytes + 1);
  const std::size_t count = text ? text->size() : 0;
  char line[64];
  std::snprintf(line, sizeof line, "     Number of Bytes Read:  %zu", count);
  view.AppendUpload(line);
  view.AppendUpload("  ");
  std::string error;
  if (!text) {
    error = "cannot be read (" + text.status().message() + ")";
  } else if (count > kMaxHexFileBytes) {
    error = "is too large for a node's flash";
  } else {
    HexResult parsed = ParseIntelHex(*text);
    if (parsed.ok) {
      // Only a file that parsed without error replaces the image. After a failure it may still
      // hold the previous node's bytes, so the caller must not start programming.
      upload.image = std::move(parsed.image);
      return true;
    }
    error = "is damaged: " + parsed.error;
  }
  view.AppendUpload(" !! " + std::string(file) + " " + error);
  view.AppendUpload(" !! " + std::string(common::NodeName(node)) +
                    " not programmed; its flash was not erased.");
  return false;
}

void TakeNode(LoaderState& state, LoaderView& view, const platform::PanelFs& fs, int node) {
  UploadState& upload = state.upload;
  // Marked before the load, so that a node with a bad file is not picked again at the next call.
  upload.done[node] = true;
  const bool loaded = LoadNodeFile(state, view, fs, node);
  view.Wait(kFileSettleMs);
  // The count before the increment is the node's row in the window's list: the first node taken
  // selects row 0. Nodes with bad files count too, as they are also listed.
  view.HighlightNode(upload.nodes_taken++);
  if (!loaded) {
    upload.result[node] = NodeResult::kBadFile;
    upload.ended_with_failures = true;
    return;
  }
  state.link.link_node = static_cast<std::uint8_t>(node);
  upload.active_node = static_cast<std::uint8_t>(node);
  // From here RunStepMachine acts on the node, so the image and link_node must already be set.
  // RunSequencer returns at once until this is cleared.
  upload.node_active = true;
}

// Copies each program from the selected set's folder to the path DiskPath gives for its bare name.
// A failure is shown and the loop goes on; for Dryer.exe an extra message comes first, with the
// source as text and the destination as caption.
void CopyPanelPrograms(LoaderState& state, LoaderView& view, const platform::PanelFs& fs) {
  for (const char* name : kPanelPrograms) {
    const std::string source = common::DiskPath(fs, state.programs.selected_name + "\\" + name);
    const std::string destination = common::DiskPath(fs, name);
    // The copy goes through a temporary file that is renamed into place, so
    // a failed copy never leaves a half-written program to start.
    if (fs.CopyFile(source, destination, false)) {
      view.AppendUpload(std::string(name) + " successfully copied to Hard Disk.");
      continue;
    }
    if (std::strcmp(name, "Dryer.exe") == 0) view.ShowMessage(source, destination);
    view.ShowMessage("Failure to copy " + std::string(name) + " to Hard Disk!",
                     " FILE COPY FAILURE");
  }
}

void AppendSummary(const UploadState& upload, LoaderView& view) {
  view.AppendUpload(" ");
  if (!upload.ended_with_failures) {
    view.AppendUpload("PROGRAM UPLOAD TO DRYER COMPLETE.");
    return;
  }
  view.AppendUpload("PROGRAM UPLOAD TO DRYER NOT COMPLETE:");
  for (const UploadRow& row : kUploadRows) {
    const std::string name(common::NodeName(row.node));
    switch (upload.result[row.node]) {
      case NodeResult::kProgrammed:
        view.AppendUpload("   " + name + " programmed.");
        break;
      case NodeResult::kGivenUp:
        view.AppendUpload("   " + name + " FAILED - programming terminated.");
        break;
      case NodeResult::kBadFile:
        view.AppendUpload("   " + name + " NOT PROGRAMMED - program file missing or invalid.");
        break;
      // Nodes that were absent or had no file in the set were never taken and get no line.
      case NodeResult::kNotTaken:
        break;
    }
  }
}

// The closing value names the step already done, and each call does the one after it: kNone logs
// the notice, kNotice copies, kCopy writes the summary. The notice thus goes out one call before
// the copying holds up the program.
void RunClosingPhase(LoaderState& state, LoaderView& view, const platform::PanelFs& fs) {
  UploadState& upload = state.upload;
  switch (upload.closing) {
    case UploadState::Closing::kNone:
      view.AppendUpload(
          "Copying Dryer.exe, TellanDryer.exe, Kickoff.exe to Hard Disk...  Please Wait.");
      upload.closing = UploadState::Closing::kNotice;
      break;
    case UploadState::Closing::kNotice:
      CopyPanelPrograms(state, view, fs);
      upload.closing = UploadState::Closing::kCopy;
      break;
    case UploadState::Closing::kCopy:
      view.Wait(kFileSettleMs);
      AppendSummary(upload, view);
      upload.closing = UploadState::Closing::kComplete;
      // With a node left unprogrammed the summary stays for the operator,
      // who closes the window.
      if (upload.ended_with_failures) upload.running = false;
      break;
    // RunSequencer handles kComplete before calling here, and kFinished is set only together with
    // running = false.
    default:
      break;
  }
}

// Sends one block per call. The call after the last block sends nothing and only sets all_sent,
// which leaves the close request to the following call.
void WriteNextBlock(LoaderState& state, LoaderView& view) {
  UploadState& upload = state.upload;
  LinkState& link = state.link;
  if (upload.position >= upload.image.end) {
    link.steps.all_sent = true;
    link.busy = false;
    return;
  }
  std::uint8_t block[kBlockSize];
  // A whole block is sent even when fewer image bytes remain; the rest of it goes out as 0xFF.
  std::memset(block, 0xFF, sizeof block);
  const std::size_t take = std::min(kBlockSize, upload.image.end - upload.position);
  std::memcpy(block, upload.image.bytes.data() + upload.position, take);
  upload.position += take;
  SendWriteBlock(link, upload.block_number, block);
  link.busy = true;
  char line[64];
  // The position already includes this block, so the figure counts bytes handed over for sending,
  // not bytes confirmed: 512 of 2048 reads 25.0 %.
  std::snprintf(
      line, sizeof line, " >> File Upload Progress:  %3.1f %%",
      100.0 * static_cast<double>(upload.position) / static_cast<double>(upload.image.end));
  view.ReplaceLastUpload(line);
  if (upload.position == upload.image.end) view.AppendUpload("  ");
  ++upload.block_number;
}

// Frees the sequence for the next node. The done flag is already set, so this node is not tried
// again, and failures and busy are cleared so that the next one does not inherit them.
void GiveUpNode(LoaderState& state, LoaderView& view) {
  state.link.failures = 0;
  state.link.busy = false;
  state.upload.node_active = false;
  state.upload.result[state.upload.active_node] = NodeResult::kGivenUp;
  state.upload.ended_with_failures = true;
  view.AppendUpload("PROGRAMMING TERMINATED... MOVING ON TO NEXT NODE.");
}

}  // namespace

std::vector<std::string> MissingFileWarnings(const UploadState& upload) {
  std::vector<std::string> lines;
  for (std::uint8_t node : kWarningOrder) {
    if (upload.present[node] && !upload.file_present[node]) {
      lines.emplace_back(RowOf(node).missing_file);
    }
  }
  return lines;
}

std::vector<std::string> UploadNodeList(const UploadState& upload) {
  std::vector<std::string> lines;
  for (const UploadRow& row : kUploadRows) {
    if (!Wanted(upload, row.node)) continue;
    if (row.node == common::kMoistureControlNode && upload.moisture_generation != 0) {
      lines.emplace_back("Moisture Control (Gen 2)");
    } else {
      lines.emplace_back(row.list_line);
    }
  }
  return lines;
}

void StartUpload(LoaderState& state, LoaderView& view) {
  EndScan(state);
  view.ClearUpload();
  view.AppendUpload("Starting Program Upload...  Please Wait.");
  view.AppendUpload("   ");
  view.AppendUpload("Program Selection is " + state.programs.selected_name);
  view.AppendUpload("   ");
  view.AppendUpload("  This Program File Contains:");
  for (const FirmwareFile& file : state.programs.inventory) {
    std::string line = std::string(9, ' ') + file.name;
    // Dots fill the line to 40 places so that the sizes line up: nine spaces and a nine-letter
    // name take 18 and get 22 dots. The size has at least six digits, so 1234 shows as 001234.
    if (line.size() < 40) line.resize(40, '.');
    char size[24];
    std::snprintf(size, sizeof size, "%.6llu", static_cast<unsigned long long>(file.size));
    view.AppendUpload(line + size);
  }
  view.AppendUpload(std::string(86, '-'));
  UploadState& upload = state.upload;
  upload.done.fill(false);
  upload.result.fill(NodeResult::kNotTaken);
  upload.nodes_taken = 0;
  upload.node_active = false;
  upload.closing = UploadState::Closing::kNone;
  upload.ended_with_failures = false;
  upload.position = 0;
  upload.block_number = 0;
  ResetLink(state.link);
  // Both state machines stay idle until this is set, so it comes after the resets.
  upload.running = true;
}

// Results and the closing step stay as they are until StartUpload resets them; a second call
// changes nothing.
void StopUpload(LoaderState& state) {
  state.upload.running = false;
  state.upload.node_active = false;
}

// The step flags belong to the active node, because ClearForNextNode empties them before a node is
// taken.
bool NodeErasedInProgress(const LoaderState& state) {
  return state.upload.running && state.upload.node_active && state.link.steps.erase_done &&
         !state.link.steps.link_closed;
}

void RunSequencer(LoaderState& state, LoaderView& view, const platform::PanelFs& fs) {
  UploadState& upload = state.upload;
  if (!upload.running || upload.node_active) return;
  // Only an upload without failures arrives here with running still true. The summary has been up
  // since the previous call.
  if (upload.closing == UploadState::Closing::kComplete) {
    view.ClearUpload();
    state.link.send_pending = false;
    state.link.timeout_notice = false;
    state.link.busy = false;
    state.link.awaiting = false;
    upload.running = false;
    upload.closing = UploadState::Closing::kFinished;
    view.CloseUpload();
    return;
  }
  ClearForNextNode(state, view);
  for (const UploadRow& row : kUploadRows) {
    if (Wanted(upload, row.node) && !upload.done[row.node]) {
      TakeNode(state, view, fs, row.node);
      return;
    }
  }
  RunClosingPhase(state, view, fs);
}

void RunStepMachine(LoaderState& state, LoaderView& view) {
  UploadState& upload = state.upload;
  LinkState& link = state.link;
  if (!upload.running || !upload.node_active) return;
  if (link.failure) {
    link.failure = false;
    // The count is compared before it is raised: with a limit of N, the first N failures of a
    // request resend it and the next one gives the node up.
    if (link.failures++ >= kFailuresBeforeGivingUp) {
      GiveUpNode(state, view);
      return;
    }
    Resend(link);
  }
  // The timer counts calls of this function, not milliseconds. When it runs out the request is
  // resent, at most kMaxTimeoutResends times while busy stays set.
  if (--link.step_timer <= 0) {
    link.step_timer = kStepTimerTicks;
    if (link.timeouts++ < kMaxTimeoutResends) {
      link.timeout_notice = true;
      Resend(link);
    }
  }
  // While busy is set the machine stays on the current request. Once it is clear the counters and
  // timer start afresh, so the limits apply to each request and not to the whole node.
  if (link.busy) return;
  link.failures = 0;
  link.timeouts = 0;
  link.step_timer = kStepTimerTicks;
  const StepOutcomes& steps = link.steps;
  // The first outcome not yet reached picks the request. Sending does not set these flags, so a
  // request whose flag is still unset when busy clears is sent again.
  if (!steps.link_open) {
    SendOpenLink(link, view, link.link_node);
    link.busy = true;
  } else if (!steps.erase_done) {
    SendErase(link, view);
    link.busy = true;
  } else if (!steps.start_accepted) {
    SendStartAddress(link, view);
    link.busy = true;
  } else if (!steps.all_sent) {
    WriteNextBlock(state, view);
  } else if (!steps.link_closed) {
    SendCloseLink(link, view, link.link_node);
    link.busy = true;
  } else {
    upload.node_active = false;
    upload.result[upload.active_node] = NodeResult::kProgrammed;
  }
}

}  // namespace loader
