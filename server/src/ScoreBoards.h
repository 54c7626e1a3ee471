#pragma once
// The Redis work of one score request: the monthly board and the all-time board, each updated and
// read by one script run, each sent to the node that holds its board, the two answers combined.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "RedisRouter.h"
#include "UtcMonth.h"

struct Standing {
    std::int64_t rank = 0;     // 1 + players with a higher score; 0: the player is not on the board
    std::int64_t players = 0;  // players on the board
};

// How many counted requests one address may make in one window. The counter lives next to each
// board, so the limit holds across server processes and needs no round trip of its own.
struct RateCounter {
    std::string name;  // e.g. "new:203.0.113.7:491520" (kind, address, window number); empty: not counted
    std::int64_t limit = 0;
    std::int64_t windowSeconds = 0;
};

struct BoardsRequest {
    std::string playerId;
    std::optional<std::int64_t> score;  // kept on both boards when higher than the player's best
    UtcMonth month;
    RateCounter counter;
};

struct BoardsAnswer {
    bool limited = false;  // the address is over its limit: nothing was stored
    Standing monthly;
    Standing allTime;
};

// The script both boards run.
extern const char* const kBoardScript;

// nullopt when Redis could not be reached or answered something unexpected.
using BoardsCallback = std::function<void(std::optional<BoardsAnswer>)>;
void ExchangeWithBoards(RedisRouter& redis, const BoardsRequest& request, BoardsCallback done);

// Removes a player from the all-time board and from every monthly board still kept at `now`
// (this month's and those of the months before that have not yet expired): how many boards held
// them, or nullopt when Redis could not be reached.
void RemoveFromBoards(RedisRouter& redis, const std::string& playerId, std::chrono::system_clock::time_point now,
                      std::function<void(std::optional<int>)> done);

// ceil(100 × rank / players): rank 1 of 1,000 is the top 1 %, the only player is the top 100 %.
std::int64_t TopPercent(const Standing& standing);
