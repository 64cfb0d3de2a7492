// The hover looks of the table's buttons.
#include "table/button_looks.h"

#include <span>

#include "client/client.h"
#include "table/picture_tables.h"
#include "table/player_card.h"

namespace tw::table {

namespace {

enum class Group { Tool, Play, Bid, Call, Kick };

struct GroupName {
    Group Which;
    const char *Name;
};

constexpr GroupName kGroups[] = {
    {Group::Tool, "AnNiu"},       {Group::Play, "Operation"},  {Group::Bid, "btnJiaofen"},
    {Group::Call, "CDjiaodizhu"}, {Group::Kick, "CDOpration"},
};

struct Looks {
    int Normal = 0;       // resource id
    int Highlighted = 0;  // resource id
};

template <std::size_t N>
Looks Entries(const std::array<int, N> &table, int normal, int highlighted) {
    return {PictureId(table, normal), PictureId(table, highlighted)};
}

// The two pictures of button `i` of a group.
Looks LooksOf(const Client &client, Group group, int i) {
    const PictureTables &pictures = client.table.Pictures;
    switch (group) {
        case Group::Tool: {
            // The start picture (4) is only the continue button's first look:
            // from the first hover on it shows the continue pictures.
            const int normal = i <= 1 ? 2 * i : (i == 2 ? 6 : 2 * i + 2);
            return Entries(pictures.ToolButtonIds, normal, normal + 1);
        }
        case Group::Play:
            // The small buttons' highlighted look is their grey picture.
            return i <= 2 ? Entries(pictures.PlayButtonIds, 3 * i, 3 * i + 1)
                          : Entries(pictures.PlayButtonIds, 2 * i + 3, 2 * i + 4);
        case Group::Bid:
            return i <= 2 ? Entries(pictures.BidButtonIds, 2 * i, 2 * i + 1)
                          : Entries(pictures.PlayButtonIds, 6, 7);
        case Group::Call:
            return Entries(pictures.ExtraIds, i == 0 ? 8 : 10, 2 * i + 9);
        case Group::Kick: {
            // Only a kick of level 1 has pictures; for the other levels the
            // load fails and the button keeps the picture it has.
            const int level = client.game.round.OfferedKick;
            return i == 0 ? Entries(pictures.ExtraIds, 2 * level - 2, 2 * level - 1)
                          : Entries(pictures.PlayButtonIds, 6, 7);
        }
    }
    return {};
}

std::span<bool> FlagsOf(Client &client, Group group) {
    HoverFlags &hover = client.table.Buttons.Hover;
    switch (group) {
        case Group::Tool:
            return hover.AnNiu;
        case Group::Play:
            return hover.Operation;
        case Group::Bid:
            return hover.btnJiaofen;
        case Group::Call:
            return hover.CDjiaodizhu;
        case Group::Kick:
            return hover.CDOpration;
    }
    return {};
}

const char *NameOf(Group group) {
    for (const GroupName &entry : kGroups) {
        if (entry.Which == group) {
            return entry.Name;
        }
    }
    return "";
}

void Highlight(Client &client, Group group, int index) {
    std::span<bool> flags = FlagsOf(client, group);
    if (index < 0 || static_cast<std::size_t>(index) >= flags.size()) {
        return;
    }
    platform::Element &button = client.forms.MainForm(NameOf(group), index);
    const Looks looks = LooksOf(client, group, index);
    // Other parts of the table put pictures into these buttons too (the
    // continue button after a game, the chat button's blink, a prompt that
    // opens): a set flag counts only while the highlighted picture is shown.
    bool &flag = flags[static_cast<std::size_t>(index)];
    if (flag && button.Picture == looks.Highlighted) {
        return;
    }
    flag = true;
    LoadResourcePicture(button, looks.Highlighted);
}

void RestoreGroup(Client &client, Group group) {
    std::span<bool> flags = FlagsOf(client, group);
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (!flags[i]) {
            continue;
        }
        flags[i] = false;
        const int index = static_cast<int>(i);
        LoadResourcePicture(client.forms.MainForm(NameOf(group), index),
                            LooksOf(client, group, index).Normal);
    }
}

}  // namespace

void Button_MouseMove(Client &client, const std::string &group, int index) {
    for (const GroupName &entry : kGroups) {
        if (group == entry.Name) {
            Highlight(client, entry.Which, index);
            return;
        }
    }
}

void RestoreButtonLooks(Client &client) {
    const platform::Form &main = client.forms.MainForm;
    RestoreGroup(client, Group::Tool);
    RestoreGroup(client, Group::Play);
    RestoreGroup(client, Group::Bid);
    if (main("CDjiaodizhu", 0).Visible) {
        RestoreGroup(client, Group::Call);
    }
    if (main("CDOpration", 0).Visible && client.game.round.OfferedKick != 0) {
        RestoreGroup(client, Group::Kick);
    }
    HidePlayerCard(client);
}

void WireHoverLooks(Client &client) {
    platform::Form &main = client.forms.MainForm;
    for (const GroupName &entry : kGroups) {
        main.OnMouseMove(entry.Name, [&client](platform::Element *button, int, int, int) {
            Button_MouseMove(client, button->Name, button->Index);
        });
    }
    // The background, the bottom bar and the table's own body (where the
    // background does not reach) restore the looks; the top bar only takes
    // the player card away.
    for (const char *background : {"Pic1", "imgDilan", ""}) {
        main.OnMouseMove(background, [&client](platform::Element *, int, int, int) {
            RestoreButtonLooks(client);
        });
    }
    main.OnMouseMove("imgDinglan",
                     [&client](platform::Element *, int, int, int) { HidePlayerCard(client); });
}

}  // namespace tw::table
