// Parsing of the game hall's command line.
#include "net/command_line.h"

#include <charconv>
#include <cstdlib>
#include <vector>

namespace tw::net {
namespace {

// Strips spaces only, not tabs; an all-space text gives an empty string.
std::string Trim(const std::string &text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// An empty field reads 0, as an unset field does.
template <typename Number>
bool ToNumber(const std::string &field, Number &value) {
    // from_chars must consume the whole text. "80x" fails, and so does 70000 read into a 16-bit
    // port.
    const std::string text = Trim(field);
    if (text.empty()) {
        value = 0;
        return true;
    }
    const char *end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

// Any byte of 0x80 or above fails, which rejects every multi-byte character.
bool IsSingleByte(const std::string &text) {
    for (unsigned char c : text) {
        if (c >= 0x80) {
            return false;
        }
    }
    return true;
}

// strtod must consume the whole trimmed text: "12" passes and "12a" fails.
bool IsDecimalNumber(const std::string &text) {
    const std::string trimmed = Trim(text);
    if (trimmed.empty()) {
        return false;
    }
    char *end = nullptr;
    std::strtod(trimmed.c_str(), &end);
    return end == trimmed.c_str() + trimmed.size();
}

}  // namespace

// Each '$' ends a field, and the text after the last '$' is the remainder. "a$b$" gives fields a
// and b with an empty remainder; "a$b$7" gives the same fields with remainder "7".
std::optional<CommandLine> ParseCommandLine(const std::string &line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t dollar = line.find('$'); dollar != std::string::npos;
         dollar = line.find('$', start)) {
        fields.push_back(line.substr(start, dollar - start));
        start = dollar + 1;
    }
    const std::string remainder = line.substr(start);

    CommandLine result;
    // A line that does not end in '$' is a spectator's, and its remainder must then read as a
    // decimal number.
    result.Spectator = line.empty() || line.back() != '$';
    if (result.Spectator && !IsDecimalNumber(remainder)) {
        return std::nullopt;
    }
    // Padding to ten fields makes missing fields empty, so missing numeric fields read 0.
    fields.resize(std::max<std::size_t>(fields.size(), 10));

    result.LoginId = fields[0];
    result.LoginKey = fields[1];
    result.ServerHost = fields[2];
    result.LocationText = fields[4];
    result.ProxyHost = fields[6];
    result.ProxyUser = fields[8];
    result.ProxyPassword = fields[9];
    // Mode is read as a 16-bit number, so it accepts -32768 to 32767 before being widened.
    std::int16_t mode = 0;
    if (!ToNumber(fields[3], result.ServerPort) || !ToNumber(fields[5], mode) ||
        !ToNumber(fields[7], result.ProxyPort)) {
        return std::nullopt;
    }
    result.ConnectMode = mode;
    if (!IsSingleByte(result.LoginId) || !IsSingleByte(result.LoginKey)) {
        return std::nullopt;
    }
    return result;
}

std::string JoinArguments(int argc, const char *const *argv) {
    std::string joined;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            joined.push_back(' ');
        }
        joined += argv[i];
    }
    return Trim(joined);
}

}  // namespace tw::net
