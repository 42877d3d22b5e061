/*
 * Plays the program loader on the link: it opens a node, erases its simulated flash, accepts
 * program blocks in order and reports a table of scan records. Answer keeps the session in link_,
 * started_, write_address_ and expected_block_, so the commands have to come as open, erase,
 * start, blocks, close. Closing the open node writes its flash to a file. Control arms faults that
 * Result, Reply and the link command use up one at a time, which lets a client's error handling be
 * exercised.
 */
#include "nodesim/loader_node.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "common/crc16.h"

namespace nodesim {
namespace {

constexpr std::uint8_t kReplyBit = 0x80;

}  // namespace

LoaderNode::LoaderNode(std::vector<ScanRecord> records, std::string flash_dir, DisplayNode::Log log)
    : records_(std::move(records)), flash_dir_(std::move(flash_dir)), log_(std::move(log)) {}

std::vector<ScanRecord> LoaderNode::DefaultRecords(int moisture_generation) {
  std::vector<ScanRecord> records = {{201, 201, 1, 8, 1}, {201, 201, 14, 9, 1}};
  for (std::uint8_t n = 2; n <= 5; ++n) records.push_back({105, 201, n, 10, 1});
  for (std::uint8_t n = 8; n <= 11; ++n) records.push_back({105, 201, n, 11, 1});
  // The generation goes into the high nibble, less one, above a low bit that marks the node
  // present: generation 2 gives 0x11.
  records.push_back(
      {201, 201, 15, 0, static_cast<std::uint8_t>(((moisture_generation - 1) << 4) | 1)});
  return records;
}

bool LoaderNode::ParseRecords(const std::string& text, std::vector<ScanRecord>& records,
                              std::string& error) {
  // Cleared first and filled as parsing goes on, so after a false return the list may hold the
  // records before the bad one. Empty pieces between semicolons are skipped, and empty text gives
  // an empty list.
  records.clear();
  std::stringstream all(text);
  std::string one;
  while (std::getline(all, one, ';')) {
    if (one.empty()) continue;
    std::stringstream fields(one);
    std::string field;
    long v[5];
    int count = 0;
    while (std::getline(fields, field, ',')) {
      // The count is tested first so that a sixth field is refused before it could be written past
      // the end of v.
      if (count == 5 || !ParseNumber(field, v[count]) || v[count] < 0 || v[count] > 255) {
        error = "bad scan record \"" + one + "\" (boot,dryer,address,type,status; 0-255)";
        return false;
      }
      ++count;
    }
    if (count != 5) {
      error = "bad scan record \"" + one + "\" (five numbers)";
      return false;
    }
    records.push_back({static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
                       static_cast<std::uint8_t>(v[2]), static_cast<std::uint8_t>(v[3]),
                       static_cast<std::uint8_t>(v[4])});
  }
  // The scan reply in Answer carries at most 15 records.
  if (records.size() > 15) {
    error = "at most 15 scan records";
    return false;
  }
  return true;
}

bool LoaderNode::Present(int node) const {
  for (const ScanRecord& r : records_) {
    // Only the low nibble of the address is compared, and a status of 0 means absent.
    if (r.status != 0 && (r.address & 0x0F) == node) return true;
  }
  return false;
}

std::uint8_t LoaderNode::Result(std::uint8_t command, bool ok) {
  // An armed failure is spent only on a command that would have succeeded, so one refused for
  // another reason does not use it up.
  if (ok && fail_count_ > 0 && fail_command_ == command) {
    --fail_count_;
    log_("loader: failure result injected for command " + std::to_string(command));
    return 0;
  }
  return ok ? 1 : 0;
}

std::vector<std::uint8_t> LoaderNode::Reply(std::uint8_t command, std::vector<std::uint8_t> body) {
  std::vector<std::uint8_t> reply;
  // Stray bytes precede the frame once and are outside its length and checksum. With the limit of
  // 64 they run from 0x3C to 0x7B, so none has the reply bit set.
  for (int i = 0; i < stray_bytes_; ++i) reply.push_back(static_cast<std::uint8_t>(0x3C + i));
  stray_bytes_ = 0;
  const std::size_t start = reply.size();
  reply.push_back(command | kReplyBit);
  reply.push_back(static_cast<std::uint8_t>(body.size() + 0));
  reply.insert(reply.end(), body.begin(), body.end());
  reply.resize(reply.size() + 2);
  // Covers command, length and body; the two bytes just added are left for the checksum. A
  // two-byte body makes a six-byte frame.
  common::Crc16Append(reply.data() + start, reply.size() - start - 2);
  return reply;
}

std::vector<std::uint8_t> LoaderNode::Answer(std::span<const std::uint8_t> r, platform::Millis) {
  switch (r[0]) {
    case 1: {
      const int node = r[2];
      const bool open = r[3] == 1;
      std::uint8_t result;
      if (open) {
        const bool ok = Present(node);
        // Results when opening: 1 is linked, 0 an injected failure, 2 a node that is not present.
        // A failed open leaves an earlier link in place.
        result = ok ? Result(1, true) : 2;
        if (result == 1) link_ = node;
      } else {
        if (link_ == node) Dump(node);
        link_ = 0;
        result = 0;
      }
      std::uint8_t answer_node = r[2];
      if (wrong_node_count_ > 0) {
        --wrong_node_count_;
        // Always a different number within 1 to 15: 3 becomes 4 and 15 becomes 1. The link itself
        // is still made to the node asked for.
        answer_node = static_cast<std::uint8_t>(r[2] % 15 + 1);
        log_("loader: link reply sent for node " + std::to_string(answer_node));
      }
      return Reply(1, {answer_node, result});
    }
    case 2: {
      // The link is tested first, so an erase without one does not consume an injected failure.
      const bool ok = link_ != 0 && Result(2, true) == 1;
      if (ok) {
        flash_[link_].assign(kFlashSize, 0xFF);
        started_ = false;
        log_("loader: node " + std::to_string(link_) + " erased");
      }
      return Reply(2, {0, 0, static_cast<std::uint8_t>(ok)});
    }
    case 3: {
      // Needs flash that has been erased at some time, since the erase is what allocates it.
      const bool ok = link_ != 0 && !flash_[link_].empty() && Result(3, true) == 1;
      if (ok) {
        started_ = true;
        write_address_ = 0;
        expected_block_ = 0;
      }
      return Reply(3, {0, static_cast<std::uint8_t>(ok)});
    }
    case 4: {
      const int block = r[2];
      bool ok = started_ && write_address_ + kBlockSize <= kFlashSize;
      // Block numbers are one byte and wrap from 255 to 0, while write_address_ holds the true
      // position. A repeat of the previous number is acknowledged without writing; write_address_
      // > 0 keeps block 255 from passing as a repeat before anything was written.
      if (ok && block == expected_block_) {
        ok = Result(4, true) == 1;
        if (ok) {
          // Programming only clears bits, as flash does: a block written
          // over an unerased one shows up in the dump.
          for (std::size_t i = 0; i < kBlockSize; ++i)
            flash_[link_][write_address_ + i] &= r[3 + i];
          write_address_ += kBlockSize;
          expected_block_ = (expected_block_ + 1) & 0xFF;
        }
      } else if (ok && block == ((expected_block_ + 255) & 0xFF) && write_address_ > 0) {
        // The last block again: its reply was lost; it is already written.
      } else if (ok) {
        log_("loader: block " + std::to_string(block) + " out of order, expected " +
             std::to_string(expected_block_));
        ok = false;
      }
      return Reply(4, {static_cast<std::uint8_t>(ok)});
    }
    case 5: {
      // The body has a fixed size with five bytes per record, so record 2 starts at byte 10.
      // Unused slots stay zero, which reads as absent.
      std::vector<std::uint8_t> body(160, 0);
      for (std::size_t k = 0; k < records_.size() && k < 15; ++k) {
        const ScanRecord& s = records_[k];
        const std::uint8_t bytes[5] = {s.boot, s.dryer, s.address, s.type, s.status};
        std::copy(bytes, bytes + 5, body.begin() + static_cast<long>(k) * 5);
      }
      return Reply(5, std::move(body));
    }
    default:
      return {};
  }
}

void LoaderNode::Dump(int node) {
  if (flash_dir_.empty() || flash_[node].empty()) return;
  char name[32];
  std::snprintf(name, sizeof name, "/node_%02d.bin", node);
  const std::string path = flash_dir_ + name;
  const std::string temp = path + ".tmp";
  {
    // The data goes to a temporary name first, and the inner scope closes the stream before the
    // rename, so the final name does not show a half-written dump.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(flash_[node].data()),
              static_cast<std::streamsize>(flash_[node].size()));
    if (!out) {
      log_("loader: cannot write " + temp);
      return;
    }
  }
  std::rename(temp.c_str(), path.c_str());
  log_("loader: flash of node " + std::to_string(node) + " dumped to " + path);
}

std::string LoaderNode::ControlHelp() {
  return "  loaderfail CMD [COUNT]  the next COUNT (1) replies to loader command CMD (1-4)\n"
         "                          report a failure\n"
         "  wrongnode [COUNT]       link replies carry another node's number\n"
         "  stray N                 N stray bytes in front of the next loader reply\n"
         "  flashdump               dump every erased node's flash now\n";
}

std::string LoaderNode::Control(const std::vector<std::string>& w) {
  // The default of 1 serves as the count when it is omitted; a count of 0 disarms the fault.
  long a = 1, b = 1;
  if (w[0] == "loaderfail") {
    if (w.size() < 2 || !ParseNumber(w[1], a) || a < 1 || a > 4 ||
        (w.size() > 2 && (!ParseNumber(w[2], b) || b < 0))) {
      return "error loaderfail CMD [COUNT]";
    }
    fail_command_ = static_cast<int>(a);
    fail_count_ = static_cast<int>(b);
    return "ok";
  }
  if (w[0] == "wrongnode") {
    if (w.size() > 1 && (!ParseNumber(w[1], b) || b < 0)) return "error wrongnode [COUNT]";
    wrong_node_count_ = static_cast<int>(b);
    return "ok";
  }
  if (w[0] == "stray") {
    if (w.size() != 2 || !ParseNumber(w[1], a) || a < 0 || a > 64) return "error stray N (0-64)";
    stray_bytes_ = static_cast<int>(a);
    return "ok";
  }
  if (w[0] == "flashdump") {
    // Dump skips nodes that were never erased, so running through all numbers is harmless.
    for (int n = 1; n < 16; ++n) Dump(n);
    return "ok";
  }
  return {};
}

}  // namespace nodesim
