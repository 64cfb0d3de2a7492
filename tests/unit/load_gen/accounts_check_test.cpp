// The accounts judgement after a load run: exact gold where no game was under
// way, and for a table whose game the kill cut, either no change or one whole
// sheet, never part of one.
#include "accounts_check.h"

#include <gtest/gtest.h>

namespace tw::loadgen {
namespace {

TEST(AccountsCheck, ATaxIsPlausibleOnlyAsThreePercentOfEachWin) {
    // A landlord that lost 200 to two farmers who won 100 each and paid 3 each.
    EXPECT_TRUE(TaxIsPlausible({-200, 97, 97}));
    EXPECT_TRUE(TaxIsPlausible({194, -100, -100}));
    // 49 and 50 both leave 48 after the tax: a win of 50 paid 2.
    EXPECT_TRUE(TaxIsPlausible({-10, 48, -40}));
    EXPECT_TRUE(TaxIsPlausible({-10, 48, -39}));
    EXPECT_FALSE(TaxIsPlausible({-200, 100, 100}));  // no tax at all
    EXPECT_FALSE(TaxIsPlausible({-200, 97, 90}));    // more than 3% taken
    EXPECT_FALSE(TaxIsPlausible({-200, 97, 0}));
}

TEST(AccountsCheck, AKilledGameLeavesItsTableBeforeOrAfterNeverBetween) {
    const TableInFlight table{{"ann", "bob", "cid"}, false};
    struct Row {
        const char *name;
        std::map<std::string, std::int64_t> stored;
        bool delivered;
        int faults;
        int unseen;
    };
    const Row rows[] = {
        {"untouched", {{"ann", 1000}, {"bob", 1000}, {"cid", 1000}}, false, 0, 0},
        {"one whole sheet", {{"ann", 800}, {"bob", 1097}, {"cid", 1097}}, false, 0, 1},
        {"part of a sheet", {{"ann", 800}, {"bob", 1097}, {"cid", 1000}}, false, 1, 0},
        {"a row lost", {{"ann", 800}, {"bob", 1097}}, false, 1, 0},
        {"a sheet seen but not stored", {{"ann", 1000}, {"bob", 1000}, {"cid", 1000}}, true, 1, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        std::map<std::string, std::int64_t> expected = {
            {"ann", 1000}, {"bob", 1000}, {"cid", 1000}, {"dan", 500}};
        std::map<std::string, std::int64_t> stored = row.stored;
        stored["dan"] = 500;
        TableInFlight inFlight = table;
        inFlight.SheetDelivered = row.delivered;
        const AccountsVerdict verdict = CheckAccounts(expected, stored, {inFlight});
        EXPECT_EQ(static_cast<int>(verdict.Faults.size()), row.faults);
        EXPECT_EQ(verdict.SheetsWrittenUnseen, row.unseen);
        if (row.unseen == 1) {
            EXPECT_EQ(expected["ann"], 800);  // what the player expects from now on
        }
    }
}

TEST(AccountsCheck, AwayFromAnyCutGameEveryAccountMatchesItsSheets) {
    std::map<std::string, std::int64_t> expected = {{"ann", 1000}, {"bob", 900}, {"cid", 50}};
    const AccountsVerdict verdict = CheckAccounts(expected, {{"ann", 1000}, {"bob", 901}}, {});
    ASSERT_EQ(verdict.Faults.size(), 2u);
    EXPECT_NE(verdict.Faults[0].find("bob: gold 901 where the sheets say 900"), std::string::npos);
    EXPECT_NE(verdict.Faults[1].find("cid: the account row is lost"), std::string::npos);
}

}  // namespace
}  // namespace tw::loadgen
