// The players' gold, points and statistics, and the store they are kept in
// (in memory here; sqlite_account_store.h keeps them across restarts).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tw::server {

struct Account {
    std::int64_t Gold = 0;
    std::int64_t Points = 0;
    std::int64_t Credit = 100;
    std::int32_t Logins = 0;
    std::int32_t Drops = 0;
    std::int32_t Wins = 0;
    std::int32_t Losses = 0;

    bool operator==(const Account &) const = default;
};

inline constexpr std::int64_t kStartingGold = 50000;

// The account of a login id seen for the first time.
inline Account NewAccount() {
    Account account;
    account.Gold = kStartingGold;
    return account;
}

class AccountStore {
public:
    virtual ~AccountStore() = default;
    // The account of a login id; a new one starts with kStartingGold.
    virtual Account Load(const std::string &loginId) = 0;
    virtual void Save(const std::string &loginId, const Account &account) = 0;
    // Accounts that change together, as the seats of one score sheet do: a
    // store that can writes all of them or none.
    virtual void SaveAll(const std::vector<std::pair<std::string, Account>> &changes) {
        for (const auto &[loginId, account] : changes) {
            Save(loginId, account);
        }
    }
};

class MemoryAccountStore : public AccountStore {
public:
    Account Load(const std::string &loginId) override;
    void Save(const std::string &loginId, const Account &account) override;

private:
    std::map<std::string, Account> accounts_;
};

}  // namespace tw::server
