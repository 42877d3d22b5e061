/*
 * Weighs an edited setting against the dryer's last status and passes it to the setting editor
 * only when it differs or a request for the same item is still pending. Both commit functions
 * decide this through Pending and Reported. RefreshRequested works the other way and brings an
 * idle request slot back in line with the status.
 */
#include "setup/commit_change.h"

#include "link/command_items.h"
#include "link/setting_editor.h"

namespace setup {

namespace f = dryer_link;

namespace {

bool Pending(const f::LinkState& link, f::Field field, int index) {
  return link.pending.AnySet(f::ItemFor(field, index));
}

std::int64_t Reported(const f::LinkState& link, f::Field field, int index) {
  const f::StatusSnapshot s = link.status.Snapshot();
  return f::DecodeField(s.bytes.data(), field, index);
}

}  // namespace

void CommitIfChanged(f::LinkState& link, f::Field field, std::int64_t value, int index) {
  if (value == Reported(link, field, index) && !Pending(link, field, index)) return;
  f::CommitValue(link, field, value, index);
}

void CommitBitsIfChanged(f::LinkState& link, f::Field field, std::uint8_t mask, std::uint8_t bits) {
  const auto reported = static_cast<std::uint8_t>(Reported(link, field, 0));
  // With mask 0x30, a reported 0x35 and wanted bits 0x30 agree, so nothing goes out.
  if ((reported & mask) == (bits & mask) && !Pending(link, field, 0)) return;
  f::CommitBits(link, field, mask, bits);
}

std::uint8_t StartByte(const f::LinkState& link, f::Field field) {
  return static_cast<std::uint8_t>(f::StartValue(link, field));
}

void RefreshRequested(f::LinkState& link, f::Field field, int index) {
  if (Pending(link, field, index)) return;
  const f::StatusSnapshot s = link.status.Snapshot();
  for (int offset = field.At(index); offset < field.At(index) + field.ElementSize(); ++offset) {
    link.requested.Set(offset, s.Byte(offset));
  }
}

}  // namespace setup
