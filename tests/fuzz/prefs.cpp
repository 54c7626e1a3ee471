// The preferences file as the game may find it at launch: any bytes at all in prefs.json. Opening
// must never fail on the content (a bad file is kept aside), and whatever was read must survive a
// flush and the next launch unchanged.

#include <array>

#include "FuzzWorld.h"
#include "PrefsStoreEngine.h"

namespace {
// The keys the game reads at start, with both readers: a key may hold either kind.
constexpr std::array kGameKeys{"tutorial", "currentGame", "scores", "pid", "bestScore", "sound", "music"};

struct Reading {
    std::array<bool, kGameKeys.size()> has{};
    std::array<int, kGameKeys.size()> ints{};
    std::array<std::string, kGameKeys.size()> texts{};
    bool operator==(const Reading&) const = default;
};

Reading ReadGameKeys() {
    Reading r;
    for (std::size_t i = 0; i < kGameKeys.size(); ++i) {
        r.has[i] = PrefsStore::HasKey(kGameKeys[i]);
        r.ints[i] = PrefsStore::GetInt(kGameKeys[i], -7);
        r.texts[i] = PrefsStore::GetString(kGameKeys[i], "(none)");
    }
    return r;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzFolder folder;
    folder.Clear();
    EngineContext engine;
    folder.Write("prefs.json", InputText(data, size));

    FUZZ_CHECK(PrefsStore::Open(folder.path()));
    const Reading first = ReadGameKeys();

    // A change forces the flush to write the whole store back.
    PrefsStore::SetInt("fuzzMarker", 1);
    PrefsStore::Flush();
    FUZZ_CHECK(PrefsStore::Open(folder.path()));
    FUZZ_CHECK(PrefsStore::GetInt("fuzzMarker") == 1);
    FUZZ_CHECK(ReadGameKeys() == first);
    return 0;
}
