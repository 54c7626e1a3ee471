// The score server's answer: any body of a successful request. Handling it must not fail; a
// player id it leaves must be one the game may send, and a record it leaves must read back.

#include <memory>
#include <vector>

#include "FuzzWorld.h"
#include "Http.h"
#include "LeaderBoardManager.h"
#include "Scene.h"
#include "GameSession.h"
#include "HttpEngine.h"

namespace {
// Keeps the requests so that the harness finishes them with the input.
class AnsweringClient : public HttpClient {
public:
    std::shared_ptr<HttpRequest> Get(const std::string&) override {
        sent.push_back(std::make_shared<HttpRequest>());
        return sent.back();
    }
    void Poll() override {}

    std::vector<std::shared_ptr<HttpRequest>> sent;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzGame game;
    auto client = std::make_unique<AnsweringClient>();
    AnsweringClient& server = *client;
    Http::SetClient(std::move(client));

    // A scene without a file is an empty one; the component sends its start-up request at once.
    SceneManager::SetSceneList({"fuzz-empty"});
    SceneHost::LoadFirstScene();
    LeaderBoardManager& board =
        SceneManager::active().CreateObject("LeaderBoardManager").AddComponent<LeaderBoardManager>();
    FUZZ_CHECK(server.sent.size() == 1);
    server.sent[0]->Finish(200, "", InputText(data, size));
    SceneHost::RunFrame(1.0f / 60);

    FUZZ_CHECK(!board.uploadingData);
    FUZZ_CHECK(board.player_id.size() <= 64);
    if (PrefsStore::HasKey("pid")) FUZZ_CHECK(PrefsStore::GetString("pid") == board.player_id);
    if (PrefsStore::HasKey("scores")) FUZZ_CHECK(JsonRead::Parse(PrefsStore::GetString("scores")).is_object());
    return 0;
}
