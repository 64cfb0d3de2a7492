// Names of the window messages, as the game hall's list shows them.
#include "lobby/message_names.h"

#include "lobby/lobby_texts.h"

namespace tw::lobby {
namespace {

// Names what the table sent, so 1024 and 1125 get different names here than as requests in
// DescribeRequest. A system command is told apart by its WParam, and any number not listed gets
// kUnknownMessage.
const char *ReceivedName(const platform::WindowMessage &message) {
    switch (message.Number) {
        case 22:
            return texts::kTableConnecting;
        case 771:
            return texts::kTableConnected;
        case 1127:
            return texts::kTableDealt;
        case 1024:
            return texts::kTableLeft;
        case 1125:
            return texts::kTableInGame;
        case 1126:
            return texts::kTableLoggingIn;
        case platform::kSysCommand:
            if (message.WParam == platform::kCommandRestore) {
                return texts::kRestoreLobby;
            }
            if (message.WParam == platform::kCommandMinimise) {
                return texts::kMinimiseLobby;
            }
            return texts::kOtherSysCommand;
        default:
            return texts::kUnknownMessage;
    }
}

}  // namespace

// A system command gets "/WParam" after its number. Other messages show "(WParam, LParam)" only
// when either is nonzero. So 771 with 0, 0 gives "771 " plus its name, and 22 with WParam 3 gives
// "22 (3, 0) " plus its name.
QString DescribeReceived(const platform::WindowMessage &message) {
    QString text = QString::number(message.Number);
    if (message.Number == platform::kSysCommand) {
        text += QStringLiteral("/%1").arg(message.WParam);
    } else if (message.WParam != 0 || message.LParam != 0) {
        text += QStringLiteral(" (%1, %2)").arg(message.WParam).arg(message.LParam);
    }
    return text + QLatin1Char(' ') + QString::fromUtf8(ReceivedName(message));
}

// A number that is not one of the four requests still shows its number, followed by
// kUnknownMessage.
QString DescribeRequest(std::uint32_t number) {
    const char *name = texts::kUnknownMessage;
    switch (number) {
        case kAskConnect:
            name = texts::kAskConnect;
            break;
        case kAskLeave:
            name = texts::kAskLeave;
            break;
        case kAskLeaveNow:
            name = texts::kAskLeaveNow;
            break;
        case kAskStatus:
            name = texts::kAskStatus;
            break;
        default:
            break;
    }
    return QString::number(number) + QLatin1Char(' ') + QString::fromUtf8(name);
}

}  // namespace tw::lobby
