#include <gtest/gtest.h>

#include "KeySlot.h"

namespace {
TEST(KeySlot, HashesTheTagOrTheWholeKey) {
    struct Case {
        const char* key;
        int slot;
    };
    const Case cases[] = {
        {"123456789", 0x31c3},  // the CRC's own check value
        {"foo", 12182},
        {"{foo}.anything", 12182},
        {"zelto:{foo}:rate:new", 12182},
    };
    for (const Case& c : cases) EXPECT_EQ(KeySlot(c.key), c.slot) << c.key;
    // An empty tag hashes the whole key; the first closing brace ends a tag.
    EXPECT_NE(KeySlot("foo{}{bar}"), KeySlot("bar"));
    EXPECT_EQ(KeySlot("foo{{bar}}zap"), KeySlot("{bar"));
    EXPECT_EQ(KeySlot("zelto:{alltime}"), KeySlot("zelto:{alltime}:rate:new:203.0.113.7:1"));
}
}  // namespace
