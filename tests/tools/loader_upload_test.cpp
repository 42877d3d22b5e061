// The loader's core against the simulated network over a pseudo-terminal:
// firmware files written by srecord from random binaries are uploaded, and
// each node's flash dump must be the binary padded with 0xFF; a damaged file
// must leave its node untouched.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <thread>

#include "../loader/loader_fixture.h"
#include "loader/loader_tick.h"
#include "loader/program_files.h"
#include "loader/scan_report.h"
#include "loader/upload_sequence.h"
#include "nodesim/display_node.h"
#include "nodesim/loader_node.h"
#include "nodesim/node_runner.h"
#include "nodesim/pseudo_terminal.h"
#include "platform/serial_port.h"
#include "temp_panel_root.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, not an error, so ExpectDump sees a missing
// dump as size 0.
Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes{std::istreambuf_iterator<char>(in), {}};
}

// Two threads meet at the pseudo-terminal: loop_ runs the simulated node on its descriptor, while
// the test thread plays the panel by ticking the loader on port_. The node objects must outlive
// loop_, so it has to be joined before the members are destroyed.
class LoaderUploadTest : public testing::Test {
 protected:
  void SetUp() override {
    // Skipping returns from SetUp here, yet gtest still calls TearDown, with runner_ null and
    // loop_ not started.
    if (!loader_test::HaveSrecord()) GTEST_SKIP() << "no srec_cat";
    ASSERT_TRUE(root_.Ok());
    folder_ = root_.Disk() + "/CAN_DRYER_P001";
    dumps_ = root_.Path("dumps");
    fs::create_directories(folder_);
    fs::create_directories(dumps_);
    std::string error;
    pty_ = nodesim::PseudoTerminal::Open(error);
    ASSERT_TRUE(pty_) << error;
    loader_node_ = std::make_unique<nodesim::LoaderNode>(nodesim::LoaderNode::DefaultRecords(2),
                                                         dumps_, [](const std::string&) {});
    node_ = std::make_unique<nodesim::DisplayNode>(nodesim::Scenario{}, nullptr,
                                                   platform::ProgramClock().NowMs());
    node_->SetLoaderPartner(loader_node_.get());
    runner_ = std::make_unique<nodesim::NodeRunner>(*node_, pty_->Fd());
    // Started only after the loader partner is set, since from here on the node is in use on the
    // other thread.
    loop_ = std::thread([this] { runner_->Run(); });
    auto port = platform::SerialPort::Open(pty_->DevicePath());
    ASSERT_TRUE(port) << port.status().message();
    port_ = std::move(*port);
  }
  // Stop comes first because the join waits for Run to return. The two checks cover a SetUp that
  // skipped or failed halfway.
  void TearDown() override {
    if (runner_) runner_->Stop();
    if (loop_.joinable()) loop_.join();
  }

  Bytes MakeHex(const std::string& name, std::size_t size, unsigned seed) {
    return loader_test::MakeSrecordHex(folder_ + "/" + name, size, seed);
  }

  // Ticks (10 ms apart, so slow replies only cost resends) until `done`.
  bool Tick(const std::function<bool()>& done) {
    // The condition is checked before each tick, so one that already holds costs none. The sleeps
    // alone make 20000 x 10 ms = 200 s before the wait is given up.
    for (int tick = 0; tick < 20000; ++tick) {
      if (done()) return true;
      loader::RunTick(state_, view_, pfs_, port_.get());
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  void ExpectDump(int node, const Bytes& binary) {
    char name[32];
    std::snprintf(name, sizeof name, "/node_%02d.bin", node);
    const Bytes dump = ReadFile(dumps_ + name);
    ASSERT_EQ(dump.size(), nodesim::LoaderNode::kFlashSize) << "node " << node;
    Bytes expected = binary;
    // Rounds up to whole 256-byte blocks: 1000 bytes give 1255 / 256 = 4 blocks, or 1024 bytes.
    // The second resize fills the rest of the flash, so a stray write past the file shows up too.
    expected.resize((binary.size() + 255) / 256 * 256, 0xFF);
    expected.resize(dump.size(), 0xFF);
    EXPECT_TRUE(dump == expected) << "node " << node;
  }

  test_support::TempPanelRoot root_{"loader_upload_test"};
  platform::PanelFs pfs_{root_.PanelRoot(), root_.Usb()};
  std::string folder_, dumps_;
  std::unique_ptr<nodesim::PseudoTerminal> pty_;
  std::unique_ptr<nodesim::LoaderNode> loader_node_;
  std::unique_ptr<nodesim::DisplayNode> node_;
  std::unique_ptr<nodesim::NodeRunner> runner_;
  std::thread loop_;
  std::unique_ptr<platform::SerialPort> port_;
  loader::LoaderState state_;
  loader_test::RecordingView view_;
};

TEST_F(LoaderUploadTest, ScanThenUploadWritesExactlyTheFilesAndSparesADamagedOne) {
  const Bytes di = MakeHex("DI.HEX", 70000, 1);  // past 64 KiB: two pages
  const Bytes fh = MakeHex("FH.HEX", 1000, 2);
  MakeHex("MI.HEX", 5000, 3);
  // One flipped digit in a data record of MI.HEX: its checksum no longer fits.
  std::string mi;
  {
    std::ifstream in(folder_ + "/MI.HEX");
    mi.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The match is the colon and a byte count of 0x10. Address and record type end at index 8, so
  // index 12 is the low digit of the second data byte.
  const std::size_t at = mi.find(":10") + 12;
  mi[at] = mi[at] == '0' ? '1' : '0';
  // The temporary stream closes at the end of this statement, so the damaged file is complete on
  // disk before the upload.
  std::ofstream(folder_ + "/MI.HEX", std::ios::trunc) << mi;

  loader::StartScan(state_, view_, "");
  ASSERT_TRUE(Tick([this] { return state_.scan.scan_done; }));
  EXPECT_TRUE(state_.upload.present[1]);
  EXPECT_TRUE(state_.upload.present[14]);
  EXPECT_EQ(state_.upload.moisture_generation, 1);

  state_.programs.selected = true;
  state_.programs.selected_name = "CAN_DRYER_P001";
  loader::ListFirmwareFiles(pfs_, state_.programs, state_.upload.file_present);
  loader::StartUpload(state_, view_);
  // Tick checks before its first tick, so this relies on StartUpload itself having set running.
  ASSERT_TRUE(Tick([this] { return !state_.upload.running; }));

  ExpectDump(1, di);
  for (int n = 2; n <= 5; ++n) ExpectDump(n, fh);
  EXPECT_FALSE(fs::exists(dumps_ + "/node_14.bin")) << "the Main I/O node was erased";
  EXPECT_EQ(state_.upload.result[14], loader::NodeResult::kBadFile);
  EXPECT_EQ(view_.Count(" !! Main I/O not programmed; its flash was not erased."), 1);
}

}  // namespace
