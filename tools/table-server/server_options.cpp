// Names of the fault moments.
#include "server_options.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tw::server {
namespace {

// Every Moment except None has a name here. So "none" cannot be parsed; it is only what MomentName
// returns for None.
constexpr std::array<std::pair<Moment, const char *>, 13> kMomentNames = {{
    {Moment::Login, "login"},
    {Moment::Seated, "seated"},
    {Moment::Deal, "deal"},
    {Moment::Call, "call"},
    {Moment::Bid, "bid"},
    {Moment::Landlord, "landlord"},
    {Moment::Kick, "kick"},
    {Moment::Play, "play"},
    {Moment::Turn, "turn"},
    {Moment::Chat, "chat"},
    {Moment::Queued, "queued"},
    {Moment::Resume, "resume"},
    {Moment::Sheet, "sheet"},
}};

}  // namespace

std::optional<Moment> MomentFromName(const std::string &name) {
    for (const auto &[moment, text] : kMomentNames) {
        if (name == text) {
            return moment;
        }
    }
    return std::nullopt;
}

std::optional<MomentSet> MomentsFromList(const std::string &names) {
    MomentSet moments;
    std::size_t from = 0;
    // The loop runs while from <= size so that the piece after the last comma is read too. An
    // empty list, or a trailing comma as in "deal,", yields an empty name, which fails the lookup
    // and so fails the whole list.
    while (from <= names.size()) {
        const std::size_t comma = std::min(names.find(',', from), names.size());
        const auto moment = MomentFromName(names.substr(from, comma - from));
        if (!moment) {
            return std::nullopt;
        }
        // Repeated names are harmless, since Add only sets a bit.
        moments.Add(*moment);
        from = comma + 1;
    }
    return moments;
}

const char *MomentName(Moment moment) {
    for (const auto &[value, text] : kMomentNames) {
        if (value == moment) {
            return text;
        }
    }
    return "none";
}

}  // namespace tw::server
