// The accounts judgement of a load run.
#include "accounts_check.h"

#include <cmath>
#include <set>
#include <utility>

#include "scoring.h"

namespace tw::loadgen {

namespace {

// The tax a win of `won` pays: the server's rate, rounded to the nearest
// coin. Worked out here again rather than with the server's scoring code, so
// that a fault there shows as accounts that do not add up.
std::int64_t TaxOf(std::int64_t won) {
    return (won * server::kTaxPercent + 50) / 100;
}

// The taxes a winner with this final amount may have paid: two wins can
// end in the same final (49 and 50 both leave 48), so there may be two.
std::vector<std::int64_t> WinnerTaxes(std::int64_t amount) {
    std::vector<std::int64_t> taxes;
    const auto guess = static_cast<std::int64_t>(
        std::llround(static_cast<double>(amount) * 100 / (100 - server::kTaxPercent)));
    for (std::int64_t won = guess - 2; won <= guess + 2; ++won) {
        if (won - TaxOf(won) == amount) {
            taxes.push_back(won - amount);
        }
    }
    return taxes;
}

}  // namespace

bool TaxIsPlausible(const std::vector<std::int64_t> &finals) {
    std::int64_t sum = 0;
    // Every total the winners' taxes can make together.
    std::set<std::int64_t> totals = {0};
    for (std::int64_t amount : finals) {
        sum += amount;
        if (amount <= 0) {
            continue;
        }
        std::set<std::int64_t> next;
        for (std::int64_t total : totals) {
            for (std::int64_t tax : WinnerTaxes(amount)) {
                next.insert(total + tax);
            }
        }
        totals = std::move(next);
    }
    return totals.count(-sum) != 0;
}

AccountsVerdict CheckAccounts(std::map<std::string, std::int64_t> &expected,
                              const std::map<std::string, std::int64_t> &stored,
                              const std::vector<TableInFlight> &inFlight) {
    AccountsVerdict verdict;
    std::set<std::string> judgedAsTable;
    for (const TableInFlight &table : inFlight) {
        std::vector<std::int64_t> deltas;
        int moved = 0;
        bool complete = true;
        for (const std::string &id : table.LoginIds) {
            judgedAsTable.insert(id);
            const auto row = stored.find(id);
            const auto want = expected.find(id);
            if (row == stored.end() || want == expected.end()) {
                complete = false;
                continue;
            }
            deltas.push_back(row->second - want->second);
            moved += deltas.back() != 0 ? 1 : 0;
        }
        std::string names = table.LoginIds[0] + ", " + table.LoginIds[1] + ", " + table.LoginIds[2];
        if (!complete) {
            verdict.Faults.push_back("table of " + names + ": an account row is missing");
            continue;
        }
        if (moved == 0) {
            if (table.SheetDelivered) {
                verdict.Faults.push_back("table of " + names +
                                         ": a sheet reached a player but not the database");
            }
            continue;
        }
        if (moved != 3 || !TaxIsPlausible(deltas)) {
            std::string shown;
            for (std::int64_t delta : deltas) {
                shown += " " + std::to_string(delta);
            }
            verdict.Faults.push_back("table of " + names +
                                     ": its accounts moved by part of a sheet (gold changes" +
                                     shown + ")");
            continue;
        }
        ++verdict.SheetsWrittenUnseen;
        for (const std::string &id : table.LoginIds) {
            expected[id] = stored.at(id);
        }
    }
    for (const auto &[id, gold] : expected) {
        if (judgedAsTable.count(id) != 0) {
            continue;
        }
        const auto row = stored.find(id);
        if (row == stored.end()) {
            verdict.Faults.push_back(id + ": the account row is lost");
        } else if (row->second != gold) {
            verdict.Faults.push_back(id + ": gold " + std::to_string(row->second) +
                                     " where the sheets say " + std::to_string(gold));
        }
    }
    return verdict;
}

}  // namespace tw::loadgen
