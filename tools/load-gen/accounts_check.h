// The judgement of the accounts after a load run: the gold each account
// should hold from the sheets its player saw, against what the database
// holds. Plain data in, a list of faults out.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tw::loadgen {

// The tax a sheet's winners paid could be this, given their final amounts:
// each winner pays 3% of what it won, rounded to the nearest coin, so a
// final f came from a win of about f / 0.97.
bool TaxIsPlausible(const std::vector<std::int64_t> &finals);

// One table whose game was running when the server died: its sheet may have
// been written without reaching the players.
struct TableInFlight {
    std::array<std::string, 3> LoginIds;
    // A player already had the sheet, so the server must have written it.
    bool SheetDelivered = false;
};

struct AccountsVerdict {
    std::vector<std::string> Faults;
    // Tables whose sheet was written but never reached the players; their
    // accounts' new gold is taken as expected from now on.
    int SheetsWrittenUnseen = 0;
};

// expected: the gold each login id should hold from what its player saw.
// stored: the gold rows of the database (a login id missing there is lost).
// inFlight: tables whose game was cut by a kill (empty after a clean end);
// each is either untouched or moved by one whole sheet (all three accounts,
// finals that sum to minus a plausible tax), never part of one.
// expected is updated for the tables whose unseen sheet was written.
AccountsVerdict CheckAccounts(std::map<std::string, std::int64_t> &expected,
                              const std::map<std::string, std::int64_t> &stored,
                              const std::vector<TableInFlight> &inFlight);

}  // namespace tw::loadgen
