// The program's pictures: which resource ids exist and at what size, and the
// design-time pictures that belong to the table window itself.
#pragma once

#include <array>
#include <optional>

namespace tw::platform {

struct PictureSize {
    int Width = 0;
    int Height = 0;
    friend constexpr bool operator==(const PictureSize &, const PictureSize &) = default;
};

// Fanned card backs of an opponent's hand, one to twenty cards: light backs
// (ids 130..149) and dark-blue backs (ids 260..279).
inline constexpr std::array<PictureSize, 20> kLightFanSizes{{
    {78, 103},  {92, 107},  {108, 113}, {119, 116}, {132, 122}, {142, 123}, {154, 128},
    {166, 129}, {175, 132}, {183, 135}, {193, 136}, {197, 137}, {204, 141}, {209, 140},
    {211, 143}, {213, 144}, {214, 145}, {215, 147}, {215, 148}, {215, 148},
}};
inline constexpr std::array<PictureSize, 20> kDarkFanSizes{{
    {78, 103},  {97, 110},  {116, 114}, {134, 119}, {151, 122}, {165, 126}, {177, 129},
    {187, 133}, {196, 136}, {203, 140}, {209, 144}, {217, 146}, {221, 150}, {224, 153},
    {228, 157}, {229, 159}, {229, 161}, {230, 165}, {230, 169}, {230, 169},
}};

inline constexpr PictureSize kLargeCard{92, 122};
inline constexpr PictureSize kSmallCard{72, 95};
inline constexpr PictureSize kCardBack{78, 103};
inline constexpr int kCardBackId = 18;
inline constexpr int kFirstLightFan = 130;
inline constexpr int kFirstDarkFan = 260;

// The size of resource picture `id`, or nothing when no such resource exists.
constexpr std::optional<PictureSize> ResourcePictureSize(int id) {
    auto in = [id](int first, int last) { return id >= first && id <= last; };
    if (id == kCardBackId) {
        return kCardBack;
    }
    if (in(3, 31) || in(35, 47) || in(51, 63)) {
        return kLargeCard;  // large faces: diamonds with both jokers, clubs, hearts, spades
    }
    if (in(130, 149)) {
        return kLightFanSizes[static_cast<std::size_t>(id - kFirstLightFan)];
    }
    if (in(150, 151)) {
        return PictureSize{48, 30};  // send button, one size in both layouts
    }
    if (in(152, 169)) {
        return PictureSize{55, 31};  // large tool buttons
    }
    if (in(170, 173)) {
        return PictureSize{70, 29};  // dialog OK and cancel
    }
    if (in(174, 177)) {
        return PictureSize{64, 26};  // dialog switches
    }
    if (in(178, 186)) {
        return PictureSize{66, 38};  // play, hint, pass
    }
    if (in(187, 192)) {
        return PictureSize{62, 25};  // sort, previous trick, restore
    }
    if (in(212, 217)) {
        return PictureSize{62, 34};  // points bids
    }
    if (in(218, 238)) {
        return PictureSize{84, 84};  // speech bubbles
    }
    if (in(240, 259)) {
        return PictureSize{85, 90};  // player faces
    }
    if (in(260, 279)) {
        return kDarkFanSizes[static_cast<std::size_t>(id - kFirstDarkFan)];
    }
    if (in(280, 282)) {
        return PictureSize{70, 29};  // ready signs
    }
    if (in(283, 300)) {
        return PictureSize{43, 24};  // small tool buttons
    }
    if (in(301, 354)) {
        return kSmallCard;
    }
    if (in(360, 361) || in(368, 371)) {
        return PictureSize{66, 38};  // kick, landlord, give up
    }
    if (in(378, 379)) {
        return PictureSize{215, 141};  // kick bubbles of the two opponents
    }
    return std::nullopt;
}

// Pictures stored with the table window at design time. Their ids lie outside
// the resource range, so that no resource lookup can ever reach them.
namespace design {
inline constexpr int kGreenTable = 1001;  // Pic1 and pic3
inline constexpr int kSmallTable = 1002;  // Pic2
inline constexpr int kBlueTable = 1003;   // pic4
inline constexpr int kTopBar = 1004;
inline constexpr int kBottomBar = 1005;
inline constexpr int kBanner = 1006;
inline constexpr int kPlacePanel = 1007;
inline constexpr int kWildFrame = 1008;
inline constexpr int kBaseScorePanel = 1009;
inline constexpr int kMultiplierPanel = 1010;
inline constexpr int kLandlordFigure = 1011;
inline constexpr int kOkSign = 1012;
inline constexpr int kEmptyBubble = 1013;  // + ViewPos 0..2
inline constexpr int kMascot = 1016;
inline constexpr int kClockPanel = 1017;
inline constexpr int kWildPanel = 1018;
inline constexpr int kDialogFace = 1019;       // the face of the small dialogs over the table
inline constexpr int kSettingsFace = 1020;     // the sound settings dialog
inline constexpr int kSettingsCaption = 1021;  // + row 0..5 of the sound settings
inline constexpr int kFirst = kGreenTable;
inline constexpr int kLast = kSettingsCaption + 5;
}  // namespace design

constexpr std::optional<PictureSize> DesignPictureSize(int id) {
    switch (id) {
        case design::kGreenTable:
        case design::kBlueTable:
            return PictureSize{1024, 768};
        case design::kSmallTable:
            return PictureSize{800, 600};
        case design::kTopBar:
            return PictureSize{1024, 96};
        case design::kBottomBar:
            return PictureSize{1024, 117};
        case design::kBanner:
            return PictureSize{300, 75};
        case design::kPlacePanel:
            return PictureSize{190, 41};
        case design::kWildFrame:
            return PictureSize{80, 107};
        case design::kBaseScorePanel:
        case design::kMultiplierPanel:
            return PictureSize{80, 40};
        case design::kLandlordFigure:
            return PictureSize{50, 59};
        case design::kOkSign:
            return PictureSize{70, 29};
        case design::kEmptyBubble:
        case design::kEmptyBubble + 1:
        case design::kEmptyBubble + 2:
            return PictureSize{84, 84};
        case design::kMascot:
            return PictureSize{82, 80};
        case design::kClockPanel:
            return PictureSize{81, 38};
        case design::kWildPanel:
            return PictureSize{90, 145};
        case design::kDialogFace:
            return PictureSize{320, 150};
        case design::kSettingsFace:
            return PictureSize{220, 373};
        case design::kSettingsCaption:
        case design::kSettingsCaption + 1:
        case design::kSettingsCaption + 2:
        case design::kSettingsCaption + 3:
        case design::kSettingsCaption + 4:
        case design::kSettingsCaption + 5:
            return PictureSize{91, 35};
        default:
            return std::nullopt;
    }
}

// Any picture the view can show: a resource or a design-time picture.
constexpr std::optional<PictureSize> PictureSizeOf(int id) {
    if (auto size = ResourcePictureSize(id)) {
        return size;
    }
    return DesignPictureSize(id);
}

}  // namespace tw::platform
