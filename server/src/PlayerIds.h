#pragma once
// Player ids the server can check without storing them: random bits followed by a truncated
// HMAC of those bits. Letters and digits only, so the game sends them in a query unescaped.

#include <string>
#include <string_view>
#include <vector>

class PlayerIds {
public:
    // `secrets` newest first: new ids are signed with the first, every one of them is accepted,
    // so an old secret stays in the list until the ids it signed no longer matter.
    explicit PlayerIds(std::vector<std::string> secrets);

    std::string Issue() const;
    bool Verify(std::string_view id) const;

    static constexpr std::size_t kRandomBytes = 12;
    static constexpr std::size_t kTagBytes = 12;
    static constexpr std::size_t kLength = 2 * (kRandomBytes + kTagBytes);

private:
    std::vector<std::string> secrets_;
};
