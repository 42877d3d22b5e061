// The loader's per-node log texts: one pattern per use, with the node's name
// put in.
#pragma once

#include <string>

namespace loader {

enum class NodeText {
  kOpenSent,
  kCloseSent,
  kLinkOpened,
  kLinkClosed,
  kLinkFailed,
  kEraseSent,
  kEraseFailed,
  kEraseDone,
};

// The text of `use` for node `node` (0, and any number outside 1..15,
// selects the invalid-node text).
std::string NodeLogText(NodeText use, int node);

}  // namespace loader
