// Every text the user reads, in one place.
#pragma once

namespace tw::texts {

inline constexpr const char *kWarningTitle = "警告";
inline constexpr const char *kAlreadyRunning = "Tarnwick已经运行！";
inline constexpr const char *kStartFromLobby = "本游戏需从游戏大厅中启动！";
inline constexpr const char *kConnecting = "正在连接服务器...";
inline constexpr const char *kConnectFailed = "连接服务器失败，请检查您的网络！";
inline constexpr const char *kConnected = "连接服务器成功！";
inline constexpr const char *kWelcome = "欢迎进入";
inline constexpr const char *kGameFailedToStart = "启动游戏失败，请重新在大厅就座后进入游戏！";
inline constexpr const char *kVerificationFailed = "验证错误，请重新在大厅就座后进入游戏！";
inline constexpr const char *kSendingTooFast = "（发送消息太快！）";
// Chat: the speaker before a line, the history window and its controls.
inline constexpr const char *kYouSay = "你说道： ";
inline constexpr const char *kSays = "说道： ";
inline constexpr const char *kChatTitle = "聊天";
inline constexpr const char *kCloseChat = "关闭";
// Beside the ticker: opens the history above it.
inline constexpr const char *kShowChatHistory = "▲";
inline constexpr const char *kReconnecting = "正在重新连接服务器...";
inline constexpr const char *kReconnectFailed = "重连失败，请检查您的网络！";
inline constexpr const char *kReconnectRefused = "重连服务器失败，退出后请重新入座！";
inline constexpr const char *kReconnectAccepted = "正在重连服务器，请等待...！";
inline constexpr const char *kProxyRequestFailed = "请求代理失败！";
inline constexpr const char *kProxyAuthFailed = "代理服务器用户验证失败！";
inline constexpr const char *kProxyConnectFailed = "通过代理连接主站失败！";
inline constexpr const char *kProxyConnected = "连接代理服务器成功！";
inline constexpr const char *kProxyNeedsIpv4 = "代理方式需要游戏服务器的IPv4地址，请检查大厅设置！";
inline constexpr const char *kProxyBadCredentials =
    "代理用户名或密码只能使用英文字符，且不超过255个字符！";

inline constexpr const char *kGoldUnit = "金币";
inline constexpr const char *kGameStartsSoon = "游戏将在15秒内开始";
// Over the table while the previous trick is shown in place of the current one.
inline constexpr const char *kLastRoundTag = "上一轮出牌";
inline constexpr const char *kLeftTheGame = "退出了游戏 ";
inline constexpr const char *kQuitTheGame = "退出了游戏！ ";
inline constexpr const char *kPlayer = "玩家";
inline constexpr const char *kQuitGameOver = "退出了游戏！游戏结束！";
inline constexpr const char *kGoldShortGameOver = "金币不够，退出游戏！游戏结束！";
inline constexpr const char *kOwnGoldShort = "您的金币不够，请重新注册或充值后继续游戏！";
inline constexpr const char *kReallyLeave = "您真的要退出吗？";
inline constexpr const char *kLeavingCostsPoints = "游戏正在进行，逃跑会扣分！";
inline constexpr const char *kSpectatingOver = "有用户退出，旁观结束！";

// The caption of the sound settings dialog.
inline constexpr const char *kSoundSettings = "音效设置";

// The keys of the table, shown by F2.
inline constexpr const char *kKeyHelp =
    "键盘出牌（F2 打开或关闭本帮助）\n"
    "3～9、J、Q、K、A、2：提起一张该点数的牌\n"
    "0 或 T：10　　X：小王　　D：大王\n"
    "退格：放下最近用键盘提起的牌\n"
    "回车：出牌　　空格：不出　　S：战绩统计\n"
    "H：提示　　R：理牌　　F1：老板键\n"
    "在聊天框打字时按键归聊天框，点一下牌桌即可";

// The player card: the line captions keep their inner blanks.
inline constexpr const char *kCardLines[9] = {"玩家昵称", "性    别", "所 在 地",
                                              "积    分", "信 用 度", "登录次数",
                                              "掉线次数", "胜场次数", "败场次数"};
inline constexpr const char *kMale = "男";
inline constexpr const char *kFemale = "女";

// The illegal-play notice and the choice among readings of wild cards.
inline constexpr const char *kIllegalPlayTitle = "出牌非法";
inline constexpr const char *kIllegalPlay = "出牌不符合规则，请重新选牌！";
inline constexpr const char *kChooseReading = "请选择出牌方式";
inline constexpr const char *kNextPage = "下一页";
inline constexpr const char *kPreviousPage = "上一页";
inline constexpr const char *kCancelChoice = "取 消";

// The score sheet, with their leading blanks.
inline constexpr const char *kGoldBarUnit = "金条";
inline constexpr const char *kSheetBaseScore = "本局底分：";
inline constexpr const char *kSheetLandlord = "  地主";
inline constexpr const char *kSheetFarmer = "  ";
inline constexpr const char *kSheetSoftBomb = "软炸：  ×2";
inline constexpr const char *kSheetHardBomb = "硬炸：  ×4";
inline constexpr const char *kSheetPlainBomb = "炸弹：  ×2";
inline constexpr const char *kSheetWildRocket = "      火箭： ×4";
inline constexpr const char *kSheetRocket = "      火箭： ×2";
inline constexpr const char *kSheetLandlordSwept = "  地主打的： ×2";
inline constexpr const char *kSheetLandlordWasSwept = "地主被打的： ×2";
inline constexpr const char *kSheetKick = "    踢一脚： ×2";
inline constexpr const char *kSheetKickBack = "  反踢一脚： ×2";
inline constexpr const char *kSheetKickAgain = "  再踢一脚： ×2";
inline constexpr const char *kSheetKickBackAgain = "再反踢一脚： ×2";
inline constexpr const char *kSheetSpacer = " ";
inline constexpr const char *kSheetTotal = "   总分：";
inline constexpr const char *kSheetFinal = " 最终分：";
inline constexpr const char *kSheetCapped = "   封  顶";
inline constexpr const char *kSheetTax = "   扣税：3%";
inline constexpr const char *kPressContinue = "请点击【继续】按钮继续游戏！";
// The records window and its file.
inline constexpr const char *kRecordsTitle = "牌局记录";
inline constexpr const char *kRecordsGameColumn = "局数";
inline constexpr const char *kRecordsNotWritten = "牌局记录无法保存，本桌的牌局将不能回看！";
inline constexpr const char *kStatisticsNotWritten =
    "战绩统计无法保存（统计文件损坏或被占用），本局未计入战绩统计。";
// The statistics window. %1, %2, ... stand for the numbers, in order.
inline constexpr const char *kStatisticsButton = "战绩统计";
inline constexpr const char *kStatisticsTitle = "战绩统计";
inline constexpr const char *kStatisticsPlayer = "玩家：%1";
inline constexpr const char *kStatisticsUnreadable = "战绩统计无法读取（统计文件损坏或被占用）。";
inline constexpr const char *kStatisticsGames = "总局数";
inline constexpr const char *kStatisticsLandlord = "当地主";
inline constexpr const char *kStatisticsFarmer = "当农民";
inline constexpr const char *kStatisticsRole = "胜 %1 负 %2，胜率 %3";
inline constexpr const char *kStatisticsRate = "%1%（%2 局）";
inline constexpr const char *kStatisticsNoRate = "—（0 局）";
inline constexpr const char *kStatisticsGoldWon = "赢得金币";
inline constexpr const char *kStatisticsGoldLost = "输掉金币";
inline constexpr const char *kStatisticsGoldNet = "净输赢";
inline constexpr const char *kStatisticsStreaks = "最长连胜 / 连败";
inline constexpr const char *kStatisticsStreaksValue = "%1 局 / %2 局";
inline constexpr const char *kStatisticsBombs = "炸弹 / 火箭";
inline constexpr const char *kStatisticsBombsValue = "%1 个 / %2 个";
inline constexpr const char *kStatisticsSprings = "春天 / 反春";
inline constexpr const char *kStatisticsSpringsValue = "%1 次 / %2 次";
inline constexpr const char *kStatisticsKicks = "踢牌";
inline constexpr const char *kStatisticsKicksValue = "%1 次，踢牌的局胜 %2 负 %3";
inline constexpr const char *kStatisticsLength = "平均每局用时";
inline constexpr const char *kStatisticsLengthValue = "%1 分 %2 秒（%3 局）";
inline constexpr const char *kStatisticsNoLength = "—";
inline constexpr const char *kStatisticsPractice = "练习局 %1 局，不计入以上统计";
inline constexpr const char *kStatisticsUnit = " 局";
inline constexpr const char *kStatisticsGoldPlot = "最近 %1 局金币累计";
inline constexpr const char *kStatisticsNoGames = "还没有对局";
inline constexpr const char *kStatisticsRatePlot = "每 %1 局胜率（红：地主，蓝：农民）";
inline constexpr const char *kStatisticsReset = "重置统计";
inline constexpr const char *kStatisticsClose = "关闭";
inline constexpr const char *kStatisticsResetQuestion =
    "确定要清除玩家 %1 的全部战绩统计吗？清除后无法恢复。";
inline constexpr const char *kStatisticsResetFailed = "战绩统计未能清除（统计文件损坏或被占用）。";
// Auto-play: its button, while on and off, and the sign at the local seat.
inline constexpr const char *kAutoPlay = "托管";
inline constexpr const char *kAutoPlayCancel = "取消托管";
inline constexpr const char *kAutoPlayOn = "托管中";
// A level's name: "第" + numeral + "级".
inline constexpr const char *kLevelBefore = "第";
inline constexpr const char *kLevelAfter = "级";
inline constexpr const char *kNumeralTen = "十";
inline constexpr const char *kNumeralDigits[10] = {"",   "一", "二", "三", "四",
                                                   "五", "六", "七", "八", "九"};
// The card counter: its title, its ranks 3 .. big joker and its wild cards.
inline constexpr const char *kCounterTitle = "记牌助手：未见的牌";
inline constexpr const char *kCounterRanks[15] = {"3", "4", "5", "6", "7", "8",    "9",   "10",
                                                  "J", "Q", "K", "A", "2", "小王", "大王"};
inline constexpr const char *kCounterWild = "癞子";

// The replay of a finished game and its way in from the records window.
inline constexpr const char *kReplayTitle = "牌局回放";
inline constexpr const char *kReplayFirst = "开头";
inline constexpr const char *kReplayPrevious = "上一步";
inline constexpr const char *kReplayPlay = "播放";
inline constexpr const char *kReplayPause = "暂停";
inline constexpr const char *kReplayNext = "下一步";
inline constexpr const char *kReplayLast = "结尾";
// "第 N 步 / 共 M 步"
inline constexpr const char *kReplayStepBefore = "第 ";
inline constexpr const char *kReplayStepMiddle = " 步 / 共 ";
inline constexpr const char *kReplayStepAfter = " 步";
// "记录在第 N 步后损坏，只能回放到这里"
inline constexpr const char *kReplayDamagedBefore = "记录在第 ";
inline constexpr const char *kReplayDamagedAfter = " 步后损坏，只能回放到这里";
inline constexpr const char *kReplayButton = "回放上一局";
// The move list: its columns, a pass, the mark after a wild card's reading
// ("7(癞)") and before a multiplier.
inline constexpr const char *kReplaySeatColumn = "座位";
inline constexpr const char *kReplayPlayColumn = "出牌";
inline constexpr const char *kReplayMultiplierColumn = "倍数";
inline constexpr const char *kReplayPass = "过";
inline constexpr const char *kReplayWildMark = "(癞)";
inline constexpr const char *kReplayTimes = "×";
// The analysis beside the local seat's moves: what the bot would have played,
// and the side's chance to win with its play and with the one made.
inline constexpr const char *kReplayAdviceColumn = "电脑建议";
inline constexpr const char *kReplaySameAsMade = "相同";
inline constexpr const char *kReplayChanceTip = "胜率：电脑的出法 ";
inline constexpr const char *kReplayChanceTipMine = "，你的出法 ";
inline constexpr const char *kReplayAnalysing = "分析中";
// The play speeds, as the bar shows them.
inline constexpr const char *kReplaySpeeds[4] = {"0.5x", "1x", "2x", "4x"};

}  // namespace tw::texts
