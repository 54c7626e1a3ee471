/*
 * Checks that a player id can be verified from the id and the secrets alone: one PlayerIds object
 * accepts what another issued when they share the signing secret, and refuses it otherwise. The
 * tests cover fresh ids, altered ones and a change of secret.
 */
#include <gtest/gtest.h>

#include <set>

#include "PlayerIds.h"

namespace {
const std::string kOld = "old-secret-0123456789";
const std::string kNew = "new-secret-9876543210";

TEST(PlayerIds, IssuedIdsAreShortAlphanumericDistinctAndVerified) {
    PlayerIds ids({kNew});
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string id = ids.Issue();
        ASSERT_LE(id.size(), 64u);
        for (char c : id) ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << id;
        EXPECT_TRUE(ids.Verify(id)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(PlayerIds, EveryAlteredCharacterIsRefused) {
    PlayerIds ids({kNew});
    const std::string id = ids.Issue();
    for (std::size_t i = 0; i < id.size(); ++i) {
        std::string altered = id;
        // The replacement must differ from what stood there: '0' becomes '1' and anything else
        // becomes '0'.
        altered[i] = altered[i] == '0' ? '1' : '0';
        EXPECT_FALSE(ids.Verify(altered)) << "position " << i;
    }
    std::string upper = id;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string forgeries[] = {std::string(PlayerIds::kLength, '0'), id.substr(1), id + "0", std::string(), upper};
    for (const std::string& forged : forgeries) {
        // An id that happens to hold no lowercase letter equals its uppercase copy, which is then
        // no forgery and would verify.
        if (forged == id) continue;
        EXPECT_FALSE(ids.Verify(forged)) << forged;
    }
}

TEST(PlayerIds, RotationKeepsOldIdsAndSignsWithTheNewestSecret) {
    const std::string signedByOld = PlayerIds({kOld}).Issue();
    // Order matters: the first secret signs, while the later one still verifies ids issued before
    // the change.
    PlayerIds rotated({kNew, kOld});
    EXPECT_TRUE(rotated.Verify(signedByOld));
    const std::string signedAfterRotation = rotated.Issue();
    EXPECT_TRUE(PlayerIds({kNew}).Verify(signedAfterRotation));
    EXPECT_FALSE(PlayerIds({kOld}).Verify(signedAfterRotation));
    EXPECT_FALSE(PlayerIds({"another-secret-000000"}).Verify(signedByOld));
}
}  // namespace
