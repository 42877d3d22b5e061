/*
 * Sorts node numbers by range and finds names by position in kNodeNames, whose rows must therefore
 * stay in number order.
 */
#include "common/node_numbers.h"

namespace common {

bool IsNodeNumber(int number) {
  return number >= 1 && number <= kLastNode;
}

std::string_view NodeName(int number) {
  // Node 14 reads row 13; the range test keeps 0 from indexing row -1.
  return IsNodeNumber(number) ? kNodeNames[number - 1].name : std::string_view();
}

std::string_view ShutdownNodeName(int number) {
  return IsNodeNumber(number) ? kNodeNames[number - 1].shutdown_name : std::string_view();
}

bool IsFanHeaterNode(int number) {
  return number >= kFirstFanHeaterNode && number < kFirstFanHeaterNode + 6;
}

bool IsFanHeaterInterfaceNode(int number) {
  return number >= kFirstFanHeaterInterfaceNode && number < kFirstFanHeaterInterfaceNode + 6;
}

}  // namespace common
