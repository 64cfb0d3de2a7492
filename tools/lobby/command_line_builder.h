// Builds the "$"-ended command line the table is started with, and refuses
// fields the table would misread.
#pragma once

#include <QString>
#include <optional>

#include "lobby/seat_fields.h"

namespace tw::lobby {

// The login packet holds the login id and the key in 16 bytes each.
inline constexpr int kMaxLoginLength = 16;
// The proxy handshake carries the user's and the password's length in one byte.
inline constexpr int kMaxProxyCredentialLength = 255;

enum class SeatField {
    LoginId,
    LoginKey,
    ServerHost,
    ServerPort,
    LocationText,
    ConnectMode,
    ProxyHost,
    ProxyPort,
    ProxyUser,
    ProxyPassword,
};

enum class FieldFault {
    Dollar,  // would end the field early and shift every field after it
    Empty,
    LeadingSpace,  // the table trims its command line, so it would be lost
    NotSingleByte,
    TooLong,
    OutOfRange,
    NotDottedAddress,  // the proxy handshake sends the server as four bytes
};

struct FieldProblem {
    SeatField Field = SeatField::LoginId;
    FieldFault Fault = FieldFault::Dollar;

    bool operator==(const FieldProblem &) const = default;
};

// Either the command line or the first field, in command-line order, that
// stops it from being built.
struct BuiltCommandLine {
    QString Line;
    std::optional<FieldProblem> Problem;
};

BuiltCommandLine BuildCommandLine(const SeatFields &fields);

// The label of the field and a plain sentence saying what is wrong with it.
QString FieldLabel(SeatField field);
QString DescribeProblem(const FieldProblem &problem);

}  // namespace tw::lobby
