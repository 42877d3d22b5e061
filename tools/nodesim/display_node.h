// The Display I/O node as the panel sees it on the line: takes the panel's
// bytes, answers each message with a status frame built from the dryer
// model, and bends its answers as the fault controls say. Time is passed
// in, so a test can feed messages and times and read the frames without a
// pseudo-terminal or a real clock.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "link/status_frame.h"
#include "nodesim/autostart_model.h"
#include "nodesim/command_decoder.h"
#include "nodesim/diagnostics_model.h"
#include "nodesim/dryer_model.h"
#include "nodesim/message_parser.h"
#include "nodesim/scenario.h"
#include "platform/clock.h"

namespace nodesim {

// Answers firmware-loader requests (first byte 1 to 5; replies carry the
// command with bit 7 set). The loader's partner plugs in here; without one
// the node logs such requests and leaves them unanswered.
class LoaderPartner {
 public:
  virtual ~LoaderPartner() = default;
  // `request` is whole and its CRC checked. Returns the reply, CRC
  // included, or nothing to stay silent.
  virtual std::vector<std::uint8_t> Answer(std::span<const std::uint8_t> request,
                                           platform::Millis now) = 0;
  // A control command of the partner's own (`words` not empty); empty when
  // it is not one.
  virtual std::string Control(const std::vector<std::string>& words) {
    (void)words;
    return {};
  }
};

class DisplayNode {
 public:
  using Log = std::function<void(const std::string&)>;

  // Line time of one character at 38400 baud with start, 8 data, parity and
  // stop bits, in microseconds.
  static constexpr std::int64_t kCharMicros = 11 * 1000000 / 38400;

  DisplayNode(const Scenario& scenario, Log log, platform::Millis now);

  // Bytes from the panel that arrived at `now`.
  void Receive(std::span<const std::uint8_t> bytes, platform::Millis now);

  // Runs the dryer up to `now` and returns the bytes the node has put on
  // the line by then.
  std::vector<std::uint8_t> TakeOutput(platform::Millis now);

  // The next time something is due (an answer byte, a model tick, a stale
  // partial message): the caller should call TakeOutput by then.
  platform::Millis NextDueMs() const;

  // One line of the control interface; returns the reply ("ok ..." or
  // "error ..."), several lines for "help" and "status".
  std::string Control(const std::string& line, platform::Millis now);

  // The node's data (the frame's first 329 bytes, without faults applied).
  const std::array<std::uint8_t, dryer_link::kFrameSize>& Image() const { return image_; }

  // The frame the node would send now, CRC included, with forced bytes.
  std::array<std::uint8_t, dryer_link::kFrameSize> BuildFrame();

  void SetLoaderPartner(LoaderPartner* partner) { loader_ = partner; }

  // Answers queued so far, and answers whose last byte TakeOutput has
  // handed out.
  std::uint64_t MessagesAnswered() const { return answered_; }
  std::uint64_t AnswersSent() const { return sent_; }
  // Well-framed messages received so far, of one kind.
  std::uint64_t MessagesReceived(MessageKind kind) const {
    return received_[static_cast<std::size_t>(kind)];
  }
  bool QuitRequested() const { return quit_; }

  // Text for --help: the control commands.
  static std::string ControlHelp();

 private:
  enum class ReplyFault { kNone, kSilent, kShort, kBadCrc, kGarbage, kSplit };
  struct Pending {
    platform::Millis due;
    std::vector<std::uint8_t> bytes;
    std::size_t sent = 0;
    bool paced = false;     // released at the line's speed
    bool last_part = true;  // false for the first half of a split answer
  };
  struct ControlCommand {
    const char* name;
    const char* args;
    const char* help;
    std::string (DisplayNode::*run)(const std::vector<std::string>&, platform::Millis);
  };
  static const ControlCommand kControlCommands[];

  void Advance(platform::Millis now);
  void Handle(const ParseEvent& event, platform::Millis now);
  void ApplyItems(const std::vector<CommandItem>& items);
  void Answer(std::vector<std::uint8_t> bytes, platform::Millis now);
  std::uint8_t NextRandomByte();

  std::string CmdHelp(const std::vector<std::string>&, platform::Millis);
  std::string CmdStatus(const std::vector<std::string>&, platform::Millis);
  std::string CmdShutdown(const std::vector<std::string>&, platform::Millis);
  std::string CmdClear(const std::vector<std::string>&, platform::Millis);
  std::string CmdStart(const std::vector<std::string>&, platform::Millis);
  std::string CmdStop(const std::vector<std::string>&, platform::Millis);
  std::string CmdGrain(const std::vector<std::string>&, platform::Millis);
  std::string CmdKnob(const std::vector<std::string>&, platform::Millis);
  std::string CmdLight(const std::vector<std::string>&, platform::Millis);
  std::string CmdInput(const std::vector<std::string>&, platform::Millis);
  std::string CmdDefaults(const std::vector<std::string>&, platform::Millis);
  std::string CmdSilent(const std::vector<std::string>&, platform::Millis);
  std::string CmdShort(const std::vector<std::string>&, platform::Millis);
  std::string CmdBadCrc(const std::vector<std::string>&, platform::Millis);
  std::string CmdGarbage(const std::vector<std::string>&, platform::Millis);
  std::string CmdSplit(const std::vector<std::string>&, platform::Millis);
  std::string CmdNormal(const std::vector<std::string>&, platform::Millis);
  std::string CmdDelay(const std::vector<std::string>&, platform::Millis);
  std::string CmdSet(const std::vector<std::string>&, platform::Millis);
  std::string CmdVariant(const std::vector<std::string>&, platform::Millis);
  std::string CmdForce(const std::vector<std::string>&, platform::Millis);
  std::string CmdHardware(const std::vector<std::string>&, platform::Millis);
  std::string CmdAutoStart(const std::vector<std::string>&, platform::Millis);
  std::string CmdAirSwitch(const std::vector<std::string>&, platform::Millis);
  std::string CmdMode(const std::vector<std::string>&, platform::Millis);
  std::string CmdRelease(const std::vector<std::string>&, platform::Millis);
  std::string CmdLineTiming(const std::vector<std::string>&, platform::Millis);
  std::string CmdQuit(const std::vector<std::string>&, platform::Millis);
  std::string SetReplyFault(ReplyFault fault, const std::vector<std::string>& args,
                            std::size_t count_arg, int parameter);

  Log log_;
  DryerModel model_;
  DiagnosticsModel diagnostics_;
  AutoStartModel autostart_;
  MessageParser parser_;
  std::array<std::uint8_t, dryer_link::kFrameSize> image_{};
  platform::Millis next_tick_ms_;
  std::deque<Pending> outgoing_;
  LoaderPartner* loader_ = nullptr;

  ReplyFault reply_fault_ = ReplyFault::kNone;
  int fault_parameter_ = 0;    // short frame length, split pause in ms
  long fault_remaining_ = -1;  // answers still to bend; -1 until "normal"
  platform::Millis delay_ms_ = 0;
  bool line_timing_ = false;
  platform::Millis line_free_ms_ = 0;  // when the last queued answer leaves the line
  std::map<int, std::uint8_t> forced_;
  std::uint64_t rng_ = 0x2545F4914F6CDD1Dull;

  std::uint64_t answered_ = 0;
  std::uint64_t sent_ = 0;
  std::array<std::uint64_t, 4> received_{};
  std::uint8_t sequence_ = 0;
  bool quit_ = false;
};

// Splits a control line into words.
std::vector<std::string> SplitWords(const std::string& line);

}  // namespace nodesim
