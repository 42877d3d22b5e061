// dryer-logs: the panel's logs as CSV for a spreadsheet (see README.md).
#include <iostream>

#include "dryer_logs.h"

int main(int argc, char** argv) {
  return dryerlogs::RunDryerLogs(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                 std::cerr);
}
