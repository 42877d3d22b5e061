/*
 * Builds a log line by finding the table row for the requested use and joining its two text parts
 * around the node's name, or returns the row's invalid-node text when the number is not a node's.
 */
#include "loader/node_texts.h"

#include <string_view>

#include "common/node_numbers.h"

namespace loader {
namespace {

struct TextRow {
  NodeText use;
  std::string_view before;  // text before the node's name
  std::string_view after;   // text after it
  std::string_view no_node;
};

constexpr TextRow kTextRows[] = {
    {NodeText::kOpenSent, " << Attempting to Open Link to ", "...", " Invalid Node"},
    {NodeText::kCloseSent, " << Attempting to Close Link to ", "...", " Invalid Node"},
    {NodeText::kLinkOpened, " >> Link with ", " Open.", " Invalid Node"},
    {NodeText::kLinkClosed, " >> Link with ", " Closed.", " Invalid Node"},
    {NodeText::kLinkFailed, " >> Link with ", " Failed.", " Invalid Node"},
    {NodeText::kEraseSent, " << Attempting to Erase ", " Flash Memory...", " << Invalid Node"},
    {NodeText::kEraseFailed, " >> Erasing of ", " Failed.", " Invalid Node"},
    {NodeText::kEraseDone, " >> Erasing of ", " Done.", " Invalid Node"},
};

}  // namespace

std::string NodeLogText(NodeText use, int node) {
  // Starting at the first row means that a use without a row of its own would get the open-link
  // text rather than a null pointer.
  const TextRow* row = &kTextRows[0];
  for (const TextRow& r : kTextRows) {
    if (r.use == use) row = &r;
  }
  // Tested before the name lookup, so NodeName is asked only about valid numbers.
  if (!common::IsNodeNumber(node)) return std::string(row->no_node);
  std::string name(common::NodeName(node));
  // The opened-link text names an interface board with its number first.
  if (use == NodeText::kLinkOpened && common::IsFanHeaterInterfaceNode(node)) {
    // Counts from 1: the first interface node gives " >> Link with Fan/Heater #1 Interface Open."
    name = "Fan/Heater #" + std::to_string(node - common::kFirstFanHeaterInterfaceNode + 1) +
           " Interface";
  }
  return std::string(row->before) + name + std::string(row->after);
}

}  // namespace loader
