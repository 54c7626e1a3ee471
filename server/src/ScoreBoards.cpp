#include "ScoreBoards.h"

#include <hiredis/hiredis.h>
#include <openssl/sha.h>

#include <cstring>

// KEYS[1]: the board; KEYS[2], when given: the address's counter for this window.
// ARGV: player id, score or "", Unix time the board expires at or "0", limit, window seconds.
// Answers -1 when the address is over its limit (nothing stored), else {rank, players}.
const char* const kBoardScript = R"(
if KEYS[2] then
  local count = redis.call('INCR', KEYS[2])
  if count == 1 then redis.call('EXPIRE', KEYS[2], ARGV[5]) end
  if count > tonumber(ARGV[4]) then return -1 end
end
if ARGV[2] ~= '' then
  redis.call('ZADD', KEYS[1], 'GT', ARGV[2], ARGV[1])
  if ARGV[3] ~= '0' then redis.call('EXPIREAT', KEYS[1], ARGV[3]) end
end
local players = redis.call('ZCARD', KEYS[1])
local score = redis.call('ZSCORE', KEYS[1], ARGV[1])
if not score then return {0, players} end
return {redis.call('ZCOUNT', KEYS[1], '(' .. score, '+inf') + 1, players}
)";

namespace {
// The braces are a cluster hash tag: a board and its counters share a slot, boards do not.
const std::string kAllTimeBoard = "zelto:{alltime}";
std::string MonthlyBoard(const UtcMonth& month) { return "zelto:{month:" + month.key + "}"; }

const std::string& ScriptSha() {
    static const std::string sha = [] {
        unsigned char digest[SHA_DIGEST_LENGTH];
        SHA1(reinterpret_cast<const unsigned char*>(kBoardScript), std::strlen(kBoardScript), digest);
        std::string hex;
        for (unsigned char byte : digest) {
            hex += "0123456789abcdef"[byte >> 4];
            hex += "0123456789abcdef"[byte & 15];
        }
        return hex;
    }();
    return sha;
}

std::vector<std::string> RunScript(const std::string& board, const BoardsRequest& request, std::int64_t expireAt) {
    std::vector<std::string> command{"EVALSHA", ScriptSha()};
    const bool counted = !request.counter.name.empty();
    command.push_back(counted ? "2" : "1");
    command.push_back(board);
    if (counted) command.push_back(board + ":rate:" + request.counter.name);
    command.push_back(request.playerId);
    command.push_back(request.score ? std::to_string(*request.score) : "");
    command.push_back(std::to_string(expireAt));
    command.push_back(std::to_string(request.counter.limit));
    command.push_back(std::to_string(request.counter.windowSeconds));
    return command;
}

// A node that has not run the script since it started (or a failover) asks for its text once.
bool ScriptUnknown(const redisReply& reply) { return ErrorText(reply).starts_with("NOSCRIPT"); }

std::vector<std::string> WithScriptText(std::vector<std::string> command) {
    command[0] = "EVAL";
    command[1] = kBoardScript;
    return command;
}

// Reads one script reply into `standing`; false when it is not what the script answers.
bool ReadReply(const redisReply& reply, Standing& standing, bool& limited) {
    if (reply.type == REDIS_REPLY_INTEGER && reply.integer == -1) {
        limited = true;
        return true;
    }
    if (reply.type != REDIS_REPLY_ARRAY || reply.elements != 2) return false;
    for (std::size_t i = 0; i < 2; ++i)
        if (reply.element[i]->type != REDIS_REPLY_INTEGER) return false;
    standing.rank = reply.element[0]->integer;
    standing.players = reply.element[1]->integer;
    return true;
}

// One request's work on both boards: their answers, whichever comes first, make the request's
// answer once both are in.
struct Exchange {
    BoardsRequest request;
    bool stores = false;
    BoardsAnswer answer;
    int outstanding = 2;
    bool failed = false;
    BoardsCallback done;

    void Take(Reply reply, Standing& standing) {
        failed |= !reply || !ReadReply(*reply, standing, answer.limited);
        if (--outstanding > 0) return;
        done(failed ? std::nullopt : std::optional<BoardsAnswer>(answer));
    }
};

std::string BoardOf(const BoardsRequest& request, bool monthly) {
    return monthly ? MonthlyBoard(request.month) : kAllTimeBoard;
}
std::vector<std::string> ScriptOn(const BoardsRequest& request, bool monthly) {
    return RunScript(BoardOf(request, monthly), request, monthly ? request.month.expireAt : 0);
}

// The script on one board; a node that does not know it yet is sent its text, once. The command
// is made again for that rather than kept: a copy of every request's command would be for nothing.
void RunOnBoard(RedisRouter& redis, const std::shared_ptr<Exchange>& exchange, bool monthly) {
    const BoardsRequest& request = exchange->request;
    redis.Send(BoardOf(request, monthly), ScriptOn(request, monthly), exchange->stores,
               [&redis, exchange, monthly](Reply reply) {
                   Standing& standing = monthly ? exchange->answer.monthly : exchange->answer.allTime;
                   if (!reply || !ScriptUnknown(*reply)) return exchange->Take(std::move(reply), standing);
                   const BoardsRequest& again = exchange->request;
                   redis.Send(BoardOf(again, monthly), WithScriptText(ScriptOn(again, monthly)), exchange->stores,
                              [exchange, &standing](Reply retried) { exchange->Take(std::move(retried), standing); });
               });
}
}  // namespace

void ExchangeWithBoards(RedisRouter& redis, const BoardsRequest& request, BoardsCallback done) {
    auto exchange = std::make_shared<Exchange>();
    exchange->request = request;
    // Asking for a standing stores nothing, so there is nothing for a replica to keep.
    exchange->stores = request.score || !request.counter.name.empty();
    exchange->done = std::move(done);
    RunOnBoard(redis, exchange, true);
    RunOnBoard(redis, exchange, false);
}

void RemoveFromBoards(RedisRouter& redis, const std::string& playerId, std::chrono::system_clock::time_point now,
                      std::function<void(std::optional<int>)> done) {
    std::vector<std::string> boards{kAllTimeBoard};
    // A month's board is kept some weeks after it ends: step back a month at a time while the
    // month before could still have one.
    for (auto month = now; MonthOf(month).expireAt > std::chrono::duration_cast<std::chrono::seconds>(
                                                          now.time_since_epoch())
                                                          .count();
         month -= std::chrono::days(28))
        if (const std::string board = MonthlyBoard(MonthOf(month)); board != boards.back()) boards.push_back(board);
    struct Removal {
        int outstanding = 0;
        int removed = 0;
        bool failed = false;
        std::function<void(std::optional<int>)> done;
    };
    auto removal = std::make_shared<Removal>();
    removal->outstanding = static_cast<int>(boards.size());
    removal->done = std::move(done);
    for (const std::string& board : boards) {
        redis.Send(board, {"ZREM", board, playerId}, true, [removal](Reply reply) {
            if (!reply || reply->type != REDIS_REPLY_INTEGER) removal->failed = true;
            else removal->removed += static_cast<int>(reply->integer);
            if (--removal->outstanding == 0) removal->done(removal->failed ? std::nullopt : std::optional<int>(removal->removed));
        });
    }
}

std::int64_t TopPercent(const Standing& standing) {
    return (100 * standing.rank + standing.players - 1) / standing.players;
}
