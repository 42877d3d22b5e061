/*
 * Runs a network scan from request to report. StartScan arms the scan state, RunScanTrigger then
 * sends the request from the tick and watches for a missing answer, and BuildScanReport turns the
 * reply into list lines once the dispatcher hands it over. The report also fills the presence
 * flags and the moisture generation in UploadState. The warning-word table serves both the
 * recognition of a start-up word and the text shown while searching.
 */
#include "loader/scan_report.h"

#include <cstdio>
#include <string>

#include "loader/link_protocol.h"

namespace loader {
namespace {

struct WarningRow {
  std::string_view word;
  std::string_view line;
};

constexpr WarningRow kWarningRows[] = {
    {"MAIN_IO_MISSING", "Could not locate Main I/O."},
    {"DISPLAY_IO_MISSING", "Could not locate Display I/O."},
    {"NO_FAN_HEATER_PRESENT", "Could not locate any Fan/Heaters."},
    {"INVALID_FH_ADDRESS", "A Fan/Heater address is set incorrectly."},
    {"CONFLICTING_FH_ADDRESS", "More than one Fan/Heater has same address setting."},
    {"DIFFERING_SW_VERSIONS", "Not all the nodes (boards) have same software version."},
};

// The type column of a report line: `text`, then the generation, then `filler`, whose length evens
// out the differing names so the status column lines up.
struct TypeRow {
  std::uint8_t type;
  std::string_view text;
  std::string_view filler;
};

constexpr TypeRow kTypeRows[] = {
    {0, " ....... MOISTURE CON", " "},        {8, " ....... DISPLAY IO", " ....."},
    {9, " ....... MAIN IO", " .........."},   {10, " ....... FAN/HEATER", " ...."},
    {11, " ....... F/H INT", " ..........."},
};

constexpr std::uint8_t kFanHeaterType = 10;
constexpr std::uint8_t kFanHeaterInterfaceType = 11;
constexpr std::uint8_t kStatusNothingToReport = 1;
constexpr std::uint8_t kStatusInvalidAddress = 2;
constexpr std::uint8_t kStatusConflictingAddress = 4;
constexpr int kRecords = 15;
constexpr int kRecordSize = 5;
constexpr int kFirstRecord = 2;

// The fields stand in the order of the five bytes each node takes up in the reply.
struct Record {
  std::uint8_t boot, dryer, address, type, status;
};

bool HasSlaveAddress(std::uint8_t type) {
  return type == kFanHeaterType || type == kFanHeaterInterfaceType;
}

// Addresses 2 to 7 are printed as slave addresses 01 to 06, because the report subtracts one.
bool IsFanHeaterAddress(std::uint8_t address) {
  return address >= 2 && address <= 7;
}

}  // namespace

bool IsWarningWord(std::string_view word) {
  for (const WarningRow& row : kWarningRows) {
    if (row.word == word) return true;
  }
  return false;
}

void StartScan(LoaderState& state, LoaderView& view, std::string_view warning_word) {
  view.ClearScan();
  state.scan.countdown = kScanCountdownTicks;
  ResetLink(state.link);
  // Also blocks uploads until this scan has been answered.
  state.scan.scan_done = false;
  state.scan.scan_sent = false;
  state.scan.scan_mode = true;
  for (const WarningRow& row : kWarningRows) {
    // At most one row matches; an empty or unknown word matches none and leaves the list blank.
    if (row.word != warning_word) continue;
    view.AppendScan(row.line);
    view.AppendScan(" ");
    view.AppendScan("    Searching for it now...");
    view.AppendScan(" ");
  }
}

void EndScan(LoaderState& state) {
  state.scan.scan_mode = false;
}

// Expects one call per tick. While the link is busy the countdown falls by one each time, and at
// zero the link is reset. Whenever the link is free the countdown starts afresh. scan_sent stays
// set until the next StartScan, so a request that timed out is not sent again.
void RunScanTrigger(LoaderState& state, LoaderView& view) {
  ScanState& scan = state.scan;
  if (!scan.scan_mode || scan.scan_done) return;
  if (scan.countdown > 0) {
    --scan.countdown;
  } else {
    scan.countdown = kScanCountdownTicks;
    ResetLink(state.link);
  }
  if (state.link.busy) return;
  scan.countdown = kScanCountdownTicks;
  if (!scan.scan_sent) {
    scan.scan_sent = true;
    SendScan(state.link, view);
    state.link.busy = true;
  }
}

void BuildScanReport(std::span<const std::uint8_t> reply, UploadState& upload, LoaderView& view) {
  view.AppendScan("Scan Complete... Results Listed Below.");
  view.AppendScan("  ");
  view.AppendScan("BOOT    DRYER     SLAVE           NODE                               STATUS /");
  view.AppendScan("VER#    VER #    ADDRESS         TYPE                              WARNINGS");
  view.AppendScan(std::string(107, '-'));
  upload.present.fill(false);

  Record records[kRecords] = {};
  for (int k = 0; k < kRecords; ++k) {
    const std::size_t at = kFirstRecord + static_cast<std::size_t>(k) * kRecordSize;
    // A record cut off by the end of the reply is not read at all. Record 1 takes bytes 7 to 11
    // and needs a reply of at least 12 bytes; all 15 need 77. Records not read stay zero and are
    // skipped below.
    if (at + kRecordSize > reply.size()) break;
    records[k] = {reply[at], reply[at + 1], reply[at + 2], reply[at + 3], reply[at + 4]};
  }
  char text[160];
  for (int k = 0; k < kRecords; ++k) {
    Record& r = records[k];
    if (r.status == 0) continue;
    // The low four bits limit the index to 0 to 15; 0 is no node and sets no flag.
    const int number = r.address & 0x0F;
    if (number != 0) {
      upload.present[number] = true;
      // The upper half of the status byte is the generation counted from 0: 0x11 gives 1, printed
      // as GEN2 and matched by FirmwareFileFor to MC_GEN2.HEX.
      if (number == 15) upload.moisture_generation = r.status >> 4;
    }
    std::string line;
    if (HasSlaveAddress(r.type)) {
      // Versions arrive as hundredths: 215 prints as 2.15 and 105 as 1.05.
      std::snprintf(text, sizeof text, "%.1d.%.2d .... %.1d.%.2d ........ %02d", r.boot / 100,
                    r.boot % 100, r.dryer / 100, r.dryer % 100, r.address - 1);
      line = text;
      if (IsFanHeaterAddress(r.address)) {
        // Compares with earlier records only, so of two boards sharing an address the second is
        // marked here and the first keeps the status it came with.
        for (int j = 0; j < k; ++j) {
          const Record& earlier = records[j];
          if (earlier.status != 0 && HasSlaveAddress(earlier.type) &&
              IsFanHeaterAddress(earlier.address) && earlier.address == r.address) {
            r.status = kStatusConflictingAddress;
          }
        }
      }
    } else {
      std::snprintf(text, sizeof text, "%.1d.%.2d .... %.1d.%.2d ........ NA", r.boot / 100,
                    r.boot % 100, r.dryer / 100, r.dryer % 100);
      line = text;
    }
    // A type that is not in the table adds nothing, leaving the line without a type or generation.
    for (const TypeRow& row : kTypeRows) {
      if (row.type != r.type) continue;
      std::snprintf(text, sizeof text, " (GEN%d)", (r.status >> 4) + 1);
      line += std::string(row.text) + text + std::string(row.filler);
    }
    // The low status bits are tested in order of importance and one text is added at most: 0x03
    // has both the invalid and the nothing-to-report bit and prints INVALID ADDRESS.
    if (r.status & kStatusInvalidAddress) {
      line += "..... ** INVALID ADDRESS";
    } else if (r.status & kStatusConflictingAddress) {
      line += "..... ** CONFLICTING ADDRESS";
    } else if (r.status & kStatusNothingToReport) {
      line += "..... NOTHING TO REPORT";
    }
    view.AppendScan(line);
    view.AppendScan("  ");
  }
}

}  // namespace loader
