// The table server in this process, on 127.0.0.1 with port 0, against
// scripted clients: login, seats and ViewPos, a whole game, reconnect with
// the session tag, leave, chat, refused logins and faults.
#include "table_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/rules/card.h"
#include "net/protocol/bidding_messages.h"
#include "net/protocol/chat_messages.h"
#include "net/protocol/deal_messages.h"
#include "net/protocol/kick_messages.h"
#include "net/protocol/play_messages.h"
#include "net/protocol/score_messages.h"
#include "net/protocol/seat_messages.h"
#include "net/protocol/session_messages.h"
#include "scripted_client.h"
#include "simulation.h"

namespace tw::server {
namespace {

namespace proto = tw::protocol;
using test::ScriptedClient;
using test::WaitFor;

int ViewPos(std::uint8_t mask, std::uint8_t own) {
    return (rules::HighBit(mask) - rules::HighBit(own) + 3) % 3;
}

ServerOptions FastOptions() {
    ServerOptions options;
    options.Port = 0;
    options.Seed = 11;
    options.BotDelay = std::chrono::milliseconds(0);
    options.BotFill = std::chrono::milliseconds(0);
    return options;
}

class TableServerTest : public ::testing::Test {
protected:
    void Start(ServerOptions options) {
        server_ = std::make_unique<TableServer>(
            std::move(options), std::make_unique<MemoryAccountStore>(),
            [this](const std::string &line) { log.push_back(line); });
        ASSERT_TRUE(server_->Listen());
    }
    std::unique_ptr<ScriptedClient> Client() {
        auto client = std::make_unique<ScriptedClient>(server_->Port());
        EXPECT_TRUE(client->Connected());
        return client;
    }
    bool Logged(const std::string &text) const {
        return std::any_of(log.begin(), log.end(), [&](const std::string &line) {
            return line.find(text) != std::string::npos;
        });
    }

    std::vector<std::string> log;
    // The clients' side of the wire has GBK converters of its own.
    platform::GbkCodec clientGbk;

private:
    std::unique_ptr<TableServer> server_;
};

// Plays one seat the simplest legal way: calls, declines kicks, leads its
// lowest card and passes otherwise. It reads only what the server sends.
class SimplePlayer {
public:
    // Handles the packets of `client` from `next` on; true once a score sheet came.
    bool Step(ScriptedClient &client) {
        for (; next_ < client.received.size(); ++next_) {
            const proto::Packet packet = client.received[next_];
            EXPECT_TRUE(packet[3] < 9 || packet[3] > 9 || DecodesCleanly(packet));
            switch (packet[proto::kMsgTypeAt]) {
                case proto::kSeatTaken:
                    own_ = packet[proto::kSeatAt];
                    break;
                case proto::kDeal: {
                    const proto::Deal deal = proto::Deal::Decode(packet);
                    hand_.assign(deal.Hand.begin(), deal.Hand.end());
                    ++deals;
                    break;
                }
                case proto::kCallLandlord: {
                    const proto::CallStage stage = proto::CallStage::Decode(packet);
                    if (stage.BottomCardMessage && stage.ReportedSeatMask == own_) {
                        hand_.insert(hand_.end(), stage.BottomCards.begin(),
                                     stage.BottomCards.end());
                    }
                    if (stage.Prompt != 0 && stage.Prompt != proto::CallStage::kEverybodyPassed &&
                        stage.AskedSeatMask == own_) {
                        Answer(client, proto::CallAnswer{own_, true}.Encode());
                    }
                    break;
                }
                case proto::kKick: {
                    const proto::KickReport report = proto::KickReport::Decode(packet);
                    if (report.OfferLevel != 0 && report.OfferSeatMask == own_) {
                        Answer(client, proto::KickAnswer{own_, proto::kKickDeclined}.Encode());
                    }
                    break;
                }
                case proto::kPlayReport: {
                    const proto::PlayReport report = proto::PlayReport::Decode(packet);
                    if (report.ActingSeatMask == own_) {
                        for (std::size_t k = 0; k < report.Count; ++k) {
                            std::erase_if(hand_, [&](rules::CardCode card) {
                                return rules::CardIdOf(card) == rules::CardIdOf(report.Cards[k]);
                            });
                        }
                        ownPlays += report.Count > 0 ? 1 : 0;
                    }
                    if (report.NextSeatMask == own_) {
                        Act(client, report.FreeLead);
                    }
                    break;
                }
                case proto::kScoreSheet:
                    sheet = proto::ScoreSheet::Decode(packet);
                    ++next_;
                    return true;
                default:
                    break;
            }
        }
        return false;
    }

    // Reads the packets of a new connection from its first one.
    void Reconnected() { next_ = 0; }
    const std::vector<rules::CardCode> &Hand() const { return hand_; }
    std::uint8_t Own() const { return own_; }

    // Called before the lead goes out: lets a test send something first.
    std::function<void(ScriptedClient &, const SimplePlayer &)> BeforeLead;
    // Reads what comes (the hand, the seat) without answering: the packets
    // of a line that went down before an answer could leave.
    bool Mute = false;
    std::optional<proto::ScoreSheet> sheet;
    int deals = 0;
    int ownPlays = 0;

    proto::PlayRequest LowestSingle() const {
        const rules::CardCode card =
            *std::min_element(hand_.begin(), hand_.end(), [](auto a, auto b) {
                return rules::HandSortKey(a, true) < rules::HandSortKey(b, true);
            });
        proto::PlayRequest play;
        play.SeatMask = own_;
        play.Kind = 1;
        play.Count = 1;
        play.CardIds[0] = static_cast<std::uint8_t>(rules::CardIdOf(card));
        if (rules::IsWild(card)) {
            play.WildCount = 1;
            play.WildRecords[0] = {
                static_cast<std::uint8_t>(rules::RankOf(card) * 16 + rules::SuitBitOf(card)),
                static_cast<std::uint8_t>(rules::RankOf(card)), 1,
                static_cast<std::uint8_t>(rules::CardIdOf(card))};
        }
        return play;
    }

private:
    void Act(ScriptedClient &client, bool freeLead) {
        if (!freeLead) {
            proto::PlayRequest pass;
            pass.SeatMask = own_;
            pass.IsPass = true;
            Answer(client, pass.Encode());
            return;
        }
        if (BeforeLead) {
            BeforeLead(client, *this);
            BeforeLead = nullptr;
        }
        Answer(client, LowestSingle().Encode());
    }
    void Answer(ScriptedClient &client, const proto::Packet &packet) {
        if (!Mute) {
            client.Send(packet);
        }
    }

    std::size_t next_ = 0;
    std::uint8_t own_ = 0;
    std::vector<rules::CardCode> hand_;
};

TEST_F(TableServerTest, ThreePeopleAreSeatedAndSeeEachSeatOnceFromTheirOwn) {
    ServerOptions options = FastOptions();
    options.BotFill = std::chrono::milliseconds(600000);  // no bots: three people fill the table
    options.FirstPane = "http://127.0.0.1/first";
    options.Game.TurnTime = std::chrono::seconds(25);
    options.IdleLimit = 3;
    Start(options);
    std::vector<std::unique_ptr<ScriptedClient>> clients;
    const std::vector<std::string> ids = {"ann", "bob", "cid"};
    for (const auto &id : ids) {
        clients.push_back(Client());
        clients.back()->Login(id);
        // Each waits for its own seat before the next one comes.
        ASSERT_TRUE(WaitFor([&] { return !clients.back()->OfType(proto::kSeatTaken).empty(); }));
    }
    for (std::size_t i = 0; i < clients.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        ScriptedClient &client = *clients[i];
        ASSERT_TRUE(WaitFor([&] { return client.OfType(proto::kSeatTaken).size() == 3; }));
        const proto::LoginResult result =
            proto::LoginResult::Decode(client.OfType(proto::kLogin).at(0));
        EXPECT_EQ(result.Result, proto::LoginResult::kAccepted);
        EXPECT_EQ(result.TurnTime, 25);
        EXPECT_EQ(result.IdleLimit, 3);
        EXPECT_EQ(result.FirstAddress, "http://127.0.0.1/first");
        // The tag is not 0, 0 and the same on every packet to this client.
        EXPECT_NE(client.tag, proto::SessionTag{});
        std::vector<int> viewPositions;
        std::uint8_t own = 0;
        for (const auto &packet : client.OfType(proto::kSeatTaken)) {
            const proto::SeatTaken seat = proto::SeatTaken::Decode(packet, clientGbk);
            EXPECT_EQ(proto::ReadSessionTag(packet), client.tag);
            own = own == 0 ? seat.OwnSeatMask : own;
            EXPECT_EQ(seat.OwnSeatMask, own);
            const int view = ViewPos(seat.SeatMask, own);
            viewPositions.push_back(view);
            EXPECT_EQ(seat.LoginId == ids[i], view == 0);
            EXPECT_EQ(seat.Profile.Nickname, seat.LoginId);
            EXPECT_EQ(seat.Profile.Gold, static_cast<std::uint64_t>(kStartingGold));
            EXPECT_EQ(seat.Profile.LevelTitle, "第一级");
        }
        std::sort(viewPositions.begin(), viewPositions.end());
        EXPECT_EQ(viewPositions, (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(own, 1 << i);
    }
    // A full table of people is dealt without bots.
    for (auto &client : clients) {
        EXPECT_TRUE(WaitFor([&] { return !client->OfType(proto::kDeal).empty(); }));
    }
}

TEST_F(TableServerTest, PeopleWhoAnswerAtOnceAreAnsweredAtOnceAndNeverSteppedIn) {
    ServerOptions options = FastOptions();
    options.BotFill = std::chrono::milliseconds(600000);  // three people, no bots
    options.Verbose = true;
    Start(options);
    std::vector<std::unique_ptr<ScriptedClient>> clients;
    std::vector<SimplePlayer> players(3);
    for (const std::string id : {"kim", "lee", "max"}) {
        clients.push_back(Client());
        clients.back()->Login(id);
        ASSERT_TRUE(WaitFor([&] { return !clients.back()->OfType(proto::kSeatTaken).empty(); }));
    }
    // The first asked calls, both farmers decline their kicks, and everybody
    // plays the game out. Each prompt would wait 15 s for a step-in, so a
    // server that sat on the answers would run past the guard.
    std::array<bool, 3> done{};
    ASSERT_TRUE(WaitFor([&] {
        for (std::size_t i = 0; i < 3; ++i) {
            done[i] = done[i] || players[i].Step(*clients[i]);
        }
        return done[0] && done[1] && done[2];
    }));
    const auto count = [this](const std::string &text) {
        return std::count_if(log.begin(), log.end(), [&](const std::string &line) {
            return line.find(text) != std::string::npos;
        });
    };
    EXPECT_EQ(count("call prompt: call"), 1);
    EXPECT_EQ(count("kick offer (level 1): decline"), 2);
    EXPECT_EQ(count("is landlord, base score 10"), 1);
    EXPECT_EQ(count("step-in:"), 0);
    EXPECT_EQ(count("bot:"), 0);
    // Every prompt named in the log was answered by its own person once.
    EXPECT_EQ(count("prompt: seat"), count("answer: seat"));
    EXPECT_EQ(count("rejected"), 0);
}

TEST_F(TableServerTest, RefusedLoginsGetTheirResultAndAreClosed) {
    struct Row {
        std::string name;
        int refuse;
        std::string secret;
        std::string key;
        int result;
    };
    const std::vector<Row> rows = {
        {"fault 2", 2, "", "k", 2},
        {"fault 7", 7, "", "k", 7},
        {"wrong key", 0, "sesame", "guess", 3},
        {"right key", 0, "sesame", "sesame", 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ServerOptions options = FastOptions();
        options.RefuseLogin = row.refuse;
        options.Secret = row.secret;
        Start(options);
        auto client = Client();
        client->Login("dee", row.key);
        std::size_t from = 0;
        const auto result = client->Next(proto::kLogin, from);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ((*result)[15], row.result);
        if (row.result != 1) {
            EXPECT_TRUE(client->Closed());
            EXPECT_TRUE(client->OfType(proto::kSeatTaken).empty());
        }
        // The key never reaches the log.
        for (const auto &line : log) {
            EXPECT_EQ(line.find("sesame"), std::string::npos) << line;
            EXPECT_EQ(line.find("guess"), std::string::npos) << line;
        }
    }
}

TEST_F(TableServerTest, ScriptedClientPlaysAWholeGameAgainstBots) {
    Start(FastOptions());
    auto client = Client();
    client->Login("eve");
    SimplePlayer player;
    // Before its first lead the client tries a card it does not hold, a
    // malformed play and a pass on a free lead: all three are refused and the
    // game waits for a real move.
    player.BeforeLead = [](ScriptedClient &c, const SimplePlayer &p) {
        proto::PlayRequest foreign = p.LowestSingle();
        foreign.CardIds[0] = 127;
        c.Send(foreign.Encode());
        proto::Packet empty = p.LowestSingle().Encode();
        empty[17] = 0;
        c.Send(empty);
        proto::PlayRequest pass;
        pass.SeatMask = p.Own();
        pass.IsPass = true;
        c.Send(pass.Encode());
    };
    ASSERT_TRUE(WaitFor([&] { return player.Step(*client); }));
    ASSERT_TRUE(player.sheet.has_value());
    EXPECT_EQ(player.deals, 1);
    EXPECT_GE(player.ownPlays, 1);
    EXPECT_TRUE(Logged("not in its hand"));
    EXPECT_TRUE(Logged("malformed"));
    EXPECT_TRUE(Logged("a pass on a free lead"));

    // The first play report after the lead prompt is the client's own lowest single.
    const auto reports = client->OfType(proto::kPlayReport);
    const auto firstPlay = std::find_if(reports.begin(), reports.end(),
                                        [](const proto::Packet &p) { return p[17] != 0; });
    ASSERT_NE(firstPlay, reports.end());
    EXPECT_EQ((*firstPlay)[6], player.Own());
    EXPECT_EQ((*firstPlay)[17], 1);

    // The sheet: one row per seat, money moves only by the tax, levels shown.
    const proto::ScoreSheet &sheet = *player.sheet;
    std::int64_t sum = 0;
    std::vector<int> masks;
    for (const auto &row : sheet.Rows) {
        sum += row.Final;
        masks.push_back(row.SeatMask);
        EXPECT_GE(row.Level, 1);
        EXPECT_LE(row.Level, 40);
        EXPECT_LE(std::llabs(row.Final), std::llabs(row.Total));
    }
    EXPECT_LE(sum, 0);
    std::sort(masks.begin(), masks.end());
    EXPECT_EQ(masks, (std::vector<int>{1, 2, 4}));
    // The two revealed hands are the other seats.
    EXPECT_NE(sheet.RevealedSeatMasks[0], player.Own());
    EXPECT_NE(sheet.RevealedSeatMasks[1], player.Own());
    EXPECT_NE(sheet.RevealedSeatMasks[0], sheet.RevealedSeatMasks[1]);

    // Ready for the next game: reported with 23 to the table, and dealt again.
    client->Send(proto::ReadyOrLeave{player.Own(), true}.Encode());
    ASSERT_TRUE(WaitFor([&] {
        player.Step(*client);
        return player.deals == 2;
    }));
    bool sawOwnReady = false;
    for (const auto &packet : client->OfType(proto::kReady)) {
        sawOwnReady |= proto::ReadyReport::Decode(packet).LoginId == "eve";
    }
    EXPECT_TRUE(sawOwnReady);
}

TEST_F(TableServerTest, AReconnectWithTheSessionTagResumesTheGame) {
    ServerOptions options = FastOptions();
    options.DropSeatAt = Moment::Deal;
    Start(options);
    auto first = Client();
    first->Login("fay");
    SimplePlayer player;
    ASSERT_TRUE(WaitFor([&] {
        player.Step(*first);
        return player.deals == 1;
    }));
    ASSERT_TRUE(first->Closed());
    const proto::SessionTag tag = first->tag;

    // A wrong tag is refused; the right one gets the seat back.
    auto stranger = Client();
    stranger->SendRaw(proto::LoginRequest{
        proto::kReconnect, "fay", "key", {tag.Low, static_cast<std::uint8_t>(tag.High ^ 1)}}
                          .Encode());
    std::size_t from = 0;
    const auto refused = stranger->Next(proto::kReconnectResult, from);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ((*refused)[15], 0);

    auto second = Client();
    second->SendRaw(proto::LoginRequest{proto::kReconnect, "fay", "key", tag}.Encode());
    from = 0;
    const auto accepted = second->Next(proto::kReconnectResult, from);
    ASSERT_TRUE(accepted.has_value());
    EXPECT_EQ((*accepted)[15], 1);
    // The rest of the game arrives on the new connection and the client plays it out.
    SimplePlayer resumed = player;
    resumed.Reconnected();
    ASSERT_TRUE(WaitFor([&] { return resumed.Step(*second); }));
    EXPECT_TRUE(resumed.sheet.has_value());
    // It answered its own prompts: it called, so it led at least once.
    EXPECT_GT(resumed.ownPlays, 0);
    EXPECT_TRUE(Logged("reconnect of 'fay' with"));
    EXPECT_EQ(second->tag, tag);
}

// What the verbose log says a seat held at the sheet.
std::optional<std::size_t> HeldAtSheet(const std::vector<std::string> &log, const std::string &id) {
    const std::string marker = "(" + id + ") holds ";
    for (const std::string &line : log) {
        const std::size_t at = line.find(marker);
        if (at != std::string::npos) {
            return std::stoul(line.substr(at + marker.size()));
        }
    }
    return std::nullopt;
}

std::size_t CountLogged(const std::vector<std::string> &log, const std::string &text) {
    return static_cast<std::size_t>(std::count_if(log.begin(), log.end(), [&](const auto &line) {
        return line.find(text) != std::string::npos;
    }));
}

// The server hangs up on the seat at each of a row's moments. The player
// reads what came before the hang-up, reconnects with its session tag (once
// more when the reconnect itself is hung up on right after its result) and
// plays the game out on the catch-up, which neither loses nor repeats a
// packet: the hand the player kept is the one the server holds.
TEST_F(TableServerTest, AHangUpAtEachMomentOfAGameIsRiddenOutWithTheCatchUp) {
    struct Row {
        std::vector<Moment> At;
        std::optional<std::uint8_t> LastType;  // what the dropped connection heard last
    };
    const Row rows[] = {
        {{Moment::Deal}, proto::kDeal},
        {{Moment::Call}, proto::kCallLandlord},
        {{Moment::Landlord}, proto::kCallLandlord},
        {{Moment::Kick}, proto::kKick},
        {{Moment::Play}, proto::kPlayReport},
        {{Moment::Chat}, proto::kChat},
        // The person's play arrives as the line goes down.
        {{Moment::Queued}, std::nullopt},
        // The catch-up of a reconnect that is hung up on waits for the next.
        {{Moment::Deal, Moment::Resume}, proto::kDeal},
    };
    for (const Row &row : rows) {
        std::string name;
        MomentSet moments;
        for (Moment moment : row.At) {
            name += std::string(name.empty() ? "" : ",") + MomentName(moment);
            moments.Add(moment);
        }
        SCOPED_TRACE(name);
        log.clear();
        ServerOptions options = FastOptions();
        options.DropSeatAt = moments;
        options.BotChat = "hi";
        options.Verbose = true;
        Start(options);
        auto first = Client();
        first->Login("fay");
        SimplePlayer player;
        ASSERT_TRUE(WaitFor([&] {
            if (Logged(std::string("dropped at ") + MomentName(row.At.front()))) {
                return true;
            }
            player.Step(*first);
            return false;
        }));
        ASSERT_TRUE(first->Closed());
        // What came before the hang-up is read, but its answers never left:
        // the server asks again what the catch-up does not settle.
        player.Mute = true;
        player.Step(*first);
        player.Mute = false;
        if (row.LastType) {
            // Nothing after the packet of the moment went down the dropped line.
            ASSERT_FALSE(first->received.empty());
            EXPECT_EQ(first->received.back()[proto::kMsgTypeAt], *row.LastType);
        }
        ASSERT_TRUE(WaitFor([&] { return Logged("connection lost during a game"); }));
        if (moments.Has(Moment::Queued)) {
            // The play on its way was handled once the line was gone, before
            // any reconnect.
            EXPECT_EQ(CountLogged(log, "(fay) play turn: "), 1u);
        }

        auto second = Client();
        second->SendRaw(proto::LoginRequest{proto::kReconnect, "fay", "key", first->tag}.Encode());
        if (moments.Has(Moment::Resume)) {
            // Accepted, and hung up on before any catch-up.
            ASSERT_TRUE(second->Closed());
            ASSERT_EQ(second->received.size(), 1u);
            EXPECT_EQ(second->received[0][proto::kMsgTypeAt], proto::kReconnectResult);
            EXPECT_EQ(second->received[0][15], 1);
            second = Client();
            second->SendRaw(
                proto::LoginRequest{proto::kReconnect, "fay", "key", first->tag}.Encode());
        }
        SimplePlayer resumed = player;
        resumed.Reconnected();
        ASSERT_TRUE(WaitFor([&] { return resumed.Step(*second); }));
        EXPECT_EQ(HeldAtSheet(log, "fay"), resumed.Hand().size());
        EXPECT_EQ(CountLogged(log, "connection lost during a game"), row.At.size());
        EXPECT_FALSE(Logged("rejected"));
        EXPECT_FALSE(Logged("step-in"));
        if (moments.Has(Moment::Queued)) {
            // The first play report of the catch-up is the one of that play.
            std::size_t from = 0;
            const auto report = second->Next(proto::kPlayReport, from);
            ASSERT_TRUE(report.has_value());
            EXPECT_EQ(proto::PlayReport::Decode(*report).ActingSeatMask, player.Own());
        }
    }
}

TEST(MomentListTest, ACommaSeparatedListNamesEachMomentOnce) {
    const auto moments = MomentsFromList("deal,kick,resume");
    ASSERT_TRUE(moments.has_value());
    for (Moment moment : {Moment::Deal, Moment::Kick, Moment::Resume}) {
        EXPECT_TRUE(moments->Has(moment)) << MomentName(moment);
    }
    EXPECT_FALSE(moments->Has(Moment::Play));
    EXPECT_FALSE(moments->Has(Moment::None));
    for (const char *bad : {"", "deal,", ",deal", "deal,,kick", "deal,never", "Deal"}) {
        EXPECT_FALSE(MomentsFromList(bad).has_value()) << bad;
    }
}

TEST_F(TableServerTest, AReconnectIsRefusedWhenTheFaultSaysSo) {
    ServerOptions options = FastOptions();
    options.DropSeatAt = Moment::Deal;
    options.RefuseReconnect = true;
    Start(options);
    auto first = Client();
    first->Login("gus");
    std::size_t from = 0;
    ASSERT_TRUE(first->Next(proto::kDeal, from).has_value());
    ASSERT_TRUE(first->Closed());
    auto second = Client();
    second->SendRaw(proto::LoginRequest{proto::kReconnect, "gus", "key", first->tag}.Encode());
    from = 0;
    const auto result = second->Next(proto::kReconnectResult, from);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ((*result)[15], 0);
    EXPECT_TRUE(second->Closed());
}

TEST_F(TableServerTest, ChatIsEchoedWithTheSpeakersSeatAndALeaveIsReported) {
    ServerOptions options = FastOptions();
    options.BotFill = std::chrono::milliseconds(600000);
    Start(options);
    auto hal = Client();
    hal->Login("hal");
    ASSERT_TRUE(WaitFor([&] { return hal->OfType(proto::kSeatTaken).size() == 1; }));
    auto ivy = Client();
    ivy->Login("ivy");
    ASSERT_TRUE(WaitFor([&] { return hal->OfType(proto::kSeatTaken).size() == 2; }));
    const std::uint8_t ivySeat =
        proto::SeatTaken::Decode(ivy->OfType(proto::kSeatTaken).at(0), clientGbk).OwnSeatMask;

    ivy->Send(proto::ChatLine{ivySeat, "你好 hal"}.Encode(clientGbk));
    for (ScriptedClient *client : {hal.get(), ivy.get()}) {
        std::size_t from = 0;
        const auto line = client->Next(proto::kChat, from);
        ASSERT_TRUE(line.has_value());
        const proto::ChatLine chat = proto::ChatLine::Decode(*line, clientGbk);
        EXPECT_EQ(chat.SeatMask, ivySeat);
        EXPECT_EQ(chat.Text, "你好 hal");
    }
    // A packet with a stale tag is ignored and logged.
    proto::Packet stale = proto::ChatLine{ivySeat, "stale"}.Encode(clientGbk);
    stale[260] ^= 0xFF;
    ivy->SendRaw(stale);

    ivy->Send(proto::ReadyOrLeave{ivySeat, false}.Encode());
    std::size_t from = 0;
    const auto left = hal->Next(proto::kSeatLeft, from);
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(proto::SeatLeft::Decode(*left).LoginId, "ivy");
    EXPECT_TRUE(Logged("stale session tag"));
    EXPECT_EQ(hal->OfType(proto::kChat).size(), 1u);
}

TEST_F(TableServerTest, TheUnstampedLeaveOfTheClientIsTakenDuringAGame) {
    ServerOptions options = FastOptions();
    options.BotDelay = std::chrono::milliseconds(60000);  // the game waits at the first bot
    Start(options);
    auto client = Client();
    client->Login("nan");
    std::size_t from = 0;
    ASSERT_TRUE(client->Next(proto::kDeal, from).has_value());
    const std::uint8_t own =
        proto::SeatTaken::Decode(client->OfType(proto::kSeatTaken).at(0), clientGbk).OwnSeatMask;
    // The client's leave goes straight to the socket with no session tag; a
    // ready packet must still carry it.
    client->SendRaw(proto::ReadyOrLeave{own, true}.Encode());
    client->SendRaw(proto::ReadyOrLeave{own, false}.Encode());
    ASSERT_TRUE(WaitFor([&] { return Logged("nan: leaves table 1"); }));
    EXPECT_TRUE(Logged("nan: MsgType 16 with a stale session tag: ignored"));
}

TEST_F(TableServerTest, TheMalformedFaultSendsAPacketNoDecoderAccepts) {
    ServerOptions options = FastOptions();
    options.MalformedAt = Moment::Deal;
    Start(options);
    auto client = Client();
    client->Login("jo");
    ASSERT_TRUE(WaitFor([&] { return client->OfType(proto::kDeal).size() >= 2; }));
    const auto deals = client->OfType(proto::kDeal);
    EXPECT_NO_THROW(proto::Deal::Decode(deals[0]));
    EXPECT_THROW(proto::Deal::Decode(deals[1]), proto::MalformedPacket);
}

}  // namespace
}  // namespace tw::server
