// rules-cli: answers rules requests given as JSON Lines on stdin, one JSON line each on stdout.
#include <iostream>
#include <string>
#include <string_view>

#include "rules_cli.h"

namespace {

constexpr char kHelpText[] = R"(Usage: rules-cli < REQUESTS
       rules-cli -h | --help

Answers requests to the rules engine: one JSON object a line on standard
input, one JSON line a request on standard output, in order. Each request
names its "op": recognise, beats, hints, arrange or playmessage. A line that
cannot be used is answered with {"error": "..."}.
)";

}  // namespace

int main(int argc, char *argv[]) {
    // The help text is printed only when its flag is the sole argument; with any other arguments
    // the tool ignores them and reads requests.
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::cout << kHelpText;
        return 0;
    }
    // Once C and C++ streams are unsynced, only iostreams may touch standard input and output, or
    // their buffered data could interleave out of order.
    std::ios::sync_with_stdio(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        // Each input line gets exactly one answer line, empty lines included, so answer n always
        // belongs to request n.
        std::cout << tw::rules_cli::HandleLine(line) << '\n';
    }
    std::cout.flush();
    // The exit status is 1 when any write to standard output failed.
    return std::cout ? 0 : 1;
}
