// The card counter beside the table and its remembered switch.
#include "cards/card_counter_panel.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cards/card_counter.h"
#include "client/client.h"
#include "client/texts.h"
#include "game/game_state.h"
#include "platform/profile_file.h"

namespace tw::cards {

namespace {

// Figures on the panel's dark glass: what is left reads bright, a rank that
// is gone reads dim.
constexpr std::uint32_t kLeftInk = 0xFFF2B0;
constexpr std::uint32_t kGoneInk = 0x6F7F78;
constexpr std::uint32_t kRankInk = 0xBFE8C8;
// The wild rank and the wild cards stand on a band of their own colour.
constexpr std::uint32_t kWildInk = 0xFFD75A;
constexpr std::uint32_t kWildBand = 0x6A2A12;
// The value read back from the settings file is this long at most.
constexpr std::size_t kSettingSize = 8;

bool PanelShown(const Client &client) {
    return client.cards.cardCounter.On && client.cards.cardCounter.Count.Counting;
}

void ShowCell(Client &client, int cell, const std::string &rank, int count, bool wild) {
    platform::Form &main = client.forms.MainForm;
    platform::Element &caption = main(kCounterRank, cell);
    platform::Element &figure = main(kCounterCount, cell);
    caption.Caption = rank;
    figure.Caption = std::to_string(count);
    caption.ForeColor = wild ? kWildInk : kRankInk;
    figure.ForeColor = count == 0 ? kGoneInk : (wild ? kWildInk : kLeftInk);
    for (platform::Element *element : {&caption, &figure}) {
        element->BackTransparent = !wild;
        element->BackColor = kWildBand;
        element->Visible = true;
    }
}

}  // namespace

void CountDealtHand(Client &client, const protocol::Deal &deal) {
    const int wild = std::min<int>(deal.WildCardCount, protocol::kMaxWildCards);
    CountDeal(
        client.cards.cardCounter.Count, deal.Hand,
        std::span<const rules::CardCode>(deal.WildCards.data(), static_cast<std::size_t>(wild)));
    ShowCardCounter(client);
}

void CountBottomCards(Client &client, int viewPos,
                      const std::array<protocol::WireCard, protocol::kBottomCards> &cards) {
    if (viewPos == 0) {
        CountSeen(client.cards.cardCounter.Count, cards);
    }
    // The wild cards are turned over with the bottom cards.
    ShowCardCounter(client);
}

void CountPlay(Client &client, const protocol::PlayReport &report) {
    const std::size_t count = std::min<std::size_t>(report.Count, report.Cards.size());
    CountSeen(client.cards.cardCounter.Count,
              std::span<const rules::CardCode>(report.Cards.data(), count));
    ShowCardCounter(client);
}

void CountRevealedHands(Client &client, const protocol::ScoreSheet &sheet) {
    const std::uint8_t own = game::OwnSeatMask(client.game);
    // Only both other hands together are all that was left unseen.
    std::array<bool, game::kSeats> shown{};
    std::vector<rules::CardCode> remaining;
    for (std::size_t h = 0; h < sheet.RevealedSeatMasks.size(); ++h) {
        const std::uint8_t mask = sheet.RevealedSeatMasks[h];
        if ((mask & 7) == 0) {
            continue;
        }
        const int viewPos = game::ViewPosOf(mask, own);
        if (viewPos == 0 || shown[static_cast<std::size_t>(viewPos)]) {
            continue;
        }
        shown[static_cast<std::size_t>(viewPos)] = true;
        remaining.insert(remaining.end(), sheet.RevealedCards[h].begin(),
                         sheet.RevealedCards[h].end());
    }
    if (shown[1] && shown[2]) {
        CountRevealed(client.cards.cardCounter.Count, remaining);
    }
    ShowCardCounter(client);
}

void ClearCardCounter(Client &client) {
    client.cards.cardCounter.Count = {};
    ShowCardCounter(client);
}

std::string SettingsFilePath(const Client &client) {
    return client.services.desktop.ConfigFolder() + "/" + kSettingsFileName;
}

void LoadCardCounterSetting(Client &client) {
    client.cards.cardCounter.On =
        platform::GetProfileString(SettingsFilePath(client), kCounterSection, kCounterKey, "0",
                                   kSettingSize) == "1";
    ShowCardCounter(client);
}

void SetCardCounterOn(Client &client, bool on) {
    client.cards.cardCounter.On = on;
    platform::WriteProfileString(SettingsFilePath(client), kCounterSection, kCounterKey,
                                 on ? "1" : "0");
    ShowCardCounter(client);
}

void ShowCardCounter(Client &client) {
    platform::Form &main = client.forms.MainForm;
    const bool shown = PanelShown(client);
    main(kCounterFace).Visible = shown;
    main(kCounterTitle).Visible = shown;
    for (int cell = 0; cell < kCounterCells; ++cell) {
        main(kCounterRank, cell).Visible = false;
        main(kCounterCount, cell).Visible = false;
    }
    if (!shown) {
        return;
    }
    const CardCounter &count = client.cards.cardCounter.Count;
    main(kCounterTitle).Caption = texts::kCounterTitle;
    // The table turns the wild cards over with the bottom cards, once the
    // landlord is known; till then the counter keeps them secret too, and
    // each counts under its own face.
    const bool wildShown = client.game.round.BottomCardsAdded;
    for (int cell = 0; cell < kCounterRanks; ++cell) {
        const int rank = rules::kLowestRank + cell;
        const bool wildRank = rank == count.WildRank;
        const int unseen =
            UnseenOfRank(count, rank) + (wildRank && !wildShown ? count.UnseenWild : 0);
        ShowCell(client, cell, texts::kCounterRanks[cell], unseen, wildRank && wildShown);
    }
    if (wildShown && count.WildRank != 0) {
        ShowCell(client, kWildCell, texts::kCounterWild, count.UnseenWild, true);
    }
}

}  // namespace tw::cards
