// The words drawn into the table's pictures.
#pragma once

namespace tw::platform::qt::art::words {

// Ten words read in pairs by PaintToolButton through index / 2, so tool picture index 7 draws
// entry 3 in its highlighted look; only entry 0 is drawn on blue.
inline constexpr const char *kToolButtons[10] = {"发送", "聊天", "开始", "继续", "设置",
                                                 "隐藏", "战绩", "历史", "规则", "退出"};
inline constexpr const char *kOk = "确定";
inline constexpr const char *kCancel = "取消";
inline constexpr const char *kOff = "关闭";
inline constexpr const char *kOn = "开启";
inline constexpr const char *kBlueBackground = "蓝底";
inline constexpr const char *kGreenBackground = "绿底";
inline constexpr const char *kSoundSettings = "音效设置";
inline constexpr const char *kSettingsRows[6] = {"背景音乐", "系统声音", "功能声音",
                                                 "牌桌颜色", "记牌助手", "出牌建议"};
inline constexpr const char *kPlay = "出牌";
inline constexpr const char *kHint = "提示";
inline constexpr const char *kPass = "过";
inline constexpr const char *kSort = "排序";
inline constexpr const char *kPreviousTrick = "上一轮";
inline constexpr const char *kRestore = "恢复";
// PaintBidButton uses all three entries, while PaintBubble reads only the first two and shows
// kPass as its third bid bubble.
inline constexpr const char *kBids[3] = {"10分", "20分", "30分"};
// PaintBubble reads this word, the next two and kBubbleLandlord in this order through index % 4,
// so reordering them changes which bubble shows which word.
inline constexpr const char *kBubbleBlast = "轰炸";
inline constexpr const char *kBubbleBomb = "炸";
inline constexpr const char *kBubbleRocket = "火箭";
inline constexpr const char *kBubbleLandlord = "我做\n地主";
inline constexpr const char *kKick = "踢一脚";
// Holds the same word as kLandlord but is a separate constant; PaintExtra draws this one on its
// call-landlord button.
inline constexpr const char *kCallLandlord = "地主";
inline constexpr const char *kGiveUp = "放弃";
inline constexpr const char *kReady = "准备";
inline constexpr const char *kCurrentPlace = "当前位置";
inline constexpr const char *kBaseScore = "底分";
inline constexpr const char *kMultiplier = "当前\n倍数";
inline constexpr const char *kLandlord = "地主";
inline constexpr const char *kTime = "时\n间";  // stacked beside the clock face
inline constexpr const char *kWildCard = "癞子";
inline constexpr const char *kWildCardOfGame = "本局癞子";
inline constexpr const char *kBannerTitle = "Tarnwick 癞子斗地主";
inline constexpr const char *kBannerLine = "三人同桌 · 癞子百变 · 炸弹翻倍";
inline constexpr const char *kSmallJoker = "小王";
inline constexpr const char *kBigJoker = "大王";

}  // namespace tw::platform::qt::art::words
