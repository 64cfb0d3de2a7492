// Every text the game hall shows its user, in one place.
#pragma once

namespace tw::lobby::texts {

inline constexpr char kDefaultLocation[] = "Brelholt 一号桌";

// Field labels, also used to name the field a refusal is about.
inline constexpr char kLoginId[] = "登录名";
inline constexpr char kLoginKey[] = "密钥";
inline constexpr char kServerHost[] = "服务器地址";
inline constexpr char kServerPort[] = "服务器端口";
inline constexpr char kLocationText[] = "位置";
inline constexpr char kConnectMode[] = "连接方式";
inline constexpr char kConnectModeHint[] = "0 = 直接连接，5 = 经 SOCKS5 代理，其他 = 不连接";
inline constexpr char kProxyHost[] = "代理地址";
inline constexpr char kProxyPort[] = "代理端口";
inline constexpr char kProxyUser[] = "代理用户";
inline constexpr char kProxyPassword[] = "代理密码";

inline constexpr char kSeatGroup[] = "座位与服务器";
inline constexpr char kSeatButton[] = "就座";
inline constexpr char kTableGroup[] = "向牌桌 qorvu 发消息";
inline constexpr char kMessagesGroup[] = "收到的消息";

// Why a command line was not built; %1 is the field's label.
inline constexpr char kFaultDollar[] = "「%1」含有 $：它会使后面的字段全部错位，请去掉。";
inline constexpr char kFaultEmpty[] = "「%1」不能为空。";
inline constexpr char kFaultLeadingSpace[] = "「%1」不能以空格开头：命令行开头的空格会被去掉。";
inline constexpr char kFaultNotSingleByte[] = "「%1」只能含单字节字符（ASCII）。";
inline constexpr char kFaultTooLong[] = "「%1」太长：最多 %2 个字符。";
inline constexpr char kFaultOutOfRange[] = "「%1」超出范围。";
inline constexpr char kFaultNotDottedAddress[] =
    "经代理连接时，「%1」必须是点分 IPv4 地址（如 127.0.0.1）。";

// %1 is the client program, %2 its process id.
inline constexpr char kSeated[] = "就座：已启动 %1（进程 %2）";
inline constexpr char kCannotStart[] = "无法启动客户端 %1";
inline constexpr char kNoTable[] = "牌桌窗口 qorvu 不存在，消息 %1 未发送";

// What the messages mean, seen from the game hall.
inline constexpr char kReceivedFrom[] = "← ";
inline constexpr char kPostedTo[] = "→ qorvu ";
inline constexpr char kTableConnecting[] = "等待连接服务器 / 登录被拒";
inline constexpr char kTableConnected[] = "已连上服务器 / 登录成功";
inline constexpr char kTableDealt[] = "已发牌";
inline constexpr char kTableLeft[] = "不在游戏中 / 已离开牌桌";
inline constexpr char kTableInGame[] = "游戏进行中";
inline constexpr char kTableLoggingIn[] = "正在登录";
inline constexpr char kRestoreLobby[] = "恢复大厅窗口";
inline constexpr char kMinimiseLobby[] = "最小化大厅窗口";
inline constexpr char kOtherSysCommand[] = "系统命令";
inline constexpr char kUnknownMessage[] = "未知消息";
inline constexpr char kAskConnect[] = "连接（重新连接）";
inline constexpr char kAskLeave[] = "可以时离开";
inline constexpr char kAskLeaveNow[] = "立即离开";
inline constexpr char kAskStatus[] = "查询状态";
inline constexpr char kAskRestoreTable[] = "恢复牌桌窗口（老板键之后）";

}  // namespace tw::lobby::texts
