/*
 * Checks the loader's half of the serial link without a device. A Send function fills the transmit
 * buffer in LinkState and arms the wait, TransmitRequest writes that buffer to the port, and
 * ReceiveReply is called once per tick until a matching reply is ready or the countdown runs out.
 * DispatchReply then turns the ready reply into log lines and state changes. The order matters in
 * the tests too: transmitting purges the port, so reply bytes are queued only after it.
 */
#include "loader/link_protocol.h"

#include <gtest/gtest.h>

#include "loader/reply_dispatcher.h"
#include "loader_fixture.h"

namespace {

using loader_test::RecordingView;
using loader_test::ScriptedPort;
using loader_test::WithCrc;

using Bytes = std::vector<std::uint8_t>;

// The buffer has room for more than the current request, so only the first tx_length bytes count
// as sent.
Bytes Sent(const loader::LinkState& link) {
  return Bytes(link.tx.begin(), link.tx.begin() + static_cast<long>(link.tx_length));
}

TEST(LinkProtocolTest, RequestsAreByteExactWithTheirReplyLengths) {
  RecordingView view;
  std::uint8_t block[loader::kBlockSize];
  // 7 is odd, so i * 7 modulo 256 gives a different value for each of the 256 positions (i = 37
  // gives 259, stored as 3). A shifted or swapped byte therefore shows up in the comparison.
  for (std::size_t i = 0; i < sizeof block; ++i) block[i] = static_cast<std::uint8_t>(i * 7);
  Bytes write = {4, 0, 200};
  write.insert(write.end(), block, block + sizeof block);
  struct Case {
    const char* what;
    std::function<void(loader::LinkState&)> build;
    Bytes body;  // before the CRC
    std::size_t reply_length;
    const char* log;  // upload log line, or scan list line
  };
  // The reply lengths include the two CRC bytes: an open reply is 4 bytes plus CRC, so 6, and an
  // erase reply is 5 plus CRC, so 7. A null log means that no log line is checked for that
  // request.
  const Case cases[] = {
      {"open",
       [&](auto& l) { loader::SendOpenLink(l, view, 14); },
       {1, 2, 14, 1},
       6,
       " << Attempting to Open Link to Main I/O..."},
      {"close",
       [&](auto& l) { loader::SendCloseLink(l, view, 9); },
       {1, 2, 9, 0},
       6,
       " << Attempting to Close Link to Fan/Heater Interface #2..."},
      {"erase",
       [&](auto& l) { loader::SendErase(l, view); },
       {2, 2, 0, 0xFF},
       7,
       " << Attempting to Erase Display I/O Flash Memory..."},
      {"start address", [&](auto& l) { loader::SendStartAddress(l, view); }, {3, 1, 0}, 6, nullptr},
      {"write", [&](auto& l) { loader::SendWriteBlock(l, 200, block); }, write, 5, nullptr},
      {"scan",
       [&](auto& l) { loader::SendScan(l, view); },
       {5, 0},
       164,
       "Scan of Network in Progress..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loader::LinkState link;
    link.current_node = 1;
    // Left over as if from an earlier reply. Building a request must set it back to 0, or old
    // bytes would count towards the new reply.
    link.rx_count = 3;
    view.upload.clear();
    view.scan.clear();
    c.build(link);
    EXPECT_EQ(Sent(link), WithCrc(c.body));
    EXPECT_EQ(link.expected_length, c.reply_length);
    EXPECT_TRUE(link.send_pending);
    EXPECT_TRUE(link.awaiting);
    EXPECT_EQ(link.rx_count, 0u);
    EXPECT_EQ(link.reply_countdown, 100);
    if (c.log != nullptr) {
      // Command 5, the scan, reports in the scan list; the other requests with a log line report
      // in the upload list.
      const auto& lines = c.body[0] == 5 ? view.scan : view.upload;
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.front(), c.log);
    }
  }
}

// Unlike the table above, this test sets no current_node before the erase, so there is no node to
// name.
TEST(LinkProtocolTest, AnEraseForNoOpenLinkNamesNoNode) {
  RecordingView view;
  loader::LinkState link;
  loader::SendErase(link, view);
  EXPECT_EQ(view.upload.back(), " << Invalid Node");
}

// Feeds `chunks` one per tick after an open-link request for node 3 and
// reports the tick at which the reply became ready (-1: never).
struct ReceiveCase {
  const char* what;
  std::vector<Bytes> chunks;
  // Ticks count from 0, and chunk n arrives just before the read of tick n.
  int ready_at;
  // Bytes still in the port at the end. The receiver must not take more than the reply needs.
  std::size_t left_unread = 0;
};

TEST(LinkProtocolTest, OnlyAWholeGoodReplyToTheRequestBecomesReady) {
  // The request is for node 3, so this is the one reply that fits: command 1 with the top bit set,
  // the length 2, the node and the status 1. The variants below each differ from it in one
  // respect, and the wrong node and wrong type carry a correct CRC so that only the content can
  // rule them out.
  const Bytes good = WithCrc({0x81, 2, 3, 1});
  Bytes bad_crc = good;
  bad_crc.back() ^= 1;
  const Bytes other_node = WithCrc({0x81, 2, 4, 1});
  const Bytes wrong_type = WithCrc({0x82, 2, 3, 1});
  Bytes with_tail = good;
  with_tail.insert(with_tail.end(), {0xAA, 0xBB});
  // The stray bytes contain an 0x81, so a receiver that settles on the first start byte would lose
  // the real reply. The last case shows that a reply with a bad CRC does not end the wait: the
  // good one a tick later is still accepted.
  const ReceiveCase cases[] = {
      {"whole at once", {good}, 0},
      {"split over two ticks",
       {Bytes(good.begin(), good.begin() + 2), Bytes(good.begin() + 2, good.end())},
       1},
      {"stray bytes in front", {Bytes{0x00, 0x81, 0x07}, good}, 1},
      {"bytes after it stay unread", {with_tail}, 0, 2},
      {"cut short", {Bytes(good.begin(), good.begin() + 4)}, -1},
      {"bad CRC", {bad_crc}, -1},
      {"another node's link reply", {other_node}, -1},
      {"reply to another command", {wrong_type}, -1},
      {"bad CRC, then the good reply", {bad_crc, good}, 1},
  };
  for (const ReceiveCase& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingView view;
    ScriptedPort port;
    loader::LinkState link;
    loader::SendOpenLink(link, view, 3);
    loader::TransmitRequest(link, view, &port);
    int ready_at = -1;
    // Ten ticks stay far below the countdown of 100, so a result of -1 comes from a rejected reply
    // and not from a timeout.
    for (int tick = 0; tick < 10 && ready_at < 0; ++tick) {
      if (static_cast<std::size_t>(tick) < c.chunks.size()) {
        port.incoming.insert(port.incoming.end(), c.chunks[tick].begin(), c.chunks[tick].end());
      }
      if (link.awaiting) loader::ReceiveReply(link, view, &port);
      if (link.reply_ready) ready_at = tick;
    }
    EXPECT_EQ(ready_at, c.ready_at);
    if (ready_at >= 0) {
      // The reply has to start at the front of rx even when stray bytes came before it.
      EXPECT_EQ(Bytes(link.rx.begin(), link.rx.begin() + 6), good);
    }
    EXPECT_EQ(port.incoming.size(), c.left_unread);
  }
}

TEST(LinkProtocolTest, SilenceEndsInNoResponseAfterFiveSeconds) {
  RecordingView view;
  ScriptedPort port;
  loader::LinkState link;
  loader::SendScan(link, view);
  loader::TransmitRequest(link, view, &port);
  int ticks = 0;
  // The bound of 1000 only keeps a countdown that never ends from hanging the test.
  while (link.awaiting && ticks < 1000) {
    loader::ReceiveReply(link, view, &port);
    ++ticks;
  }
  EXPECT_EQ(ticks, 101);  // 100 ticks counted down, the 101st gives up
  // The timeout is reported in both lists, whichever window made the request.
  EXPECT_EQ(view.scan.back(), "No Response From Display I/O.");
  EXPECT_EQ(view.upload.back(), "No Response From Display I/O.");
  EXPECT_FALSE(link.reply_ready);
}

TEST(LinkProtocolTest, TransmitAnnouncesAResendAndRepeatsTheBufferExactly) {
  RecordingView view;
  ScriptedPort port;
  loader::LinkState link;
  std::uint8_t block[loader::kBlockSize] = {9, 8, 7};
  loader::SendWriteBlock(link, 17, block);
  loader::TransmitRequest(link, view, &port);
  EXPECT_FALSE(link.send_pending);
  loader::TransmitRequest(link, view, &port);  // nothing pending: nothing sent
  // Set by hand in place of a real timeout. It makes the next transmission announce itself; the
  // first one, sent without it, leaves both lists empty.
  link.timeout_notice = true;
  loader::Resend(link);
  loader::TransmitRequest(link, view, &port);
  ASSERT_EQ(port.requests.size(), 2u);
  EXPECT_EQ(port.requests[0], port.requests[1]);
  // 3 header bytes, 256 data bytes and 2 CRC bytes.
  EXPECT_EQ(port.requests[0].size(), 261u);
  EXPECT_EQ(view.scan, std::vector<std::string>{"No Response... Trying Again."});
  EXPECT_EQ(view.upload, std::vector<std::string>{"No Response... Trying Again."});
  // One purge for each request that went out; the call with nothing pending must not touch the
  // port.
  EXPECT_EQ(port.purges, 2);
}

struct DispatchCase {
  const char* what;
  std::function<void(loader::LinkState&, RecordingView&)> request;
  Bytes reply;
  std::vector<std::string> log;
  bool failure;
  bool busy_after;
  std::uint8_t link_node_after;
  std::uint8_t current_node_after;
  std::vector<int> waits;
};

TEST(ReplyDispatcherTest, EachReplySetsItsOutcomeOrAFailure) {
  auto open5 = [](loader::LinkState& l, RecordingView& v) { loader::SendOpenLink(l, v, 5); };
  auto close5 = [](loader::LinkState& l, RecordingView& v) { loader::SendCloseLink(l, v, 5); };
  auto erase = [](loader::LinkState& l, RecordingView& v) { loader::SendErase(l, v); };
  auto start = [](loader::LinkState& l, RecordingView& v) { loader::SendStartAddress(l, v); };
  auto write = [](loader::LinkState& l, RecordingView&) {
    std::uint8_t block[loader::kBlockSize] = {};
    loader::SendWriteBlock(l, 0, block);
  };
  // The status is judged differently by command. An open succeeds only with 1 in these cases, and
  // both 0 and 2 fail, while a write answered with 7 counts as written and 0 as failed. A failed
  // open also differs from the other failures in leaving busy set. The pause of 2500 ms follows
  // both start address replies and a failed write, but not a successful write.
  const DispatchCase cases[] = {
      {"open accepted",
       open5,
       {0x81, 2, 5, 1},
       {" >> Link with Fan/Heater #4 Open.", "  "},
       false,
       false,
       5,
       5,
       {}},
      {"open answered 0: failure, node kept",
       open5,
       {0x81, 2, 5, 0},
       {" >> Link with Display I/O Failed."},
       true,
       true,
       5,
       0,
       {}},
      {"open refused",
       open5,
       {0x81, 2, 5, 2},
       {" >> Link with Display I/O Failed."},
       true,
       true,
       5,
       0,
       {}},
      {"closed",
       close5,
       {0x81, 2, 5, 0},
       {" >> Link with Fan/Heater #4 Closed.", "  "},
       false,
       false,
       0,
       0,
       {}},
      {"erased",
       erase,
       {0x82, 3, 0, 0, 1},
       {" >> Erasing of Display I/O Done.", "  "},
       false,
       false,
       5,
       1,
       {}},
      {"erase failed",
       erase,
       {0x82, 3, 0, 0, 0},
       {" >> Erasing of Display I/O Failed."},
       true,
       false,
       5,
       1,
       {}},
      {"start accepted",
       start,
       {0x83, 2, 0, 1},
       {" >> Flash Start Address Accepted. [01]", "  "},
       false,
       false,
       5,
       1,
       {2500}},
      {"start refused",
       start,
       {0x83, 2, 0, 0},
       {" >> Flash Start Address NOT Accepted. [02]"},
       true,
       false,
       5,
       1,
       {2500}},
      {"written", write, {0x84, 1, 7}, {}, false, false, 5, 1, {}},
      {"write failed",
       write,
       {0x84, 1, 0},
       {" >> Flash Write Failed! [03]"},
       true,
       false,
       5,
       1,
       {2500}},
  };
  for (const DispatchCase& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingView view;
    ScriptedPort port;
    loader::LoaderState state;
    // Two different nodes, so the table can tell the fields apart: erase, start and write leave
    // link_node at 5 and current_node at 1, and the erase lines take their name from node 1.
    state.link.link_node = 5;
    state.link.current_node = 1;
    c.request(state.link, view);
    // Set before the reply so that a case expecting false proves that the dispatcher cleared it.
    state.link.busy = true;
    loader::TransmitRequest(state.link, view, &port);
    const Bytes reply = WithCrc(c.reply);
    // Queued after the transmission, whose purge would otherwise throw the reply away.
    port.incoming.assign(reply.begin(), reply.end());
    // Drops the line logged by the request, leaving only what the reply adds.
    view.upload.clear();
    loader::ReceiveReply(state.link, view, &port);
    ASSERT_TRUE(state.link.reply_ready);
    loader::DispatchReply(state, view);
    // Dispatching uses the reply up, so the same one cannot be handled twice.
    EXPECT_FALSE(state.link.reply_ready);
    EXPECT_EQ(view.upload, c.log);
    EXPECT_EQ(state.link.failure, c.failure);
    EXPECT_EQ(state.link.busy, c.busy_after);
    EXPECT_EQ(state.link.link_node, c.link_node_after);
    EXPECT_EQ(state.link.current_node, c.current_node_after);
    EXPECT_EQ(view.waits, c.waits);
  }
}

}  // namespace
