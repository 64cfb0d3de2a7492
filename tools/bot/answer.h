// One request line in, one answer line out.
#pragma once

#include <string>
#include <string_view>

namespace tw::botprogram {

// Requests longer than this are refused unread.
inline constexpr std::size_t kMaxRequestBytes = 64 * 1024;

// The answer to one line of input, without the line break: {"play":...}, {"call":...},
// {"bid":...}, {"kick":...}, or {"error":"..."} for a line the program cannot answer.
std::string AnswerLine(std::string_view line);

}  // namespace tw::botprogram
