#include "LeaderBoardManager.h"

#include <optional>

#include "GameSession.h"
#include "Http.h"
#include "Json.h"
#include "Log.h"
#include "ScoreSubmission.h"
#include "Settings.h"
#include "StoredData.h"

namespace {

// Ids go into every request's address; a server's ids are far shorter than this.
constexpr std::size_t kMaxPlayerIdLength = 64;

// The player id comes from the server; escaping every byte outside the unreserved set keeps an id
// from adding or changing query keys, while an id of letters and digits goes out unchanged.
std::string QueryEscaped(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 0x0F];
        }
    }
    return escaped;
}

std::optional<int> ReportedValue(const Json* value) {
    if (!value) return std::nullopt;
    return JsonRead::Int(value);
}

}  // namespace

bool ScoreSubmission::Start(int score, bool isAllTime) {
    LeaderBoardManager* board = LeaderBoardManager::instance;
    if (!board || board->destroyed()) return false;
    board->StartSubmission(score, isAllTime);
    return true;
}

void LeaderBoardManager::OnCreate() {
    if (!ClaimInstance()) return;
    if (std::optional<std::string> storedId = StoredData::PlayerId()) {
        player_id = std::move(*storedId);
        if (player_id.size() > kMaxPlayerIdLength) {
            Log::Info("score server: the stored player id is longer than 64 characters; it is not sent");
            player_id.clear();
        }
    }
    // With a record the server only needs to report the standing; without one this is the very
    // first launch, which reports 0 to be given a player id.
    const int startupScore = StoredData::HasScoresRecord() ? -1 : 0;
    StartSubmission(startupScore, true);
}

void LeaderBoardManager::StartSubmission(int score, bool isAllTime) {
    StartSequence(SendingHighScore(score, isAllTime));
}

Sequence LeaderBoardManager::SendingHighScore(int score, bool isAllTime) {
    while (uploadingData) co_await Wait(2);
    uploadingData = true;

    const std::shared_ptr<HttpRequest> request = Http::Get(RequestUrl(score, isAllTime));
    while (!request->done()) co_await NextFrame();

    if (!request->error().empty())
        Log::Info("score server: request failed: " + request->error());
    else if (request->body().empty())
        Log::Info("score server: empty answer");
    else
        HandleAnswer(request->body());

    uploadingData = false;
}

std::string LeaderBoardManager::RequestUrl(int score, bool isAllTime) const {
    std::string url = Settings::scoreServer() + "/zelto/set_score.php?p=" + QueryEscaped(player_id);
    if (score >= 0) url += "&s=" + std::to_string(score);
    if (isAllTime) url += "&at";
    return url;
}

void LeaderBoardManager::HandleAnswer(const std::string& body) {
    const Json answer = JsonRead::Parse(body);
    if (answer.is_discarded() || !answer.is_object()) {
        Log::Info("score server: the answer is not a JSON object; ignored");
        return;
    }

    // A player id, once known, is never replaced.
    if (const Json* id = JsonRead::Member(answer, "p"); id && player_id.empty()) {
        std::string text = JsonRead::Text(id);
        if (text.empty()) {
            Log::Info("score server: the answer's player id is empty or not a text; ignored");
        } else if (text.size() > kMaxPlayerIdLength) {
            Log::Info("score server: the answer's player id is longer than 64 characters; ignored");
        } else {
            player_id = std::move(text);
            StoredData::StorePlayerId(player_id);
        }
    }

    const Json* allTime = JsonRead::Member(answer, "a");
    const Json* monthly = JsonRead::Member(answer, "m");
    ReportedStanding standing;
    standing.allTimeRank = ReportedValue(JsonRead::Member(allTime, "r"));
    standing.allTimeTop = ReportedValue(JsonRead::Member(allTime, "t"));
    standing.monthlyRank = ReportedValue(JsonRead::Member(monthly, "r"));
    standing.monthlyTop = ReportedValue(JsonRead::Member(monthly, "t"));
    Session().scores.TakeStanding(standing);
}
