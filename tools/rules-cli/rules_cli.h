// One request of the rules command-line tool: a JSON line in, a JSON line out.
#pragma once

#include <string>
#include <string_view>

namespace tw::rules_cli {

// The answer to one input line, without a line end; a malformed line gets {"error":"..."}.
std::string HandleLine(std::string_view line);

}  // namespace tw::rules_cli
