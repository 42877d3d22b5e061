// The web view's one page: self-contained (no files, no other sites), laid
// out for a phone first. It follows the event stream and asks the API for
// the rest.
#pragma once

#include <string>
#include <vector>

namespace remote::web {

// The page, offering a CSV download for each of `log_names`.
std::string WebPage(const std::vector<std::string>& log_names);

}  // namespace remote::web
