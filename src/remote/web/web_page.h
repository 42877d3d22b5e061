// The web view's one page: self-contained (no files, no other sites), laid
// out for a phone first. It follows the event stream and asks the API for
// the rest.
#pragma once

#include <string>
#include <vector>

namespace remote::web {

// A log the page offers: /api/logs/NAME.csv, saved as FILE.
struct LogLink {
  std::string name;  // "short"
  std::string file;  // "short_term_log.csv"
};

// The page, offering a CSV download for each of `logs`.
std::string WebPage(const std::vector<LogLink>& logs);

}  // namespace remote::web
