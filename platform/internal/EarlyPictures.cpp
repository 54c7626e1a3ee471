#include "EarlyPictures.h"

#include <system_error>
#include <thread>
#include <utility>

#include "ContentRWops.h"
#include "EngineContext.h"
#include "ImageLibrary.h"
#include "PictureFile.h"
#include "TrueTypeLibrary.h"

namespace {
struct Decoded {
    std::string path;
    SDL_RWops* stream;     // the worker's until it has read it
    SDL_Surface* pixels;  // nullptr: could not be read (the picture's loader says why when it tries)
};

struct State {
    ~State() {
        Finish();
        DropUntaken();
    }

    // Until the worker is done, `pictures` is its own.
    void Finish() {
        if (worker.joinable()) worker.join();
    }

    void DropUntaken() {
        for (Decoded& picture : pictures) SDL_FreeSurface(picture.pixels);
        pictures.clear();
    }

    std::vector<Decoded> pictures;
    std::thread worker;
};

State& Current() { return EngineContext::Current().Get<State>(); }
}  // namespace

namespace EarlyPictures {
void Start(const std::vector<std::string>& paths) {
    State& state = Current();
    state.Finish();
    state.DropUntaken();
    for (const std::string& path : paths)
        if (SDL_RWops* stream = Content::OpenRWops(path)) state.pictures.push_back({path, stream, nullptr});
    if (state.pictures.empty()) return;
    try {
        state.worker = std::thread([&pictures = state.pictures] {
            // Behind the frame thread whenever both want the same core: this only has to be done
            // by the first frame.
            SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
            // The libraries first, while the frame thread opens the window and has yet to load the
            // renderer's own (the two would wait for each other). The first frame's labels need the
            // font library: the frame thread finds it open (or, should it be first, opens it and
            // this waits).
            std::string problem;
            LoadImageLibrary(problem);
            LoadTrueTypeLibrary(problem);
            for (Decoded& picture : pictures) picture.pixels = PictureFile::Decode(std::exchange(picture.stream, nullptr));
            // SDL frees what it keeps per thread (a picture's error) only for threads it started.
            SDL_TLSCleanup();
        });
    } catch (const std::system_error&) {
        // No thread to spare: the first frame decodes them itself.
        for (Decoded& picture : state.pictures) SDL_RWclose(picture.stream);
        state.pictures.clear();
    }
}

SDL_Surface* Take(const std::string& path) {
    State& state = Current();
    state.Finish();
    for (Decoded& picture : state.pictures)
        if (picture.path == path) return std::exchange(picture.pixels, nullptr);
    return nullptr;
}

void DropUntaken() {
    State& state = Current();
    state.Finish();
    state.DropUntaken();
}
}  // namespace EarlyPictures
