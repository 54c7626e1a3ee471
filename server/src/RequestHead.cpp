/*
 * Parses one request head from the front of a byte buffer, keeping no state between calls: until
 * the blank line arrives the answer is NeedMore, and the next call scans from the start again.
 * Then the line ends of the whole head are checked, next the request line, then each header line
 * in turn, and the first fault ends the reading with its status. The helpers work on views into
 * the caller's buffer; only what goes into RequestHead is copied.
 */
#include "RequestHead.h"

#include <algorithm>

namespace {
using Outcome = HeadReading::Outcome;

HeadReading Refuse(int status) { return {Outcome::Refused, 0, status}; }

bool IsTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar); }

// Visible characters, spaces and tabs: a stray CR, LF or NUL inside a value is how one reader's
// header becomes another reader's line.
bool IsFieldValue(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and fail
        // the 0x20 test.
        const auto byte = static_cast<unsigned char>(c);
        return byte == '\t' || (byte >= 0x20 && byte != 0x7f);
    });
}

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Setting bit 0x20 folds ASCII case: 'C' (0x43) and 'c' (0x63) compare equal. It would also match
// CR (0x0d) with '-' (0x2d), which the IsToken or IsFieldValue check before each call rules out.
bool NameIs(std::string_view name, std::string_view expected) {
    return name.size() == expected.size() && std::equal(name.begin(), name.end(), expected.begin(), [](char a, char b) {
               return (a | 0x20) == (b | 0x20);
           });
}

bool HasToken(std::string_view list, std::string_view token) {
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        if (NameIs(TrimSpaces(list.substr(0, comma)), token)) return true;
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    return false;
}

// A bare CR or LF is a line end to some readers and not to others.
bool LineEndsArePairs(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    }
    return true;
}

// "GET /path?query HTTP/1.1"; false when it is not of that form.
bool ReadRequestLine(std::string_view line, RequestHead& head) {
    const std::size_t first = line.find(' ');
    const std::size_t last = line.rfind(' ');
    // Equal positions mean a single space, so a line without a version is refused; a third space
    // ends up inside target and is refused below.
    if (first == std::string_view::npos || first == last) return false;
    const std::string_view method = line.substr(0, first);
    const std::string_view target = line.substr(first + 1, last - first - 1);
    const std::string_view version = line.substr(last + 1);
    if (!IsToken(method) || target.empty() || target.find(' ') != std::string_view::npos || !IsFieldValue(target))
        return false;
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return false;
    head.method = method;
    head.target = target;
    head.http10 = version == "HTTP/1.0";
    return true;
}
}  // namespace

HeadReading ReadRequestHead(std::string_view bytes, RequestHead& head) {
    const std::size_t end = bytes.find("\r\n\r\n");
    if (end == std::string_view::npos) return bytes.size() >= kMaxHeadBytes ? Refuse(431) : HeadReading{};
    // The blank line counts towards the limit: an end of 8188 is the last one accepted.
    if (end + 4 > kMaxHeadBytes) return Refuse(431);
    std::string_view rest = bytes.substr(0, end + 2);  // every line with its CRLF

    // Without the reset, a head reused for the next request would keep adding to the old
    // forwardedFor. After a refusal it can be partly filled.
    head = RequestHead{};
    auto nextLine = [&rest]() {
        const std::size_t crlf = rest.find("\r\n");
        const std::string_view line = rest.substr(0, crlf);
        // rest ends in CRLF until it is empty, so the find above succeeds for each line.
        rest.remove_prefix(crlf + 2);
        return line;
    };
    const std::string_view requestLine = nextLine();
    if (!LineEndsArePairs(bytes.substr(0, end + 2))) return Refuse(400);
    if (!ReadRequestLine(requestLine, head)) return Refuse(400);
    if (head.target.size() > kMaxTargetLength) return Refuse(414);

    bool seenContentLength = false;
    bool closeAsked = false;
    bool keepAliveAsked = false;
    std::size_t lines = 0;
    while (!rest.empty()) {
        if (++lines > kMaxHeaderLines) return Refuse(431);
        const std::string_view line = nextLine();
        const std::size_t colon = line.find(':');
        // A folded line (starting with a space) and a space before the colon are read two ways.
        if (colon == std::string_view::npos || !IsToken(line.substr(0, colon))) return Refuse(400);
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = TrimSpaces(line.substr(colon + 1));
        if (!IsFieldValue(value)) return Refuse(400);
        if (NameIs(name, "Content-Length")) {
            // A second line is refused even when equal to the first. The digits are never
            // converted, so no length can overflow: "000" passes as no body, "12" gets 413.
            if (seenContentLength || value.empty() ||
                !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return Refuse(400);
            seenContentLength = true;
            // The score request has no body: one sent along is refused unread.
            if (value.find_first_not_of('0') != std::string_view::npos) return Refuse(413);
        } else if (NameIs(name, "Transfer-Encoding")) {
            return Refuse(413);
        } else if (NameIs(name, "X-Forwarded-For")) {
            if (!head.forwardedFor.empty()) head.forwardedFor += ", ";
            head.forwardedFor += value;
        } else if (NameIs(name, "Connection")) {
            closeAsked |= HasToken(value, "close");
            keepAliveAsked |= HasToken(value, "keep-alive");
        }
    }
    // When both are sent, close wins over keep-alive, whatever their order.
    head.keepAlive = !closeAsked && (!head.http10 || keepAliveAsked);
    // For "GET / HTTP/1.1" and its blank line, end is 14 and consumed 18.
    return {Outcome::Complete, end + 4, 0};
}
