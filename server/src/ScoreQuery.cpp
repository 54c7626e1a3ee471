/*
 * Splits a query at each '&' into key and value, and refuses the whole of it on the first bad or
 * repeated known key. ParseScore turns the text after "s=" into a number; its nullopt means junk,
 * while a score left unset in the result means that none was sent.
 */
#include "ScoreQuery.h"

namespace {
std::optional<std::int64_t> ParseScore(std::string_view text) {
    // Nine digits hold every valid score; more can only be junk (and could overflow).
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > kMaxScore) return std::nullopt;
    return value;
}
}  // namespace

std::optional<ScoreQuery> ParseScoreQuery(std::string_view query) {
    ScoreQuery parsed;
    bool seenPlayer = false;
    bool seenScore = false;
    while (true) {
        // Without a further '&' this is npos: substr then takes all that is left and the loop ends
        // below. An empty query makes one such pass and fails for want of "p".
        std::size_t end = query.find('&');
        std::string_view pair = query.substr(0, end);
        std::size_t equals = pair.find('=');
        std::string_view key = pair.substr(0, equals);
        std::string_view value = equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1);
        if (key == "p") {
            if (seenPlayer) return std::nullopt;
            seenPlayer = true;
            parsed.playerId = value;
        } else if (key == "s") {
            if (seenScore) return std::nullopt;
            seenScore = true;
            parsed.score = ParseScore(value);
            if (!parsed.score) return std::nullopt;
        } else if (key == "at") {
            if (parsed.allTime) return std::nullopt;
            parsed.allTime = true;
        }
        if (end == std::string_view::npos) break;
        query.remove_prefix(end + 1);
    }
    if (!seenPlayer) return std::nullopt;
    return parsed;
}
