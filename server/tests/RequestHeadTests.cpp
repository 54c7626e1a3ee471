/*
 * Gives ReadRequestHead raw bytes, with no socket involved, and checks its three outcomes: a
 * complete head with the values read from it, a partial head that needs more bytes, and a refused
 * head with its HTTP status. Each table row is read into a fresh RequestHead, so nothing carries
 * over from the row before.
 */
#include <gtest/gtest.h>

#include "RequestHead.h"

namespace {
using Outcome = HeadReading::Outcome;

// HTTP/1.1 keeps the connection unless a Connection token says close, and HTTP/1.0 closes it
// unless one says keep-alive; case does not matter. Repeated X-Forwarded-For lines are trimmed and
// joined by ", " in the order they came.
TEST(RequestHead, ReadsWhatTheGameAndProxiesSend) {
    struct Case {
        const char* bytes;
        bool keepAlive;
        const char* forwardedFor;
    };
    const Case cases[] = {
        {"GET /a?p= HTTP/1.1\r\nHost: x\r\n\r\n", true, ""},
        {"GET /a HTTP/1.1\r\nConnection: close\r\n\r\n", false, ""},
        {"GET /a HTTP/1.1\r\nconnection: Upgrade, Close\r\n\r\n", false, ""},
        {"GET /a HTTP/1.0\r\n\r\n", false, ""},
        {"GET /a HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", true, ""},
        {"GET /a HTTP/1.1\r\nContent-Length: 0\r\n\r\n", true, ""},
        {"GET /a HTTP/1.1\r\nX-Forwarded-For: 1.2.3.4\r\nx-forwarded-for:  5.6.7.8, 9.9.9.9 \r\n\r\n", true,
         "1.2.3.4, 5.6.7.8, 9.9.9.9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        RequestHead head;
        const std::string bytes = std::string(c.bytes) + "GET /next HTTP/1.1\r\n";
        const HeadReading reading = ReadRequestHead(bytes, head);
        ASSERT_EQ(reading.outcome, Outcome::Complete);
        EXPECT_EQ(reading.consumed, std::string(c.bytes).size()) << "the next request is left for later";
        EXPECT_EQ(head.method, "GET");
        EXPECT_EQ(head.keepAlive, c.keepAlive);
        EXPECT_EQ(head.forwardedFor, c.forwardedFor);
    }
}

TEST(RequestHead, WaitsForTheEndOfTheHead) {
    RequestHead head;
    // The last partial stops one byte before the end of the blank line.
    for (const char* partial : {"", "GET /a HTTP/1.1\r\n", "GET /a HTTP/1.1\r\nHost: x\r\n\r"})
        EXPECT_EQ(ReadRequestHead(partial, head).outcome, Outcome::NeedMore) << partial;
}

TEST(RequestHead, RefusesWhatTwoReadersCouldSplitDifferently) {
    struct Case {
        const char* bytes;
        int status;
    };
    // A well-formed announcement of a body gives 413, and a head that is malformed or ambiguous
    // gives 400. Two Content-Length lines are refused even when both say 0.
    const Case cases[] = {
        {"GET /a HTTP/1.1\r\nContent-Length: 5\r\n\r\n", 413},
        {"GET /a HTTP/1.1\r\nContent-Length: 0\r\nContent-Length: 5\r\n\r\n", 400},
        {"GET /a HTTP/1.1\r\nContent-Length: 0\r\ncontent-length: 0\r\n\r\n", 400},
        {"GET /a HTTP/1.1\r\nContent-Length: +5\r\n\r\n", 400},
        {"GET /a HTTP/1.1\r\nContent-Length: 5, 5\r\n\r\n", 400},
        {"GET /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 413},
        {"GET /a HTTP/1.1\r\nTransfer-Encoding: identity\r\n\r\n", 413},
        {"GET /a HTTP/1.1\nHost: x\r\n\r\n", 400},
        {"GET /a HTTP/1.1\r\nHost: x\rX: y\r\n\r\n", 400},
        {"GET /a HTTP/1.1\r\nHost : x\r\n\r\n", 400},
        {"GET /a HTTP/1.1\r\nHost: x\r\n folded\r\n\r\n", 400},
        {"GET /a HTTP/1.1\r\nNo colon\r\n\r\n", 400},
        {"GET  /a HTTP/1.1\r\n\r\n", 400},
        {"GET /a HTTP/1.2\r\n\r\n", 400},
        {"\r\nGET /a HTTP/1.1\r\n\r\n", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        RequestHead head;
        const HeadReading reading = ReadRequestHead(c.bytes, head);
        EXPECT_EQ(reading.outcome, Outcome::Refused);
        EXPECT_EQ(reading.status, c.status);
    }
    // A NUL in a value is refused, not cut short.
    RequestHead head;
    // The length is given because a string built from the pointer alone would end at the NUL: 17
    // bytes of request line, 6 of header and 4 of line ends.
    const std::string withNul("GET /a HTTP/1.1\r\nX: a\0b\r\n\r\n", 27);
    EXPECT_EQ(ReadRequestHead(withNul, head).status, 400);
}
}  // namespace
