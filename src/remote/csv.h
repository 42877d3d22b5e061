// CSV as spreadsheets read it: comma-separated fields, CRLF line ends, and a
// field holding a comma, a quote, CR or LF put in quotes with its quotes
// doubled.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace remote {

// One field, quoted when it must be.
std::string CsvField(std::string_view text);

// One line of fields, ending in CRLF.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace remote
