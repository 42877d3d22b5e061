// The node network as the firmware loader sees it through the Display I/O
// node: link, erase, start address, block writes into a 512 KiB flash per
// node, and the network scan. Its flash memories are dumped to files so a
// test can compare what arrived with what was meant. Faults of its own
// (failure results, a wrong node, stray bytes) come on top of the line
// faults of the Display I/O node (silent, short, badcrc, delay).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "nodesim/display_node.h"

namespace nodesim {

// One record of the scan reply, as the network reports a node.
struct ScanRecord {
  std::uint8_t boot = 0, dryer = 0, address = 0, type = 0, status = 0;
};

class LoaderNode : public LoaderPartner {
 public:
  static constexpr std::size_t kFlashSize = 524288;
  static constexpr std::size_t kBlockSize = 256;

  // `flash_dir` (empty: no dumps) receives "node_NN.bin" for every node
  // whose flash was erased, rewritten at each close of its link.
  LoaderNode(std::vector<ScanRecord> records, std::string flash_dir, DisplayNode::Log log);

  std::vector<std::uint8_t> Answer(std::span<const std::uint8_t> request,
                                   platform::Millis now) override;
  std::string Control(const std::vector<std::string>& words) override;

  // A dryer of four fan/heaters with their interfaces, a Main I/O and a
  // Moisture Control node of the given generation (1 or 2).
  static std::vector<ScanRecord> DefaultRecords(int moisture_generation);
  // Parses "boot,dryer,address,type,status;..." (numbers decimal or 0x).
  static bool ParseRecords(const std::string& text, std::vector<ScanRecord>& records,
                           std::string& error);

  const std::vector<std::uint8_t>& Flash(int node) const { return flash_[node]; }
  int LinkNode() const { return link_; }

  static std::string ControlHelp();

 private:
  std::vector<std::uint8_t> Reply(std::uint8_t command, std::vector<std::uint8_t> body);
  std::uint8_t Result(std::uint8_t command, bool ok);
  bool Present(int node) const;
  void Dump(int node);

  std::vector<ScanRecord> records_;
  std::string flash_dir_;
  DisplayNode::Log log_;
  std::array<std::vector<std::uint8_t>, 16> flash_;
  int link_ = 0;
  bool started_ = false;           // start address accepted since the erase
  std::size_t write_address_ = 0;  // next flash address of a block
  int expected_block_ = 0;
  // Faults: the next `fail_count_` replies to `fail_command_` report a
  // failure; wrong-node link replies; stray bytes in front of the next reply.
  int fail_command_ = 0;
  int fail_count_ = 0;
  int wrong_node_count_ = 0;
  int stray_bytes_ = 0;
};

}  // namespace nodesim
