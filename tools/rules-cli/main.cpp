// rules-cli: answers rules requests given as JSON Lines on stdin, one JSON line each on stdout.
#include <iostream>
#include <string>

#include "rules_cli.h"

int main() {
    std::ios::sync_with_stdio(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::cout << tw::rules_cli::HandleLine(line) << '\n';
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}
