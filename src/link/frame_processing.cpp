#include "link/frame_processing.h"

#include <array>
#include <bit>
#include <cstring>

#include "link/redraw_table.h"

namespace dryer_link {
namespace {

// What a group of frame bytes needs beyond being copied when it changes.
enum class Rule : std::uint8_t {
  kCopy,
  kDryingMode,     // 8
  kTimerLeft,      // 9, 14, 19, 252: held while a reload is pending
  kOogCount,       // 24
  kTimerStatus,    // 58
  kMeterRoll,      // 159..162, never copied as such
  kBushelCounter,  // 163: the zeroing request is looked at first
  kSwitches,       // 179
  kShutdownPair,   // 185, 186
  kMcState,        // 187
  kRunFlags,       // 188
  kNotCopied,      // 256: the status copy keeps 0 here
  kMcModeFlags,    // 257
  kPanelOptions,   // 266
};

constexpr Rule RuleAt(int offset) {
  switch (offset) {
    case 8:
      return Rule::kDryingMode;
    case 9:
    case 14:
    case 19:
    case 252:
      return Rule::kTimerLeft;
    case 24:
      return Rule::kOogCount;
    case 58:
      return Rule::kTimerStatus;
    case 159:
      return Rule::kMeterRoll;
    case 163:
      return Rule::kBushelCounter;
    case 179:
      return Rule::kSwitches;
    case 185:
      return Rule::kShutdownPair;
    case 187:
      return Rule::kMcState;
    case 188:
      return Rule::kRunFlags;
    case 256:
      return Rule::kNotCopied;
    case 257:
      return Rule::kMcModeFlags;
    case 266:
      return Rule::kPanelOptions;
    default:
      return Rule::kCopy;
  }
}

// Items whose echo is compared at the place of their field with no rule of
// their own; the others are retired inside the rules above or by the builder.
constexpr bool CheckedAtField(Retire r) {
  return r == Retire::kEcho || r == Retire::kEchoNextFrame || r == Retire::kAnyByte ||
         r == Retire::kTwoFlags || r == Retire::kThreeFlags;
}

constexpr int LastByte(int number) {
  return Item(number).offset + Item(number).length - 1;
}

// Item numbers checked at their field, by the offset of their last byte: an
// item spanning several groups (items 59, 60, 61, 84) is compared once all
// of its bytes have been brought up to date.
constexpr int CountFieldChecked() {
  int n = 0;
  for (const CommandItem& item : kCommandItems) n += CheckedAtField(item.retire) ? 1 : 0;
  return n;
}
constexpr auto kItemsByOffset = [] {
  std::array<std::uint8_t, CountFieldChecked()> out{};
  int n = 0;
  for (const CommandItem& item : kCommandItems) {
    if (CheckedAtField(item.retire)) out[n++] = item.number;
  }
  for (int i = 1; i < n; ++i) {  // insertion sort keeps table order on ties
    for (int j = i; j > 0 && Item(out[j]).offset < Item(out[j - 1]).offset; --j) {
      std::uint8_t t = out[j];
      out[j] = out[j - 1];
      out[j - 1] = t;
    }
  }
  return out;
}();

struct Group {
  std::uint16_t offset = 0;
  std::uint8_t width = 0;
  Rule rule = Rule::kCopy;
  std::uint32_t screens = 0;
  std::uint8_t first_item = 0;  // range in kItemsByOffset
  std::uint8_t item_end = 0;
};

// Each element of a visited row is one group; the meter roll bytes 159..162
// and the shutdown pair are handled as one group each.
template <class Visit>
constexpr void ForEachGroup(Visit visit) {
  for (const Field& f : kStatusFrameLayout) {
    if (f.use != Use::kVisited) continue;
    for (int i = 0; i < f.count; ++i) {
      const int offset = f.At(i);
      int width = f.ElementSize();
      if ((offset >= 160 && offset <= 162) || offset == 186) continue;
      if (offset == 159) width = 4;
      if (offset == 185) width = 2;
      visit(offset, width);
    }
  }
}

constexpr int CountGroups() {
  int n = 0;
  ForEachGroup([&](int, int) { ++n; });
  return n;
}

constexpr auto kGroups = [] {
  std::array<Group, CountGroups()> groups{};
  int n = 0;
  int item = 0;
  ForEachGroup([&](int offset, int width) {
    Group& g = groups[n++];
    g.offset = static_cast<std::uint16_t>(offset);
    g.width = static_cast<std::uint8_t>(width);
    g.rule = RuleAt(offset);
    for (int b = offset; b < offset + width; ++b) g.screens |= ScreensShowing(b);
    g.first_item = static_cast<std::uint8_t>(item);
    while (item < static_cast<int>(kItemsByOffset.size()) &&
           LastByte(kItemsByOffset[item]) < offset + width) {
      ++item;
    }
    g.item_end = static_cast<std::uint8_t>(item);
  });
  return groups;
}();

// Every item checked at its field must land in some group.
static_assert(kGroups.back().item_end == kItemsByOffset.size());

inline constexpr std::uint8_t kNoGroup = 0xFF;
static_assert(kGroups.size() < kNoGroup);

// Group of each frame byte (kNoGroup for bytes never visited).
constexpr auto kGroupOf = [] {
  std::array<std::uint8_t, kFrameSize> of{};
  of.fill(kNoGroup);
  for (std::size_t g = 0; g < kGroups.size(); ++g) {
    for (int b = kGroups[g].offset; b < kGroups[g].offset + kGroups[g].width; ++b) {
      of[b] = static_cast<std::uint8_t>(g);
    }
  }
  return of;
}();

// Group at whose place a pending item is looked at (kNoGroup: the item's
// flag is never cleared by frame processing, or its group is visited every
// frame anyway).
constexpr auto kCheckGroupOf = [] {
  std::array<std::uint8_t, kCommandItemCount + 1> of{};
  of.fill(kNoGroup);
  for (std::size_t g = 0; g < kGroups.size(); ++g) {
    for (int i = kGroups[g].first_item; i < kGroups[g].item_end; ++i) {
      of[kItemsByOffset[i]] = static_cast<std::uint8_t>(g);
    }
    if (kGroups[g].rule == Rule::kTimerLeft) {
      const int reload = kGroups[g].offset == 9     ? 8
                         : kGroups[g].offset == 252 ? 10
                         : kGroups[g].offset == 14  ? 12
                                                    : 14;
      of[reload] = static_cast<std::uint8_t>(g);
    }
  }
  return of;
}();

constexpr auto kItemOfFlag = [] {
  std::array<std::uint8_t, kPendingFlagCount> of{};
  for (int item = 1; item <= kCommandItemCount; ++item) {
    for (int f = 0; f < Item(item).flags; ++f) of[FirstFlag(item) + f] = item;
  }
  return of;
}();

inline constexpr int kMeterRollGroup = kGroupOf[159];
inline constexpr int kBushelGroup = kGroupOf[163];

constexpr int SchemeOf(std::uint8_t mc_state) {
  return mc_state & 0x07;
}
constexpr int DryingCriteria(std::uint8_t mc_mode_flags) {
  return (mc_mode_flags >> 4) & 0x07;
}

constexpr std::uint32_t kMaxPreviousLoadTime = 86400;

// One pass over one frame.
class Pass {
 public:
  Pass(LinkState& state, const std::uint8_t* frame, ScreenHooks& hooks)
      : s_(state),
        frame_(frame),
        hooks_(hooks),
        knob_mode_(hooks.MeterRollKnobMode()),
        meter_roll_visible_(hooks.MeterRollScreenVisible()),
        view_refresh_(hooks.ViewRefreshPermitted()),
        prompt_dismissed_(hooks.DefaultsPromptDismissed()) {}

  void Run() {
    {
      StatusCopy::Update update(s_.status);
      old_ = update.Old();
      std::memcpy(next_, old_, kFrameSize);
      s_.pending.LoadAll(gen_);
      MarkGroupsToVisit();
      // Only groups marked are visited, in ascending order; a rule may mark
      // a later group (the bushel zeroing marks item 71's place).
      for (int w = 0; w < kVisitWords; ++w) {
        while (visit_[w] != 0) {
          const int bit = std::countr_zero(visit_[w]);
          visit_[w] &= visit_[w] - 1;
          const Group& g = kGroups[w * 64 + bit];
          VisitGroup(g);
          for (int i = g.first_item; i < g.item_end; ++i) CheckItem(kItemsByOffset[i]);
        }
      }
      // An unchanged frame leaves the copy as it is: readers are not made to
      // retry for nothing.
      if (std::memcmp(next_, old_, kFrameSize) != 0) update.Publish(next_);
    }
    // The hooks run after the publish, so a shutdown record or the view
    // rule reads this frame's values.
    for (int i = 0; i < action_count_; ++i) RunAction(actions_[i]);
    for (unsigned bit = 0; bit < static_cast<unsigned>(Screen::kCount); ++bit) {
      if (redraw_ & (1u << bit)) hooks_.Redraw(static_cast<Screen>(bit));
    }
  }

 private:
  static constexpr int kVisitWords = static_cast<int>((kGroups.size() + 63) / 64);

  void Mark(int group) {
    if (group != kNoGroup) visit_[group / 64] |= std::uint64_t{1} << (group % 64);
  }

  // A group is visited when a byte of it changed, when it holds the place
  // of a pending item, or when its rule runs on every frame.
  void MarkGroupsToVisit() {
    for (std::size_t b = 0; b < kFrameDataSize; b += 8) {
      std::uint64_t f = 0;
      std::uint64_t o = 0;
      const std::size_t n = kFrameDataSize - b < 8 ? kFrameDataSize - b : 8;
      std::memcpy(&f, frame_ + b, n);
      std::memcpy(&o, old_ + b, n);
      // One bit per differing byte (the lowest bit of that byte).
      std::uint64_t diff = f ^ o;
      diff |= diff >> 4;
      diff |= diff >> 2;
      diff |= diff >> 1;
      for (diff &= 0x0101010101010101ull; diff != 0; diff &= diff - 1) {
        Mark(kGroupOf[b + std::countr_zero(diff) / 8]);
      }
    }
    for (int first = 0; first < kPendingFlagCount; first += 8) {
      std::uint64_t chunk = 0;
      std::memcpy(&chunk, gen_ + first, 8);  // gen_ is padded to whole chunks
      if (chunk == 0) continue;
      for (int i = first; i < first + 8 && i < kPendingFlagCount; ++i) {
        if (gen_[i] != 0) Mark(kCheckGroupOf[kItemOfFlag[i]]);
      }
    }
    Mark(kMeterRollGroup);
    Mark(kBushelGroup);
  }

  enum class ActionKind : std::uint8_t { kViewRule, kBatchButtons, kRecordShutdown };
  struct Action {
    ActionKind kind;
    std::uint8_t node;
  };

  // Groups are one to four bytes: a plain loop beats a library call here.
  bool Changed(const Group& g) const {
    for (int i = g.offset; i < g.offset + g.width; ++i) {
      if (frame_[i] != next_[i]) return true;
    }
    return false;
  }
  void Copy(const Group& g) {
    for (int i = g.offset; i < g.offset + g.width; ++i) next_[i] = frame_[i];
  }
  void Redraw(Screen s) { redraw_ |= ScreenBit(s); }
  void Defer(ActionKind kind, std::uint8_t node = 0) {
    if (action_count_ < static_cast<int>(actions_.size())) actions_[action_count_++] = {kind, node};
  }
  void RunAction(const Action& a) {
    switch (a.kind) {
      case ActionKind::kViewRule:
        hooks_.ApplyViewRule();
        break;
      case ActionKind::kBatchButtons:
        hooks_.ApplyBatchButtons();
        break;
      case ActionKind::kRecordShutdown:
        hooks_.RecordShutdown(a.node);
        break;
    }
  }

  std::uint8_t& Gen(int item, int flag = 0) { return gen_[FirstFlag(item) + flag]; }
  bool Pending(int item, int flag = 0) { return Gen(item, flag) != 0; }
  void Retire(int item, int flag = 0) {
    std::uint8_t& g = Gen(item, flag);
    if (g != 0 && s_.pending.Retire(item, flag, g)) g = 0;
  }
  void Raise(int item) {
    s_.pending.Raise(item);
    Gen(item) = s_.pending.Load(item);
    Mark(kCheckGroupOf[item]);
  }
  std::uint8_t Req(int offset) const { return s_.requested.Get(offset); }
  bool EqualsRequest(const std::uint8_t* bytes, int offset, int length) const {
    for (int i = 0; i < length; ++i) {
      if (bytes[offset + i] != Req(offset + i)) return false;
    }
    return true;
  }

  // General rule: a changed group is copied and its screens redraw.
  void CopyIfChanged(const Group& g) {
    if (!Changed(g)) return;
    Copy(g);
    redraw_ |= g.screens;
  }

  void VisitGroup(const Group& g) {
    switch (g.rule) {
      case Rule::kCopy:
        CopyIfChanged(g);
        break;
      case Rule::kDryingMode:
        DryingMode(g);
        break;
      case Rule::kTimerLeft:
        TimerLeft(g);
        break;
      case Rule::kOogCount:
        OogCount(g);
        break;
      case Rule::kTimerStatus:
        TimerStatus(g);
        break;
      case Rule::kMeterRoll:
        MeterRoll();
        break;
      case Rule::kBushelCounter:
        BushelZeroing();
        CopyIfChanged(g);
        break;
      case Rule::kSwitches:
        Switches(g);
        break;
      case Rule::kShutdownPair:
        ShutdownPair(g);
        break;
      case Rule::kMcState:
        McState(g);
        break;
      case Rule::kRunFlags:
        RunFlags(g);
        break;
      case Rule::kNotCopied:
        break;
      case Rule::kMcModeFlags:
        McModeFlags(g);
        break;
      case Rule::kPanelOptions:
        PanelOptions(g);
        break;
    }
  }

  void DryingMode(const Group& g) {
    if (!Changed(g)) return;
    Copy(g);
    redraw_ |= g.screens;
    if (view_refresh_) Defer(ActionKind::kViewRule);
    Defer(ActionKind::kBatchButtons);
    if (next_[8] != 1) {
      s_.batch_moisture_flag.store(0, std::memory_order_relaxed);
    } else if (DryingCriteria(next_[257]) == 1) {
      s_.batch_moisture_flag.store(1, std::memory_order_relaxed);
    }
  }

  static int ReloadItemAt(int offset) {
    switch (offset) {
      case 9:
        return 8;
      case 252:
        return 10;
      case 14:
        return 12;
      default:
        return 14;
    }
  }

  // The time left of a batch timer stays as shown while its reload is
  // pending, so the batch window does not flick back to the old count.
  void TimerLeft(const Group& g) {
    const int reload = ReloadItemAt(g.offset);
    if (Pending(reload)) {
      if (EqualsRequest(frame_, g.offset, 2)) Retire(reload);
      if (Pending(reload)) return;
    }
    CopyIfChanged(g);
  }

  void OogCount(const Group& g) {
    if (!Changed(g)) return;
    Copy(g);
    redraw_ |= g.screens;
    const std::uint32_t count = next_[24] * 60u + next_[25];
    if (count < s_.processing.load_timer_minimum) s_.processing.load_timer_minimum = count;
  }

  void TimerStatus(const Group& g) {
    if (!Changed(g)) return;
    const std::uint8_t before = next_[58];
    const std::uint8_t after = frame_[58];
    if (((before ^ after) & 0x80) != 0 && (next_[179] & 0x10) != 0) {
      const std::uint32_t preset = next_[26] * 60u + next_[27];
      if ((before & 0x80) != 0) {
        // A count that never went below the preset gives 0, not a wrapped
        // huge time.
        std::uint32_t minimum = s_.processing.load_timer_minimum;
        std::uint32_t load_time = preset > minimum ? preset - minimum : 0;
        if (load_time > kMaxPreviousLoadTime) load_time = kMaxPreviousLoadTime;
        s_.previous_load_time.store(load_time, std::memory_order_relaxed);
        Redraw(Screen::kOutOfGrainPane);
      } else {
        s_.processing.load_timer_minimum = preset + 1;
      }
    }
    Copy(g);
    redraw_ |= g.screens;
  }

  // The knob on the control panel reports through bytes 159..162: the
  // requested values follow it so the meter roll screen shows the knob.
  void MeterRoll() {
    const std::uint8_t control = frame_[159];
    if (!knob_mode_) {
      if (((control ^ next_[159]) & 0x80) != 0) {
        if (!meter_roll_visible_) s_.open_meter_roll_request.store(1, std::memory_order_release);
        next_[159] = control;
        Redraw(Screen::kMeterRoll);
      }
      if ((control & 0x3F) != Req(159)) {
        s_.requested.Set(159, control & 0x3F);
        Redraw(Screen::kMeterRoll);
      }
      for (int offset = 160; offset <= 162; ++offset) {
        if (!Pending(53) && frame_[offset] != Req(offset)) {
          s_.requested.Set(offset, frame_[offset]);
          Redraw(Screen::kMeterRoll);
        }
      }
      if (Pending(53) && EqualsRequest(frame_, 159, 4)) Retire(53);
    } else if (Pending(47) && EqualsRequest(frame_, 159, 4)) {
      Retire(47);
    }
    if (Pending(52) && frame_[160] == next_[156] && frame_[161] == next_[157] &&
        frame_[162] == next_[158]) {
      Retire(52);
    }
    if (Pending(48) && frame_[161] == Req(161)) Retire(48);
  }

  void BushelZeroing() {
    const std::uint8_t mode = Req(238);
    if ((mode & 0x08) == 0) return;
    Raise(71);
    if (next_[164] == 0 && next_[165] == 0 && next_[166] == 0 && next_[167] == 0) {
      std::uint8_t current = mode;
      while ((current & 0x08) != 0 &&
             !s_.requested.Replace(238, current, static_cast<std::uint8_t>(current & ~0x08))) {
        current = Req(238);
      }
    }
  }

  void UpdateBatchMoistureFromSwitches() {
    std::uint8_t flag = 0;
    if (next_[8] == 1) {
      flag = ((next_[179] & 0x02) != 0 || DryingCriteria(next_[257]) == 1) ? 1 : 0;
    }
    s_.batch_moisture_flag.store(flag, std::memory_order_relaxed);
  }

  void Switches(const Group& g) {
    if (!Changed(g)) return;
    Copy(g);
    redraw_ |= g.screens | ScreenBit(Screen::kSwitchTest) | ScreenBit(Screen::kLineGraph);
    s_.switches_changed.store(1, std::memory_order_release);
    UpdateBatchMoistureFromSwitches();
    Redraw(Screen::kOutOfGrainPane);
    Redraw(Screen::kMainMoistureButton);
  }

  // A shutdown that stays in the frame is recorded once; the same one
  // cleared and raised again only after the repeat counter ran out.
  void ShutdownPair(const Group& g) {
    if (!Changed(g)) return;
    Copy(g);
    redraw_ |= g.screens;
    const std::uint8_t warning = next_[185];
    const std::uint8_t node = next_[186];
    if (warning == 0) return;
    ProcessingState& p = s_.processing;
    const bool same = node == p.last_shutdown_node && warning == p.last_shutdown_warning;
    if (!same || s_.shutdown_repeat_counter.load(std::memory_order_relaxed) == 0) {
      s_.shutdown_repeat_counter.store(kShutdownRepeatSeconds, std::memory_order_relaxed);
      Defer(ActionKind::kRecordShutdown, node);
    }
    p.last_shutdown_node = node;
    p.last_shutdown_warning = warning;
  }

  void McState(const Group& g) {
    if (!Changed(g)) return;
    const std::uint8_t before = next_[187];
    const std::uint8_t after = frame_[187];
    // Leaving automatic advanced control: the dryer gets the panel's meter
    // roll speeds back.
    if (SchemeOf(before) == 3 && (before & 0x80) != 0 && (after & 0x80) == 0) Raise(52);
    Copy(g);
    redraw_ |= g.screens | ScreenBit(Screen::kLineGraphText) | ScreenBit(Screen::kMeterRoll);
  }

  void RunFlags(const Group& g) {
    if (!Changed(g)) return;
    Copy(g);
    redraw_ |= g.screens;
    const bool prompt = (next_[188] & 0x20) != 0 && !prompt_dismissed_;
    s_.defaults_prompt_request.store(prompt ? 1 : 0, std::memory_order_release);
  }

  void McModeFlags(const Group& g) {
    if (!Changed(g)) return;
    Copy(g);
    redraw_ |= g.screens | ScreenBit(Screen::kBatchDrying);
    const bool flag = next_[8] == 1 && DryingCriteria(next_[257]) == 1;
    s_.batch_moisture_flag.store(flag ? 1 : 0, std::memory_order_relaxed);
  }

  void PanelOptions(const Group& g) {
    if (!Changed(g)) return;
    Copy(g);
    redraw_ |= g.screens;
    const std::uint8_t options = next_[266];
    s_.units_flag.store((options & 0x80) != 0 ? 1 : 0, std::memory_order_relaxed);
    if (((options ^ s_.processing.saved_panel_options) & 0x40) != 0) {
      Defer(ActionKind::kViewRule);
    }
    s_.processing.saved_panel_options = options;
    if (Pending(78)) {
      Redraw(Screen::kDryingModeScreens);
      if (Req(266) == options) Retire(78);
    }
  }

  void CheckItem(int number) {
    const CommandItem& item = Item(number);
    switch (item.retire) {
      case Retire::kEcho:
        if (Pending(number) && EqualsRequest(next_, item.offset, item.length)) Retire(number);
        break;
      case Retire::kEchoNextFrame:
        // Compared with the copy from before this frame: the flag clears one
        // frame after the echo.
        if (Pending(number) && EqualsRequest(old_, item.offset, item.length)) Retire(number);
        break;
      case Retire::kAnyByte:
        if (Pending(number)) {
          for (int i = 0; i < item.length; ++i) {
            if (next_[item.offset + i] == Req(item.offset + i)) {
              Retire(number);
              break;
            }
          }
        }
        break;
      case Retire::kTwoFlags:
        if (Pending(number, kItem59ByteFlag) && next_[216] == Req(216)) {
          Retire(number, kItem59ByteFlag);
        }
        if (Pending(number, kItem59Bit6Flag) && ((next_[217] ^ Req(217)) & 0x40) == 0) {
          Retire(number, kItem59Bit6Flag);
        }
        break;
      case Retire::kThreeFlags:
        if (Pending(number, kItem60Bits23Flag) && ((next_[218] ^ Req(218)) & 0x0C) == 0) {
          Retire(number, kItem60Bits23Flag);
        }
        if (Pending(number, kItem60Bits347Flag) && ((next_[219] ^ Req(219)) & 0x98) == 0) {
          Retire(number, kItem60Bits347Flag);
        }
        break;
      default:
        break;
    }
  }

  LinkState& s_;
  const std::uint8_t* frame_;
  ScreenHooks& hooks_;
  const bool knob_mode_;
  const bool meter_roll_visible_;
  const bool view_refresh_;
  const bool prompt_dismissed_;

  const std::uint8_t* old_ = nullptr;
  std::uint8_t next_[kFrameSize];
  std::uint8_t gen_[(kPendingFlagCount + 7) / 8 * 8] = {};
  std::uint32_t redraw_ = 0;
  std::array<std::uint64_t, kVisitWords> visit_{};
  std::array<Action, 8> actions_{};
  int action_count_ = 0;
};

}  // namespace

void ProcessStatusFrame(LinkState& state, const std::uint8_t* frame, ScreenHooks& hooks) {
  Pass pass(state, frame, hooks);
  pass.Run();
}

}  // namespace dryer_link
