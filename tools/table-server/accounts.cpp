// Accounts in memory.
#include "accounts.h"

namespace tw::server {

// An unknown id is not stored: each Load gives a fresh NewAccount until Save records it.
Account MemoryAccountStore::Load(const std::string &loginId) {
    const auto found = accounts_.find(loginId);
    if (found != accounts_.end()) {
        return found->second;
    }
    return NewAccount();
}

void MemoryAccountStore::Save(const std::string &loginId, const Account &account) {
    accounts_[loginId] = account;
}

}  // namespace tw::server
