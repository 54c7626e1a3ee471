// Preloaded (LD_PRELOAD) into the game or a bare program by bench/PerformanceGoals.py: notes for
// every presented frame when its drawing began, when its present was called and when the present
// returned, and writes them to the file named by ZELTO_FRAME_CLOCK when the process ends, one
// "begin present end" line of CLOCK_MONOTONIC nanoseconds a frame. The same clock on both sides
// of a ratio, and nothing in the game or the bare programs to tell them apart.
//
// A frame's drawing begins at its first call into the renderer after the previous present: a
// draw colour, a clear, a render target, a texture made, a copy, geometry, or a label's text laid
// out. Work a frame does before its first such call (deciding what to draw) is not counted.
//
// It links no library of its own: the bare programs must load what they loaded before. The real
// functions are found behind this one with dlsym(RTLD_NEXT), on first use. Both programs draw on
// one thread only, so nothing here is locked.

#include <SDL.h>
#include <dlfcn.h>
#include <time.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

struct _TTF_Font;

namespace {
struct Frame {
    std::int64_t begin;
    std::int64_t present;
    std::int64_t end;
};

// An hour of frames at 60 per second; later frames are not noted (the runs last seconds).
constexpr std::size_t kMaxFrames = 60 * 60 * 60;

std::int64_t Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

class FrameLog {
public:
    ~FrameLog() {
        const char* path = std::getenv("ZELTO_FRAME_CLOCK");
        if (!path) return;
        std::FILE* out = std::fopen(path, "w");
        if (!out) {
            std::fprintf(stderr, "frame clock: cannot write %s\n", path);
            return;
        }
        for (std::size_t i = 0; i < count_; ++i)
            std::fprintf(out, "%lld %lld %lld\n", static_cast<long long>(frames_[i].begin),
                         static_cast<long long>(frames_[i].present), static_cast<long long>(frames_[i].end));
        std::fclose(out);
    }

    void Drawing() {
        if (!begin_) begin_ = Now();
    }

    void Presented(std::int64_t present) {
        const std::int64_t end = Now();
        if (count_ < frames_.size()) frames_[count_++] = {begin_, present, end};
        begin_ = 0;
    }

private:
    std::array<Frame, kMaxFrames> frames_{};
    std::size_t count_ = 0;
    std::int64_t begin_ = 0;  // 0 while the frame has not drawn yet
};

FrameLog frameLog;

template <typename Function>
Function Real(const char* name) {
    void* found = dlsym(RTLD_NEXT, name);
    if (!found) {
        std::fprintf(stderr, "frame clock: no %s behind this library\n", name);
        std::abort();
    }
    return reinterpret_cast<Function>(found);
}
}  // namespace

// Each stands in for the library function of its name: notes the frame's drawing, then calls it.
#define ZELTO_DRAWING_CALL(Result, name, parameters, arguments)              \
    extern "C" Result name parameters {                                      \
        static const auto real = Real<Result(*) parameters>(#name);          \
        frameLog.Drawing();                                                  \
        return real arguments;                                               \
    }

ZELTO_DRAWING_CALL(int, SDL_SetRenderDrawColor, (SDL_Renderer * r, Uint8 red, Uint8 green, Uint8 blue, Uint8 alpha),
                   (r, red, green, blue, alpha))
ZELTO_DRAWING_CALL(int, SDL_RenderClear, (SDL_Renderer * r), (r))
ZELTO_DRAWING_CALL(int, SDL_SetRenderTarget, (SDL_Renderer * r, SDL_Texture* t), (r, t))
ZELTO_DRAWING_CALL(SDL_Texture*, SDL_CreateTexture, (SDL_Renderer * r, Uint32 format, int access, int w, int h),
                   (r, format, access, w, h))
ZELTO_DRAWING_CALL(SDL_Texture*, SDL_CreateTextureFromSurface, (SDL_Renderer * r, SDL_Surface* s), (r, s))
ZELTO_DRAWING_CALL(int, SDL_RenderCopy, (SDL_Renderer * r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst),
                   (r, t, src, dst))
ZELTO_DRAWING_CALL(int, SDL_RenderCopyF, (SDL_Renderer * r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst),
                   (r, t, src, dst))
ZELTO_DRAWING_CALL(int, SDL_RenderCopyEx,
                   (SDL_Renderer * r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst, double angle,
                    const SDL_Point* centre, SDL_RendererFlip flip),
                   (r, t, src, dst, angle, centre, flip))
ZELTO_DRAWING_CALL(int, SDL_RenderCopyExF,
                   (SDL_Renderer * r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst, double angle,
                    const SDL_FPoint* centre, SDL_RendererFlip flip),
                   (r, t, src, dst, angle, centre, flip))
ZELTO_DRAWING_CALL(int, SDL_RenderGeometry,
                   (SDL_Renderer * r, SDL_Texture* t, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                    int indexCount),
                   (r, t, vertices, vertexCount, indices, indexCount))
ZELTO_DRAWING_CALL(int, SDL_RenderGeometryRaw,
                   (SDL_Renderer * r, SDL_Texture* t, const float* xy, int xyStride, const SDL_Color* color,
                    int colorStride, const float* uv, int uvStride, int vertexCount, const void* indices,
                    int indexCount, int indexSize),
                   (r, t, xy, xyStride, color, colorStride, uv, uvStride, vertexCount, indices, indexCount, indexSize))
ZELTO_DRAWING_CALL(SDL_Surface*, TTF_RenderUTF8_Blended_Wrapped,
                   (_TTF_Font * font, const char* text, SDL_Color colour, Uint32 wrapLength),
                   (font, text, colour, wrapLength))

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    static const auto real = Real<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    frameLog.Drawing();
    const std::int64_t present = Now();
    real(renderer);
    frameLog.Presented(present);
}
