// Whatever bytes arrive, in whatever pieces and at whatever times: the
// simulated node frames only well-checked messages, never holds more than
// one longest message, and answers with whole frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/crc16.h"
#include "link/status_frame.h"
#include "nodesim/display_node.h"
#include "nodesim/message_parser.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nodesim::MessageParser parser;
  nodesim::DisplayNode node(nodesim::Scenario{}, nullptr, 0);
  std::vector<nodesim::ParseEvent> events;
  platform::Millis now = 0;
  std::size_t pos = 0;
  // The input is a run of pieces: a length byte, a time step byte, then the
  // piece's bytes.
  while (pos + 2 <= size) {
    const std::size_t length = data[pos];
    now += data[pos + 1];
    pos += 2;
    const std::size_t take = length < size - pos ? length : size - pos;
    events.clear();
    parser.Feed(data + pos, take, now, events);
    node.Receive({data + pos, take}, now);
    pos += take;
    for (const nodesim::ParseEvent& e : events) {
      if (e.type != nodesim::ParseEvent::Type::kMessage) continue;
      Check(static_cast<int>(e.bytes.size()) ==
            nodesim::ExpectedMessageLength(e.bytes.data(), e.bytes.size()));
      Check(common::Crc16Check(e.bytes.data(), e.bytes.size()));
    }
    Check(parser.Pending() < nodesim::MessageParser::kLongestMessage);
    const auto out = node.TakeOutput(now);
    Check(out.size() % dryer_link::kFrameSize == 0);
    for (std::size_t f = 0; f < out.size(); f += dryer_link::kFrameSize) {
      Check(common::Crc16Check(out.data() + f, dryer_link::kFrameSize));
    }
  }
  return 0;
}
