/*
 * Checks which address is taken as the client's: the peer itself unless it is a listed proxy, else
 * the last forwarded entry, passing over a listed proxy that follows the client's.
 */
#include <gtest/gtest.h>

#include "ClientAddress.h"

namespace {
struct AddressCase {
    const char* peer;
    const char* forwardedFor;
    const char* expected;
};

TEST(ClientAddress, BelievesTheForwardingHeaderOnlyFromTrustedProxies) {
    const std::vector<std::string> trusted{"10.0.0.1", "10.0.0.2"};
    const AddressCase cases[] = {
        {"198.51.100.4", "203.0.113.9", "198.51.100.4"},  // a client posing as a proxy
        {"10.0.0.1", "203.0.113.9", "203.0.113.9"},
        {"10.0.0.1", "1.2.3.4, 203.0.113.9", "203.0.113.9"},  // the client wrote the first entry itself
        {"10.0.0.1", "1.2.3.4, 203.0.113.9, 10.0.0.2", "203.0.113.9"},  // two proxies in a row
        {"10.0.0.1", "", "10.0.0.1"},
        {"10.0.0.1", "10.0.0.2", "10.0.0.2"},
        {"10.0.0.1", " 203.0.113.9 ,", "203.0.113.9"},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(std::string(c.peer) + " / " + c.forwardedFor);
        EXPECT_EQ(ClientAddress(c.peer, c.forwardedFor, trusted), c.expected);
    }
    // With no trusted proxies the header counts for nothing, even from a peer that was believed
    // above.
    EXPECT_EQ(ClientAddress("10.0.0.1", "203.0.113.9", {}), "10.0.0.1");
}
}  // namespace
