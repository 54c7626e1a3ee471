/*
 * Makes and checks ids of 12 random bytes plus the first 12 bytes of their HMAC-SHA256, written as
 * 48 hex digits. Issue signs with the first secret, and Verify decodes the id and recomputes the
 * tag under each secret. Both go through Sign, so a change there makes ids already issued fail.
 */
#include "PlayerIds.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace {
using Tag = std::array<unsigned char, EVP_MAX_MD_SIZE>;

// `random` must point at kRandomBytes bytes. SHA-256 fills 32 bytes of the tag; callers use the
// first kTagBytes.
Tag Sign(const std::string& secret, const unsigned char* random) {
    Tag tag{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()), random, PlayerIds::kRandomBytes, tag.data(),
         &length);
    return tag;
}

constexpr char kHex[] = "0123456789abcdef";

void AppendHex(std::string& out, const unsigned char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
    }
}

// Uppercase gives -1, so an id is accepted only in the spelling AppendHex writes.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

PlayerIds::PlayerIds(std::vector<std::string> secrets) : secrets_(std::move(secrets)) {
    // Issue takes front(), which needs a non-empty list.
    if (secrets_.empty()) throw std::invalid_argument("no id-signing secret");
}

std::string PlayerIds::Issue() const {
    std::array<unsigned char, kRandomBytes> random{};
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1)
        throw std::runtime_error("no random bytes for a player id");
    std::string id;
    id.reserve(kLength);
    AppendHex(id, random.data(), random.size());
    AppendHex(id, Sign(secrets_.front(), random.data()).data(), kTagBytes);
    return id;
}

bool PlayerIds::Verify(std::string_view id) const {
    // Checked first, as the loop below reads up to id[47].
    if (id.size() != kLength) return false;
    std::array<unsigned char, kRandomBytes + kTagBytes> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        int high = HexValue(id[2 * i]);
        int low = HexValue(id[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        // "a7" gives 10 * 16 + 7 = 167.
        bytes[i] = static_cast<unsigned char>(high * 16 + low);
    }
    bool accepted = false;
    // Every secret is tried, so the time taken does not tell which one (if any) matched.
    for (const std::string& secret : secrets_)
        accepted |= CRYPTO_memcmp(Sign(secret, bytes.data()).data(), bytes.data() + kRandomBytes, kTagBytes) == 0;
    return accepted;
}
