// The table's command line: ten fields, each ended by "$".
#include "lobby/command_line_builder.h"

#include <QStringList>
#include <cstdint>
#include <limits>
#include <utility>

#include "lobby/lobby_texts.h"

namespace tw::lobby {
namespace {

// True when every UTF-16 unit is below 0x80, which means plain ASCII. An empty string counts as
// single-byte.
bool IsSingleByte(const QString &text) {
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            return false;
        }
    }
    return true;
}

bool IsDottedAddress(const QString &text) {
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4) {
        return false;
    }
    for (const QString &part : parts) {
        if (part.isEmpty() || part.size() > 3) {
            return false;
        }
        for (QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                return false;
            }
        }
        // A part has at most three digits, so toInt always converts it here; only 256..999 are
        // refused at this step.
        if (part.toInt() > 255) {
            return false;
        }
    }
    return true;
}

// Each check begins here, so a '$' is reported ahead of any other fault in the same field.
std::optional<FieldFault> CheckText(const QString &text) {
    if (text.contains(QLatin1Char('$'))) {
        return FieldFault::Dollar;
    }
    return std::nullopt;
}

// The order is '$', then non-ASCII, then length. Once the text is all ASCII, its QChar count
// equals its byte count.
std::optional<FieldFault> CheckSingleByte(const QString &text, int maxLength) {
    if (auto fault = CheckText(text)) {
        return fault;
    }
    if (!IsSingleByte(text)) {
        return FieldFault::NotSingleByte;
    }
    if (text.size() > maxLength) {
        return FieldFault::TooLong;
    }
    return std::nullopt;
}

// A required port must be 1..65535, and one that is not required may also be 0.
std::optional<FieldFault> CheckPort(int port, bool required) {
    if (port < (required ? 1 : 0) || port > std::numeric_limits<std::uint16_t>::max()) {
        return FieldFault::OutOfRange;
    }
    return std::nullopt;
}

// The order is '$', empty, leading space, then ASCII and the 16-character limit.
std::optional<FieldFault> CheckLoginId(const QString &loginId) {
    if (auto fault = CheckText(loginId)) {
        return fault;
    }
    if (loginId.isEmpty()) {
        return FieldFault::Empty;
    }
    if (loginId.startsWith(QLatin1Char(' '))) {
        return FieldFault::LeadingSpace;
    }
    return CheckSingleByte(loginId, kMaxLoginLength);
}

std::optional<FieldFault> CheckHost(const QString &host, bool required, bool dotted) {
    if (auto fault = CheckText(host)) {
        return fault;
    }
    if (required && host.trimmed().isEmpty()) {
        return FieldFault::Empty;
    }
    if (dotted && !IsDottedAddress(host)) {
        return FieldFault::NotDottedAddress;
    }
    return std::nullopt;
}

// The table reads the mode as a signed 16-bit number.
std::optional<FieldFault> CheckMode(int mode) {
    if (mode < std::numeric_limits<std::int16_t>::min() ||
        mode > std::numeric_limits<std::int16_t>::max()) {
        return FieldFault::OutOfRange;
    }
    return std::nullopt;
}

}  // namespace

BuiltCommandLine BuildCommandLine(const SeatFields &fields) {
    const bool viaProxy = fields.ConnectMode == kConnectProxy;
    // Every check runs up front. The array order is the command-line order, and that order decides
    // which problem is reported when several fields are bad.
    const std::pair<SeatField, std::optional<FieldFault>> checks[] = {
        {SeatField::LoginId, CheckLoginId(fields.LoginId)},
        {SeatField::LoginKey, CheckSingleByte(fields.LoginKey, kMaxLoginLength)},
        {SeatField::ServerHost, CheckHost(fields.ServerHost, true, viaProxy)},
        {SeatField::ServerPort, CheckPort(fields.ServerPort, true)},
        {SeatField::LocationText, CheckText(fields.LocationText)},
        {SeatField::ConnectMode, CheckMode(fields.ConnectMode)},
        {SeatField::ProxyHost, CheckHost(fields.ProxyHost, viaProxy, false)},
        {SeatField::ProxyPort, CheckPort(fields.ProxyPort, viaProxy)},
        {SeatField::ProxyUser, CheckSingleByte(fields.ProxyUser, kMaxProxyCredentialLength)},
        {SeatField::ProxyPassword,
         CheckSingleByte(fields.ProxyPassword, kMaxProxyCredentialLength)},
    };
    // On the first fault, the Line is left empty.
    for (const auto &[field, fault] : checks) {
        if (fault) {
            return {{}, FieldProblem{field, *fault}};
        }
    }

    const QStringList values = {
        fields.LoginId,      fields.LoginKey,
        fields.ServerHost,   QString::number(fields.ServerPort),
        fields.LocationText, QString::number(fields.ConnectMode),
        fields.ProxyHost,    QString::number(fields.ProxyPort),
        fields.ProxyUser,    fields.ProxyPassword,
    };
    // Every value, the last included, is followed by '$', so the line holds ten '$' and always
    // ends with one.
    QString line;
    for (const QString &value : values) {
        line += value;
        line += QLatin1Char('$');
    }
    return {line, std::nullopt};
}

// The final return gives an empty label only for a value outside the enum.
QString FieldLabel(SeatField field) {
    switch (field) {
        case SeatField::LoginId:
            return QString::fromUtf8(texts::kLoginId);
        case SeatField::LoginKey:
            return QString::fromUtf8(texts::kLoginKey);
        case SeatField::ServerHost:
            return QString::fromUtf8(texts::kServerHost);
        case SeatField::ServerPort:
            return QString::fromUtf8(texts::kServerPort);
        case SeatField::LocationText:
            return QString::fromUtf8(texts::kLocationText);
        case SeatField::ConnectMode:
            return QString::fromUtf8(texts::kConnectMode);
        case SeatField::ProxyHost:
            return QString::fromUtf8(texts::kProxyHost);
        case SeatField::ProxyPort:
            return QString::fromUtf8(texts::kProxyPort);
        case SeatField::ProxyUser:
            return QString::fromUtf8(texts::kProxyUser);
        case SeatField::ProxyPassword:
            return QString::fromUtf8(texts::kProxyPassword);
    }
    return {};
}

// Puts the field's label into the fault's sentence. The too-long sentence also takes the limit: 16
// for the login id and key, and 255 for the proxy user and password.
QString DescribeProblem(const FieldProblem &problem) {
    const QString label = FieldLabel(problem.Field);
    switch (problem.Fault) {
        case FieldFault::Dollar:
            return QString::fromUtf8(texts::kFaultDollar).arg(label);
        case FieldFault::Empty:
            return QString::fromUtf8(texts::kFaultEmpty).arg(label);
        case FieldFault::LeadingSpace:
            return QString::fromUtf8(texts::kFaultLeadingSpace).arg(label);
        case FieldFault::NotSingleByte:
            return QString::fromUtf8(texts::kFaultNotSingleByte).arg(label);
        case FieldFault::TooLong: {
            const bool login =
                problem.Field == SeatField::LoginId || problem.Field == SeatField::LoginKey;
            return QString::fromUtf8(texts::kFaultTooLong)
                .arg(label)
                .arg(login ? kMaxLoginLength : kMaxProxyCredentialLength);
        }
        case FieldFault::OutOfRange:
            return QString::fromUtf8(texts::kFaultOutOfRange).arg(label);
        case FieldFault::NotDottedAddress:
            return QString::fromUtf8(texts::kFaultNotDottedAddress).arg(label);
    }
    return {};
}

}  // namespace tw::lobby
