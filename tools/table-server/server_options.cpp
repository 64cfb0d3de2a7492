// Names of the fault moments.
#include "server_options.h"

#include <array>
#include <utility>

namespace tw::server {
namespace {

constexpr std::array<std::pair<Moment, const char *>, 7> kMomentNames = {{
    {Moment::Login, "login"},
    {Moment::Seated, "seated"},
    {Moment::Deal, "deal"},
    {Moment::Landlord, "landlord"},
    {Moment::Play, "play"},
    {Moment::Turn, "turn"},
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

const char *MomentName(Moment moment) {
    for (const auto &[value, text] : kMomentNames) {
        if (value == moment) {
            return text;
        }
    }
    return "none";
}

}  // namespace tw::server
