// tarnwick-bot: the bot of the table server as a program of its own, for games against other
// programs. One JSON request a line on standard input, one answer a line on standard output.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "answer.h"

int main(int argc, char **argv) {
    if (argc > 1) {
        const std::string_view option = argv[1];
        const bool help = option == "-h" || option == "--help";
        std::fprintf(help ? stdout : stderr,
                     "Usage: tarnwick-bot < requests > answers\n"
                     "Answers one JSON request a line (a play, call, bid or kick) with one JSON\n"
                     "line, until the end of the input. The protocol is in tools/bot/README.md.\n");
        return help ? 0 : 2;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::cout << tw::botprogram::AnswerLine(line) << '\n' << std::flush;
    }
    return 0;
}
