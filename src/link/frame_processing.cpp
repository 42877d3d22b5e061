#include "link/frame_processing.h"

#include <array>
#include <bit>
#include <cstring>

#include "link/redraw_table.h"

namespace dryer_link {
namespace {

// Every timer-left row names the item that reloads it, and that item is the
// reload of exactly that field.
constexpr bool ReloadColumnMatchesTheItems() {
  for (const Field& f : kStatusFrameLayout) {
    if ((f.rule == Rule::kTimerLeft) != (f.reload_item != 0)) return false;
    if (f.reload_item == 0) continue;
    const CommandItem& item = Item(f.reload_item);
    if (item.retire != Retire::kReload || item.offset != f.offset || item.length != f.Width()) {
      return false;
    }
  }
  for (const CommandItem& item : kCommandItems) {
    if (item.retire != Retire::kReload) continue;
    bool named = false;
    for (const Field& f : kStatusFrameLayout) named = named || f.reload_item == item.number;
    if (!named) return false;
  }
  return true;
}
static_assert(ReloadColumnMatchesTheItems());

// Items whose echo is compared at the place of their field with no rule of
// their own; the others are retired inside the rules of the pass below or by
// the builder.
constexpr bool CheckedAtField(Retire r) {
  return r == Retire::kEcho || r == Retire::kEchoNextFrame || r == Retire::kAnyByte ||
         r == Retire::kPerFlag;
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
  std::uint8_t reload_item = 0;
  std::uint32_t screens = 0;
  std::uint8_t first_item = 0;  // range in kItemsByOffset
  std::uint8_t item_end = 0;
};

// Each element of a visited row is one group; rows that join the row before
// widen its last group (the meter roll bytes 159..162, the shutdown pair).
template <class Visit>
constexpr void ForEachGroup(Visit visit) {
  constexpr std::size_t kRows = std::size(kStatusFrameLayout);
  for (std::size_t r = 0; r < kRows; ++r) {
    const Field& f = kStatusFrameLayout[r];
    if (f.use != kVisited || f.rule == Rule::kJoinsRowBefore) continue;
    for (int i = 0; i < f.count; ++i) {
      int width = f.ElementSize();
      if (i == f.count - 1) {
        for (std::size_t j = r + 1;
             j < kRows && kStatusFrameLayout[j].rule == Rule::kJoinsRowBefore; ++j) {
          width += kStatusFrameLayout[j].Width();
        }
      }
      Group g;
      g.offset = static_cast<std::uint16_t>(f.At(i));
      g.width = static_cast<std::uint8_t>(width);
      if (i == 0) {
        g.rule = f.rule;
        g.reload_item = f.reload_item;
      }
      visit(g);
    }
  }
}

constexpr int CountGroups() {
  int n = 0;
  ForEachGroup([&](const Group&) { ++n; });
  return n;
}

constexpr auto kGroups = [] {
  std::array<Group, CountGroups()> groups{};
  int n = 0;
  int item = 0;
  ForEachGroup([&](Group g) {
    for (int b = g.offset; b < g.offset + g.width; ++b) g.screens |= ScreensShowing(b);
    g.first_item = static_cast<std::uint8_t>(item);
    while (item < static_cast<int>(kItemsByOffset.size()) &&
           LastByte(kItemsByOffset[item]) < g.offset + g.width) {
      ++item;
    }
    g.item_end = static_cast<std::uint8_t>(item);
    groups[n++] = g;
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
    if (kGroups[g].reload_item != 0) of[kGroups[g].reload_item] = static_cast<std::uint8_t>(g);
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

inline constexpr int kMeterRollGroup = kGroupOf[kMrControl.offset];
inline constexpr int kBushelGroup = kGroupOf[kBphCal.offset];
static_assert(kGroups[kMeterRollGroup].rule == Rule::kMeterRoll &&
              kGroups[kBushelGroup].rule == Rule::kBushelCounter);

// The request that zeroes the bushel counter travels in this item.
inline constexpr int kZeroingItem = ItemFor(kMrAdjustMode);
inline constexpr int kPanelOptionsItem = ItemFor(kPanelOptions);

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
  std::uint8_t Req(Field f, int index = 0) const { return Req(f.At(index)); }
  // Element `index` of a one-byte field: as the frame brings it, as the
  // status copy will hold it.
  std::uint8_t FrameByte(Field f, int index = 0) const { return frame_[f.At(index)]; }
  std::uint8_t NextByte(Field f, int index = 0) const { return next_[f.At(index)]; }
  bool StagedBatchByTime() const {
    return NextByte(kDryingMode) == kStagedBatch &&
           DryingCriteria(NextByte(kMcModeFlags)) == kDryingCriteriaTime;
  }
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
      case Rule::kJoinsRowBefore:  // never a group of its own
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
    if (NextByte(kDryingMode) != kStagedBatch) {
      s_.batch_moisture_flag.store(0, std::memory_order_relaxed);
    } else if (StagedBatchByTime()) {
      s_.batch_moisture_flag.store(1, std::memory_order_relaxed);
    }
  }

  // The time left of a batch timer stays as shown while its reload is
  // pending, so the batch window does not flick back to the old count.
  void TimerLeft(const Group& g) {
    const int reload = g.reload_item;
    if (Pending(reload)) {
      if (EqualsRequest(frame_, g.offset, g.width)) Retire(reload);
      if (Pending(reload)) return;
    }
    CopyIfChanged(g);
  }

  void OogCount(const Group& g) {
    if (!Changed(g)) return;
    Copy(g);
    redraw_ |= g.screens;
    const auto count = static_cast<std::uint32_t>(DecodeField(next_, kOogTimerCount));
    if (count < s_.processing.load_timer_minimum) s_.processing.load_timer_minimum = count;
  }

  // A load cycle in automatic: its start arms the smallest count, its end
  // gives the time the load took.
  void TimerStatus(const Group& g) {
    if (!Changed(g)) return;
    const std::uint8_t before = NextByte(kTimerStatusFlags);
    const std::uint8_t after = FrameByte(kTimerStatusFlags);
    const bool load_auto = (NextByte(kDioSwitches, kSwitchByte179) & kSwitchLoadAuto) != 0;
    if (((before ^ after) & kTimerLoadCycle) != 0 && load_auto) {
      const auto preset = static_cast<std::uint32_t>(DecodeField(next_, kOogTimerPreset));
      if ((before & kTimerLoadCycle) != 0) {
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

  // The knob on the control panel reports through `mr_control` and
  // `mr_speed_echo`: the requested values follow it so the meter roll screen
  // shows the knob.
  void MeterRoll() {
    const std::uint8_t control = FrameByte(kMrControl);
    if (!knob_mode_) {
      if (((control ^ NextByte(kMrControl)) & kMrKnobPressed) != 0) {
        if (!meter_roll_visible_) s_.open_meter_roll_request.store(1, std::memory_order_release);
        next_[kMrControl.offset] = control;
        Redraw(Screen::kMeterRoll);
      }
      const std::uint8_t value = control & kMrControlValue;
      if (value != Req(kMrControl)) {
        s_.requested.Set(kMrControl.offset, value);
        Redraw(Screen::kMeterRoll);
      }
      for (int i = 0; i < kMrSpeedEcho.count; ++i) {
        if (!Pending(kMeterRollControlItem) && FrameByte(kMrSpeedEcho, i) != Req(kMrSpeedEcho, i)) {
          s_.requested.Set(kMrSpeedEcho.At(i), FrameByte(kMrSpeedEcho, i));
          Redraw(Screen::kMeterRoll);
        }
      }
      if (Pending(kMeterRollControlItem) && FrameShowsMeterRollRequest()) {
        Retire(kMeterRollControlItem);
      }
    } else if (Pending(kMeterRollResendItem) && FrameShowsMeterRollRequest()) {
      // While the on-screen buttons adjust, the same comparison retires the
      // re-send instead.
      Retire(kMeterRollResendItem);
    }
    // The speeds re-sent from the status copy are back when the frame shows
    // them where the item wrote them.
    const CommandItem& speeds = Item(kMeterRollSpeedsItem);
    if (Pending(speeds.number) &&
        std::memcmp(frame_ + speeds.offset, next_ + speeds.from, speeds.length) == 0) {
      Retire(speeds.number);
    }
    // Item 48 sends the status copy's speed at the setpoint; its echo is
    // that byte at 161. (The request slot of 161 follows the knob above, so
    // comparing with it would retire the item before it ever left.)
    const CommandItem& at_setpoint = Item(kSpeedAtSetpointItem);
    if (Pending(at_setpoint.number) && frame_[at_setpoint.offset] == next_[at_setpoint.from]) {
      Retire(at_setpoint.number);
    }
  }

  // The frame shows the meter roll request at 159..162. Bit 7 of 159 is the
  // dryer's knob-press marker, not part of the request: the builder sends it
  // back as the dryer last reported it, so it is left out of the comparison.
  bool FrameShowsMeterRollRequest() const {
    const CommandItem& item = Item(kMeterRollControlItem);
    if (((frame_[item.offset] ^ Req(item.offset)) & ~kMrKnobPressed) != 0) return false;
    return EqualsRequest(frame_, item.offset + 1, item.length - 1);
  }

  void BushelZeroing() {
    const std::uint8_t mode = Req(kMrAdjustMode);
    if ((mode & kMrAdjustZeroBushels) == 0) return;
    Raise(kZeroingItem);
    if (DecodeField(next_, kBushelSeconds) == 0) {
      std::uint8_t current = mode;
      while ((current & kMrAdjustZeroBushels) != 0 &&
             !s_.requested.Replace(kMrAdjustMode.offset, current,
                                   static_cast<std::uint8_t>(current & ~kMrAdjustZeroBushels))) {
        current = Req(kMrAdjustMode);
      }
    }
  }

  void UpdateBatchMoistureFromSwitches() {
    std::uint8_t flag = 0;
    if (NextByte(kDryingMode) == kStagedBatch) {
      const bool one_speed = (NextByte(kDioSwitches, kSwitchByte179) & kSwitchUnload1Speed) != 0;
      flag = one_speed || StagedBatchByTime() ? 1 : 0;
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
    const std::uint8_t warning = NextByte(kShutdownWarningId);
    const std::uint8_t node = NextByte(kShutdownNodeId);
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
    const std::uint8_t before = NextByte(kMcState);
    const std::uint8_t after = FrameByte(kMcState);
    // Leaving automatic advanced control: the dryer gets the panel's meter
    // roll speeds back.
    if (McScheme(before) == kSchemeAdvanced && (before & kMcAutomatic) != 0 &&
        (after & kMcAutomatic) == 0) {
      Raise(kMeterRollSpeedsItem);
    }
    Copy(g);
    redraw_ |= g.screens | ScreenBit(Screen::kLineGraphText) | ScreenBit(Screen::kMeterRoll);
  }

  void RunFlags(const Group& g) {
    if (!Changed(g)) return;
    Copy(g);
    redraw_ |= g.screens;
    const bool prompt = (NextByte(kRunFlags) & kRunDefaultsSwitch) != 0 && !prompt_dismissed_;
    s_.defaults_prompt_request.store(prompt ? 1 : 0, std::memory_order_release);
  }

  void McModeFlags(const Group& g) {
    if (!Changed(g)) return;
    Copy(g);
    redraw_ |= g.screens | ScreenBit(Screen::kBatchDrying);
    s_.batch_moisture_flag.store(StagedBatchByTime() ? 1 : 0, std::memory_order_relaxed);
  }

  void PanelOptions(const Group& g) {
    if (!Changed(g)) return;
    Copy(g);
    redraw_ |= g.screens;
    const std::uint8_t options = NextByte(kPanelOptions);
    s_.units_flag.store((options & kCelsius) != 0 ? 1 : 0, std::memory_order_relaxed);
    if (((options ^ s_.processing.saved_panel_options) & kGraphView) != 0) {
      Defer(ActionKind::kViewRule);
    }
    s_.processing.saved_panel_options = options;
    if (Pending(kPanelOptionsItem)) {
      Redraw(Screen::kDryingModeScreens);
      if (Req(kPanelOptions) == options) Retire(kPanelOptionsItem);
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
      case Retire::kPerFlag:
        for (int f = 0; f < item.flags; ++f) {
          const FlagEcho& echo = item.echoes[f];
          if (echo.mask != 0 && Pending(number, f) &&
              ((next_[echo.offset] ^ Req(echo.offset)) & echo.mask) == 0) {
            Retire(number, f);
          }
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
