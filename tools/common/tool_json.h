// JSON output of the tools.
#pragma once

#include <string>

namespace tool {

// A UTF-8 text as a JSON string, quotes included; control characters are escaped.
std::string JsonString(const std::string& utf8);

}  // namespace tool
