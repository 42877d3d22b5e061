/*
 * Plays the node's side of the line by keeping one byte image of the dryer's data and answering
 * the panel's messages from it. Received bytes pass through the parser to Handle, which applies
 * commands to the image and has a frame built from it; Answer then bends and schedules the reply,
 * and TakeOutput hands out the bytes that are due. The models and the control commands work on the
 * same image, so a change from either side shows in the next frame, while forced bytes live apart
 * and enter only the copy that is sent. Time comes in from the caller and must not run backwards,
 * since model ticks, delays and line pacing are all measured against it.
 */
#include "nodesim/display_node.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "common/crc16.h"
#include "link/status_frame.h"
#include "nodesim/hardware_model.h"
#include "nodesim/variant_model.h"

namespace nodesim {
namespace {

namespace f = dryer_link;

constexpr std::uint8_t kDisplayIoNode = 1;
// Header byte 2: what the frame answers, for whoever reads a line capture.
constexpr std::uint8_t kAnswersIdle = 0;
constexpr std::uint8_t kAnswersCommand = 1;
constexpr std::uint8_t kAnswersResync = 2;

constexpr std::uint8_t kPanelOptionsOnceBits = 0x03;  // save / restore user settings
constexpr std::uint8_t kMrControlKnob = 0x80;
constexpr std::uint8_t kRunFlagsDefaultsSwitch = 0x20;

// Bounds the log text for long messages: a 331-byte input prints its first 24 bytes and then "
// ...", while one of exactly 24 bytes prints whole without the dots. The four-byte buffer holds
// two digits and the terminator.
std::string Hex(std::span<const std::uint8_t> bytes, std::size_t limit = 24) {
  std::string out;
  char buf[4];
  for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
    std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
    if (i) out += ' ';
    out += buf;
  }
  if (bytes.size() > limit) out += " ...";
  return out;
}

// Both limits are inclusive. The range test runs on the value already parsed, so `value` can have
// changed even when the result is false; callers use it only after true.
bool Number(const std::string& text, long min, long max, long& value) {
  return ParseNumber(text, value) && value >= min && value <= max;
}

}  // namespace

// Splits at any run of whitespace, with no quoting. A blank line gives an empty vector, which
// Control checks before it looks at the first word.
std::vector<std::string> SplitWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// The first tick is due at `now` itself, so the first Advance with that time already runs the
// models once.
DisplayNode::DisplayNode(const Scenario& scenario, Log log, platform::Millis now)
    : log_(std::move(log)), model_(scenario), next_tick_ms_(now) {
  // Calling an empty std::function throws, so a missing log becomes a function that does nothing
  // and the rest of the class can log without testing. The test must look at the member, because
  // the parameter has been moved from.
  if (!log_) log_ = [](const std::string&) {};
  model_.Initialise(image_.data());
  diagnostics_.Initialise(image_.data());
  // BuildFrame sets this byte in its copy only; setting it here too makes Image() show the node
  // number.
  image_[0] = kDisplayIoNode;
}

// Catches up one tick at a time, so a late call runs as many model steps as several punctual ones
// would. A second call with the same time does nothing, because the next tick then lies after
// `now`. The order inside the loop matters: the diagnostics model writes its overrides over what
// the dryer model has just put in the image.
void DisplayNode::Advance(platform::Millis now) {
  while (next_tick_ms_ <= now) {
    model_.Tick(image_.data());
    diagnostics_.Tick(image_.data());
    autostart_.Tick(image_.data());
    next_tick_ms_ += DryerModel::kTickMs;
  }
}

// The models are brought up to `now` before the bytes are parsed, so an answer shows the dryer as
// it is when the message arrives. One call may complete several messages, or none; they are
// handled in the order the parser reports them.
void DisplayNode::Receive(std::span<const std::uint8_t> bytes, platform::Millis now) {
  Advance(now);
  std::vector<ParseEvent> events;
  parser_.Feed(bytes.data(), bytes.size(), now, events);
  for (const ParseEvent& e : events) Handle(e, now);
}

// Three outcomes are possible: a log line and no answer, a loader reply, or a status frame. Idle,
// resync and command messages that pass their checks all reach the shared end of the function, and
// differ only in the value they leave in header byte 2 and in what a command has changed before
// the frame is built.
void DisplayNode::Handle(const ParseEvent& event, platform::Millis now) {
  if (event.type == ParseEvent::Type::kDiscard) {
    log_("ignored " + std::to_string(event.bytes.size()) + " byte(s) (" + event.reason +
         "): " + Hex(event.bytes));
    return;
  }
  // A view into the event's own bytes, valid only while the event lives. Anything that must
  // outlast this call has to be copied.
  const std::span<const std::uint8_t> msg(event.bytes);
  // Counted before the content checks below, so a message that is then ignored as malformed still
  // raises the count for its kind.
  ++received_[static_cast<std::size_t>(event.kind)];
  std::uint8_t answers = kAnswersIdle;
  switch (event.kind) {
    case MessageKind::kIdle:
      if (!IsWellFormedIdle(msg)) {
        log_("ignored malformed idle message: " + Hex(msg));
        return;
      }
      break;
    case MessageKind::kResync:
      log_("resync message");
      answers = kAnswersResync;
      break;
    case MessageKind::kCommand: {
      std::vector<CommandItem> items;
      std::string error;
      // A command that fails to decode returns before ApplyItems, so the image stays as it was. It
      // gets no answer either, and does not use up one of the answers counted for a reply fault.
      if (!DecodeCommandMessage(msg, items, error)) {
        log_("ignored command message (" + error + "): " + Hex(msg));
        return;
      }
      // The items go into the image before the frame is built, so the answer to a command already
      // carries the new values.
      ApplyItems(items);
      answers = kAnswersCommand;
      break;
    }
    case MessageKind::kLoaderRequest:
      if (loader_ == nullptr) {
        log_("loader request " + std::to_string(msg[0]) +
             " not answered (no loader partner): " + Hex(msg));
        return;
      }
      // An empty reply means the partner stays silent, and then neither the sequence number nor a
      // fault count moves. Other replies go through Answer like status frames, so delay, line
      // timing and faults apply to them too. The return below keeps a status frame from following.
      if (auto reply = loader_->Answer(msg, now); !reply.empty()) Answer(std::move(reply), now);
      return;
  }
  // Stored in the image rather than in the frame, so the value stays until the next status answer
  // and a frame built in between repeats it.
  image_[2] = answers;
  const auto frame = BuildFrame();
  Answer(std::vector<std::uint8_t>(frame.begin(), frame.end()), now);
}

// Items are applied in order, so where two overlap the later one wins. Each must fit the image as
// the decoder delivered it, since its offset and length are used here as they stand.
void DisplayNode::ApplyItems(const std::vector<CommandItem>& items) {
  std::string text;
  for (const CommandItem& item : items) {
    std::copy_n(item.data.begin(), item.length, image_.begin() + item.offset);
    text += " " + std::to_string(item.offset) + "=" +
            Hex(std::span<const std::uint8_t>(item.data.data(), item.length));
  }
  log_("command:" + text);
  // Save and restore of the user settings are momentary requests: the node
  // takes them and clears the bits. The simulator keeps no second set of
  // settings, so both only show in the log.
  if (image_[f::kPanelOptions.offset] & kPanelOptionsOnceBits) {
    log_("panel_options asks to save/restore user settings (not modelled)");
    // The test above reads the image, not the items just received. Bits put there by the "set"
    // command therefore stay visible until the next panel command of any content, and are cleared
    // then. The other six bits are kept.
    image_[f::kPanelOptions.offset] &= static_cast<std::uint8_t>(~kPanelOptionsOnceBits);
  }
}

// Works on a copy, so forced bytes and the CRC never reach the image, and releasing a byte brings
// the model's value back.
std::array<std::uint8_t, f::kFrameSize> DisplayNode::BuildFrame() {
  std::array<std::uint8_t, f::kFrameSize> frame = image_;
  frame[0] = kDisplayIoNode;
  frame[1] = sequence_;
  // Comes after the header bytes, so node, sequence number and answer kind can be forced as well,
  // and before the CRC, so a frame with forced bytes still carries a matching one. Swapping either
  // order would lose one of these.
  for (const auto& [offset, value] : forced_) frame[static_cast<std::size_t>(offset)] = value;
  common::Crc16Append(frame.data(), f::kFrameDataSize);
  return frame;
}

// An xorshift64* generator that returns the top byte of the product. Its state must not be zero,
// or it would yield zeros for good. The seed is fixed, so a new node produces the same garbage
// sequence each time.
std::uint8_t DisplayNode::NextRandomByte() {
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  return static_cast<std::uint8_t>((rng_ * 0x2545F4914F6CDD1Dull) >> 56);
}

// Bends one reply as the active fault says and queues it with the time it may start to leave.
// Status frames and loader replies both come here, so either kind uses up a counted fault.
void DisplayNode::Answer(std::vector<std::uint8_t> bytes, platform::Millis now) {
  // Advanced after the frame was built and before the fault is looked at. The first frame thus
  // carries 0, and a withheld answer leaves a gap: if the answer numbered 7 is silent, the next
  // frame carries 8. The byte wraps from 255 to 0.
  ++sequence_;
  // The copy lets the last counted answer still be bent although the member is reset below. With
  // "silent 2" the count goes 2, 1, 0; the second answer clears the member but is itself withheld
  // through the copy. A count of -1 fails the test for above zero and so holds until "normal".
  ReplyFault fault = reply_fault_;
  if (fault != ReplyFault::kNone && fault_remaining_ > 0 && --fault_remaining_ == 0) {
    reply_fault_ = ReplyFault::kNone;
  }
  switch (fault) {
    case ReplyFault::kNone:
      break;
    case ReplyFault::kSilent:
      log_("answer withheld (silent)");
      return;
    case ReplyFault::kShort:
      // The minimum only ever cuts: a loader reply shorter than the chosen length keeps its size,
      // where a plain resize would pad it with zeros. Length 0 queues an empty answer, which is
      // still counted as answered and sent, unlike a silent one.
      bytes.resize(std::min(bytes.size(), static_cast<std::size_t>(fault_parameter_)));
      break;
    case ReplyFault::kBadCrc:
      // XOR with a nonzero value changes the last byte whatever it was, so the CRC is sure to
      // differ.
      bytes.back() ^= 0x5A;
      break;
    case ReplyFault::kGarbage:
      for (auto& b : bytes) b = NextRandomByte();
      break;
    case ReplyFault::kSplit:
      break;
  }
  ++answered_;
  // Answers never overlap on the line: one starts when the previous ended.
  const platform::Millis due = std::max(now + delay_ms_, line_free_ms_);
  // Take a delay of 50 ms and messages at 1000 and 1010. Without line timing the answers are due
  // at 1050 and 1060. With it, the first 331-byte frame holds the line for 331 * 286 / 1000 = 94
  // ms, until 1144, so the second is due at 1144 instead of 1060.
  line_free_ms_ = due;
  if (line_timing_) {
    line_free_ms_ += static_cast<platform::Millis>(bytes.size()) * kCharMicros / 1000;
  }
  // A one-byte answer is not split, as its first half would be empty. A 331-byte frame becomes 165
  // and 166 bytes.
  if (fault == ReplyFault::kSplit && bytes.size() > 1) {
    // The second half follows after a pause, as from a node that stalls
    // in the middle of its answer.
    const auto half = bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2);
    // Copied out before the erase, which ends the validity of the `half` iterator's range.
    std::vector<std::uint8_t> rest(half, bytes.end());
    bytes.erase(half, bytes.end());
    // Marked as not the last part, so TakeOutput counts the two halves as one sent answer.
    outgoing_.push_back({due, std::move(bytes), 0, line_timing_, false});
    // Keeps the line taken across the pause, so a later answer is not scheduled into the gap. The
    // pause counts from the start of the first half, not from its end.
    line_free_ms_ += fault_parameter_;
    outgoing_.push_back({due + fault_parameter_, std::move(rest), 0, line_timing_});
    return;
  }
  outgoing_.push_back({due, std::move(bytes), 0, line_timing_});
}

// Lets the models and the parser act on the passage of time first, then drains the queue. An
// answer or log line that results from the poll therefore comes before the bytes are collected,
// and may leave in this same call.
std::vector<std::uint8_t> DisplayNode::TakeOutput(platform::Millis now) {
  Advance(now);
  std::vector<ParseEvent> events;
  // Gives the parser the time without new bytes, so a partial message that has gone stale is
  // reported even when the panel sends nothing more.
  parser_.Poll(now, events);
  for (const ParseEvent& e : events) Handle(e, now);

  std::vector<std::uint8_t> out;
  while (!outgoing_.empty()) {
    Pending& p = outgoing_.front();
    if (p.due > now) break;
    std::size_t ready = p.bytes.size();
    if (p.paced) {
      // Counts the characters whose line time has fully passed since the answer began, at 286
      // microseconds each: 1 ms after the start gives 1000 / 286 = 3 bytes. The figure is a total
      // from the start, so `sent` marks where this call continues, and an earlier `now` than last
      // time would put it behind `sent`.
      ready = std::min<std::size_t>(p.bytes.size(),
                                    static_cast<std::size_t>((now - p.due) * 1000 / kCharMicros));
    }
    out.insert(out.end(), p.bytes.begin() + static_cast<std::ptrdiff_t>(p.sent),
               p.bytes.begin() + static_cast<std::ptrdiff_t>(ready));
    p.sent = ready;
    // An unfinished answer stays at the front and blocks those behind it, which keeps the bytes in
    // order.
    if (p.sent < p.bytes.size()) break;
    if (p.last_part) ++sent_;
    outgoing_.pop_front();
  }
  return out;
}

// The next model tick is an upper bound, so the caller returns at least once per tick; a stale
// partial message is noticed then, without a time of its own here. Only the front of the queue
// matters, as later entries cannot leave before it.
platform::Millis DisplayNode::NextDueMs() const {
  platform::Millis next = next_tick_ms_;
  if (!outgoing_.empty()) {
    const Pending& p = outgoing_.front();
    // Rounds up to the millisecond at which the next byte is complete; rounding down would wake
    // the caller too early, with nothing to take. For the first byte, (286 + 999) / 1000 = 1 ms
    // after the start; after three bytes, (4 * 286 + 999) / 1000 = 2 ms.
    const platform::Millis byte_due =
        p.paced ? p.due + (static_cast<std::int64_t>(p.sent + 1) * kCharMicros + 999) / 1000
                : p.due;
    next = std::min(next, byte_due);
  }
  return next;
}

// ---------------------------------------------------------------------------
// Control interface

const DisplayNode::ControlCommand DisplayNode::kControlCommands[] = {
    {"help", "", "list the commands", &DisplayNode::CmdHelp},
    {"status", "", "show the dryer's state and the active faults", &DisplayNode::CmdStatus},
    {"shutdown", "NODE WARNING",
     "raise a shutdown: bytes 186 (node 1-15) and 185 (warning 1-255); the dryer stops",
     &DisplayNode::CmdShutdown},
    {"clear", "", "clear the shutdown (bytes 185 and 186 back to 0)", &DisplayNode::CmdClear},
    {"start", "", "start the dryer (fans staged by the fan delay, then burners)",
     &DisplayNode::CmdStart},
    {"stop", "", "stop: burners off, clean-out unload, fans cool down", &DisplayNode::CmdStop},
    {"grain", "on|off", "grain supply to the load system (off lets the out-of-grain timer run out)",
     &DisplayNode::CmdGrain},
    {"knob", "", "press the metering roll knob (toggles bit 7 of mr_control)",
     &DisplayNode::CmdKnob},
    {"light", "J1-01..J2-08 on|off|short|auto",
     "hold a light output on, off or shorted (auto: lit with its fan or burner)",
     &DisplayNode::CmdLight},
    {"input", "OFFSET BIT on|off|auto", "hold a switch input (offsets 179-183 and 225)",
     &DisplayNode::CmdInput},
    {"airswitch", "[locked on|off | check on|off | FH ok|failed|auto]",
     "the air-switch tests: the state that locks their setting (148 bit 3), the check-dryer "
     "condition (aux_flags bit 5), a fan/heater's result",
     &DisplayNode::CmdAirSwitch},
    {"defaults", "on|off", "the reset-defaults switch (bit 5 of run_flags)",
     &DisplayNode::CmdDefaults},
    {"silent", "[COUNT]", "stop answering (the next COUNT messages, or until \"normal\")",
     &DisplayNode::CmdSilent},
    {"short", "LENGTH [COUNT]", "answer with frames cut to LENGTH bytes (0-330)",
     &DisplayNode::CmdShort},
    {"badcrc", "[COUNT]", "answer with a wrong CRC", &DisplayNode::CmdBadCrc},
    {"garbage", "[COUNT]", "answer with 331 random bytes", &DisplayNode::CmdGarbage},
    {"split", "MS [COUNT]", "send each answer in two halves, MS milliseconds apart",
     &DisplayNode::CmdSplit},
    {"normal", "", "end silent/short/badcrc/garbage and the delay", &DisplayNode::CmdNormal},
    {"delay", "MS", "answer MS milliseconds after the message (0 = at once)",
     &DisplayNode::CmdDelay},
    {"set", "OFFSET VALUE...", "write bytes into the node's data once (the dryer may change them)",
     &DisplayNode::CmdSet},
    {"force", "OFFSET VALUE...", "hold bytes in every frame sent (0-328; 329/330 are the CRC)",
     &DisplayNode::CmdForce},
    {"release", "OFFSET|all", "stop holding a forced byte", &DisplayNode::CmdRelease},
    {"variant", kVariantNames, "play another dryer: single-, two- or three-module tower, or bin",
     &DisplayNode::CmdVariant},
    {"linetiming", "on|off", "pace answers at 38400 baud, 11 bits a byte (331 bytes ~ 95 ms)",
     &DisplayNode::CmdLineTiming},
    {"hardware", "[KEY VALUE]",
     "show the build and panel switches the setup screens read, or set one (hardware_model.h)",
     &DisplayNode::CmdHardware},
    {"autostart", "[request|offer on|off|start|pause|resume|at S|length S]",
     "show the dryer's auto-start sequence or the request the panel sent, or steer it "
     "(autostart_model.h)",
     &DisplayNode::CmdAutoStart},
    {"mode", "",
     "show the drying mode bytes, the five-speed band and the batch stage (mode_model.h)",
     &DisplayNode::CmdMode},
    {"quit", "", "end the simulator", &DisplayNode::CmdQuit},
};

std::string DisplayNode::ControlHelp() {
  std::ostringstream out;
  for (const ControlCommand& c : kControlCommands) {
    std::string head = std::string("  ") + c.name + " " + c.args;
    // Puts the help texts in one column at 26. A shorter head is padded; one of 26 characters or
    // more, such as that of "light", keeps its own line and the text starts below it at the same
    // column.
    if (head.size() < 26)
      head.resize(26, ' ');
    else
      head += "\n" + std::string(26, ' ');
    out << head << c.help << "\n";
  }
  return out.str();
}

// Runs the models up to `now` first, so a command acts on the current state and not on that of the
// last call. A blank line gets an empty reply and is not logged.
std::string DisplayNode::Control(const std::string& line, platform::Millis now) {
  const auto words = SplitWords(line);
  if (words.empty()) return "";
  Advance(now);
  for (const ControlCommand& c : kControlCommands) {
    if (words[0] == c.name) {
      std::string reply = (this->*c.run)(words, now);
      // Queries answer the asker only; changes go to the log as well.
      if (c.run != &DisplayNode::CmdHelp && c.run != &DisplayNode::CmdStatus) {
        log_("control: " + line + " -> " + reply);
      }
      return reply;
    }
  }
  // Asked only after the node's own table, so a partner cannot take over a name listed there. Its
  // empty reply means the command is not one of its own, and leads to the error below.
  if (loader_ != nullptr) {
    if (std::string reply = loader_->Control(words); !reply.empty()) {
      log_("control: " + line + " -> " + reply);
      return reply;
    }
  }
  return "error unknown command \"" + words[0] + "\" (try help)";
}

std::string DisplayNode::CmdHelp(const std::vector<std::string>&, platform::Millis) {
  return ControlHelp();
}

std::string DisplayNode::CmdStatus(const std::vector<std::string>&, platform::Millis) {
  // Reads the image, so bytes held by "force" do not show in these values, only in the number of
  // forced bytes.
  const std::uint8_t* d = image_.data();
  std::ostringstream out;
  out << "running " << (model_.Running() ? "yes" : "no") << ", shutdown node "
      << f::DecodeField(d, f::kShutdownNodeId) << " warning "
      << f::DecodeField(d, f::kShutdownWarningId) << "\n";
  out << "plenum 1 " << f::DecodeField(d, f::kPlenumTemp1) << " F (setpoint "
      << f::DecodeField(d, f::kPlenumSp1) << "), dryer temperature "
      << f::DecodeField(d, f::kTempReading0) << " F (setpoint " << f::DecodeField(d, f::kTempSp)
      << ")\n";
  // The stored total is in bushel-seconds, hence the division by 3600: a value of 7200 prints as 2
  // bu.
  out << "moisture in " << f::DecodeField(d, f::kMoistureIn) << " out "
      << f::DecodeField(d, f::kMoistureOut) << " (tenths %), meter roll "
      << f::DecodeField(d, f::kMrSpeed) << ", " << f::DecodeField(d, f::kBushelsPerHour)
      << " bu/h, total " << f::DecodeField(d, f::kBushelSeconds) / 3600 << " bu\n";
  static const char* const kFaults[] = {"none", "silent", "short", "badcrc", "garbage"};
  out << "fault " << kFaults[static_cast<int>(reply_fault_)];
  if (reply_fault_ != ReplyFault::kNone && fault_remaining_ > 0) {
    out << " (" << fault_remaining_ << " more)";
  }
  out << ", delay " << delay_ms_ << " ms, line timing " << (line_timing_ ? "on" : "off")
      << ", forced bytes " << forced_.size() << ", answers " << answered_;
  return out.str();
}

std::string DisplayNode::CmdShutdown(const std::vector<std::string>& a, platform::Millis) {
  long node = 0, warning = 0;
  // The size test comes first and guards the indexing after it. A warning of 0 is refused because
  // CmdStart takes a zero warning byte to mean that no shutdown is active.
  if (a.size() != 3 || !Number(a[1], 1, 15, node) || !Number(a[2], 1, 255, warning)) {
    return "error usage: shutdown NODE(1-15) WARNING(1-255)";
  }
  image_[f::kShutdownWarningId.offset] = static_cast<std::uint8_t>(warning);
  image_[f::kShutdownNodeId.offset] = static_cast<std::uint8_t>(node);
  return "ok shutdown node " + std::to_string(node) + " warning " + std::to_string(warning);
}

std::string DisplayNode::CmdClear(const std::vector<std::string>&, platform::Millis) {
  image_[f::kShutdownWarningId.offset] = 0;
  image_[f::kShutdownNodeId.offset] = 0;
  return "ok shutdown cleared";
}

std::string DisplayNode::CmdStart(const std::vector<std::string>&, platform::Millis) {
  // Only the warning byte decides. It has to be cleared first, by "clear" or by writing the byte
  // to 0.
  if (image_[f::kShutdownWarningId.offset] != 0) return "error clear the shutdown first";
  model_.Start(image_.data());
  return "ok starting";
}

std::string DisplayNode::CmdStop(const std::vector<std::string>&, platform::Millis) {
  model_.Stop(image_.data());
  return "ok stopping";
}

std::string DisplayNode::CmdGrain(const std::vector<std::string>& a, platform::Millis) {
  if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) return "error usage: grain on|off";
  model_.SetGrainSupply(a[1] == "on");
  return "ok grain " + a[1];
}

std::string DisplayNode::CmdKnob(const std::vector<std::string>&, platform::Millis) {
  // XOR flips bit 7 and keeps the rest: 0x05 becomes 0x85, and a second press brings back 0x05.
  image_[f::kMrControl.offset] ^= kMrControlKnob;
  return "ok knob pressed";
}

std::string DisplayNode::CmdLight(const std::vector<std::string>& a, platform::Millis) {
  return diagnostics_.Light(a, image_.data());
}

std::string DisplayNode::CmdInput(const std::vector<std::string>& a, platform::Millis) {
  return diagnostics_.Input(a, image_.data());
}

std::string DisplayNode::CmdAirSwitch(const std::vector<std::string>& a, platform::Millis) {
  return diagnostics_.AirSwitch(a, image_.data());
}

std::string DisplayNode::CmdDefaults(const std::vector<std::string>& a, platform::Millis) {
  if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) return "error usage: defaults on|off";
  std::uint8_t& flags = image_[f::kRunFlags.offset];
  // The inverted mask is 0xDF, so switching off clears only bit 5: 0x21 becomes 0x01. Repeating
  // the same setting changes nothing.
  flags = a[1] == "on" ? flags | kRunFlagsDefaultsSwitch
                       : flags & static_cast<std::uint8_t>(~kRunFlagsDefaultsSwitch);
  return "ok defaults switch " + a[1];
}

// Shared end of the fault commands. `count_arg` is the index at which the optional COUNT would
// stand: 1 for "silent", 2 for "short", whose length comes first. The arguments are checked before
// any member changes, so a bad count leaves the current fault in force. A valid call replaces that
// fault together with its parameter and remaining count, as one fault is active at a time.
std::string DisplayNode::SetReplyFault(ReplyFault fault, const std::vector<std::string>& a,
                                       std::size_t count_arg, int parameter) {
  long count = -1;
  if (a.size() > count_arg + 1) return "error too many arguments";
  if (a.size() == count_arg + 1 && !Number(a[count_arg], 1, 1000000, count)) {
    return "error COUNT must be 1 or more";
  }
  reply_fault_ = fault;
  fault_parameter_ = parameter;
  fault_remaining_ = count;
  return "ok " + a[0] + (count > 0 ? " for " + std::to_string(count) + " answer(s)" : "");
}

std::string DisplayNode::CmdSilent(const std::vector<std::string>& a, platform::Millis) {
  return SetReplyFault(ReplyFault::kSilent, a, 1, 0);
}

std::string DisplayNode::CmdShort(const std::vector<std::string>& a, platform::Millis) {
  long length = 0;
  // The upper limit is one below the full 331 bytes, so a status frame always loses at least its
  // last CRC byte.
  if (a.size() < 2 || !Number(a[1], 0, 330, length)) return "error usage: short LENGTH [COUNT]";
  return SetReplyFault(ReplyFault::kShort, a, 2, static_cast<int>(length));
}

std::string DisplayNode::CmdBadCrc(const std::vector<std::string>& a, platform::Millis) {
  return SetReplyFault(ReplyFault::kBadCrc, a, 1, 0);
}

std::string DisplayNode::CmdGarbage(const std::vector<std::string>& a, platform::Millis) {
  return SetReplyFault(ReplyFault::kGarbage, a, 1, 0);
}

std::string DisplayNode::CmdSplit(const std::vector<std::string>& a, platform::Millis) {
  long pause = 0;
  if (a.size() < 2 || !Number(a[1], 1, 60000, pause)) return "error usage: split MS [COUNT]";
  return SetReplyFault(ReplyFault::kSplit, a, 2, static_cast<int>(pause));
}

// Resets the fault and the delay only. Line timing and forced bytes stay as set, and answers
// already queued keep their times and contents.
std::string DisplayNode::CmdNormal(const std::vector<std::string>&, platform::Millis) {
  reply_fault_ = ReplyFault::kNone;
  fault_remaining_ = -1;
  delay_ms_ = 0;
  return "ok answering normally";
}

std::string DisplayNode::CmdDelay(const std::vector<std::string>& a, platform::Millis) {
  long ms = 0;
  if (a.size() != 2 || !Number(a[1], 0, 60000, ms)) return "error usage: delay MS(0-60000)";
  // Applies to answers queued from now on. When the delay is lowered, new answers still wait
  // behind earlier ones, because Answer does not schedule before the line is free.
  delay_ms_ = ms;
  return "ok delay " + std::to_string(ms) + " ms";
}

std::string DisplayNode::CmdVariant(const std::vector<std::string>& a, platform::Millis) {
  // With any number of arguments other than one, an empty name is passed on, so the reply comes
  // from ApplyVariant in both cases.
  return ApplyVariant(a.size() == 2 ? a[1] : std::string(), image_.data());
}

// Values for offsets 0 to 2 do not show in the answers to the panel, since the node rewrites those
// header bytes for each status frame; "force" reaches them. The range test adds the number of
// values to the offset: at 328 one value gives 329 and fits, two give 330 and are refused.
std::string DisplayNode::CmdSet(const std::vector<std::string>& a, platform::Millis) {
  long offset = 0;
  if (a.size() < 3 || !Number(a[1], 0, f::kFrameDataSize - 1, offset) ||
      offset + static_cast<long>(a.size()) - 2 > static_cast<long>(f::kFrameDataSize)) {
    return "error usage: set OFFSET(0-328) VALUE(0-255)...";
  }
  // A first pass that only checks, so one bad value leaves the image untouched instead of half
  // written. The second pass can then ignore the result of Number.
  for (std::size_t i = 2; i < a.size(); ++i) {
    long v = 0;
    if (!Number(a[i], 0, 255, v)) return "error not a byte value: " + a[i];
  }
  for (std::size_t i = 2; i < a.size(); ++i) {
    long v = 0;
    Number(a[i], 0, 255, v);
    image_[static_cast<std::size_t>(offset) + i - 2] = static_cast<std::uint8_t>(v);
  }
  return "ok set " + std::to_string(a.size() - 2) + " byte(s) at " + std::to_string(offset);
}

std::string DisplayNode::CmdMode(const std::vector<std::string>&, platform::Millis) {
  return ModeReport(image_.data(), model_.Mode());
}

std::string DisplayNode::CmdHardware(const std::vector<std::string>& a, platform::Millis) {
  return HardwareCommand(image_.data(), a);
}

std::string DisplayNode::CmdAutoStart(const std::vector<std::string>& a, platform::Millis) {
  return autostart_.Command(a, image_.data());
}

std::string DisplayNode::CmdForce(const std::vector<std::string>& a, platform::Millis) {
  long offset = 0;
  if (a.size() < 3 || !Number(a[1], 0, f::kFrameDataSize - 1, offset) ||
      offset + static_cast<long>(a.size()) - 2 > static_cast<long>(f::kFrameDataSize)) {
    return "error usage: force OFFSET(0-328) VALUE(0-255)...";
  }
  // Values are gathered before any is stored, so an error in the last one forces none of them.
  // Forcing an offset again replaces its earlier value, and other forced offsets stay held.
  std::vector<std::uint8_t> values;
  for (std::size_t i = 2; i < a.size(); ++i) {
    long v = 0;
    if (!Number(a[i], 0, 255, v)) return "error not a byte value: " + a[i];
    values.push_back(static_cast<std::uint8_t>(v));
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    forced_[static_cast<int>(offset + static_cast<long>(i))] = values[i];
  }
  return "ok forcing " + std::to_string(values.size()) + " byte(s) at " + std::to_string(offset);
}

std::string DisplayNode::CmdRelease(const std::vector<std::string>& a, platform::Millis) {
  if (a.size() == 2 && a[1] == "all") {
    forced_.clear();
    return "ok released all";
  }
  long offset = 0;
  if (a.size() != 2 || !Number(a[1], 0, f::kFrameDataSize - 1, offset)) {
    return "error usage: release OFFSET|all";
  }
  // Erasing an offset that is not forced does nothing, and the reply is "ok" all the same.
  forced_.erase(static_cast<int>(offset));
  return "ok released " + std::to_string(offset);
}

std::string DisplayNode::CmdLineTiming(const std::vector<std::string>& a, platform::Millis) {
  if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) return "error usage: linetiming on|off";
  // Each queued answer carries its own copy of this flag, so a change affects only answers queued
  // afterwards.
  line_timing_ = a[1] == "on";
  return "ok line timing " + a[1];
}

std::string DisplayNode::CmdQuit(const std::vector<std::string>&, platform::Millis) {
  // Only raises a flag, which the owner reads through QuitRequested; the reply is still returned,
  // and the node keeps working until the owner stops calling it.
  quit_ = true;
  return "ok bye";
}

}  // namespace nodesim
