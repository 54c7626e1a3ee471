/*
 * Works out how one run of quads became the next. ChangedArea sorts indices of both runs by the
 * same key and walks them like a merge: a quad found in one run alone grows the area, equal ones
 * are paired, and the pairs must then prove to be in the same order. FindCommonMotion pairs quads
 * by position instead, fits a scale and shift to the bounds of both runs and tests each quad
 * against them. The index buffers belong to the QuadChanges object and are overwritten by each
 * call, so one object cannot serve two calls at once.
 */
#include "QuadChanges.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <tuple>

namespace {
// Any order that keeps equal quads together; floats by their bits, so that it is total.
auto OrderKey(const Quad& q) {
    // Zero and minus zero have different bits and so count as different quads, which may enlarge
    // the changed area but leaves nothing out of it.
    return std::make_tuple(reinterpret_cast<std::uintptr_t>(q.texture), q.textureSerial, q.src.x, q.src.y, q.src.w, q.src.h,
                           std::bit_cast<std::uint32_t>(q.dst.x), std::bit_cast<std::uint32_t>(q.dst.y),
                           std::bit_cast<std::uint32_t>(q.dst.w), std::bit_cast<std::uint32_t>(q.dst.h),
                           std::bit_cast<std::uint64_t>(q.angle), static_cast<int>(q.flip), q.color.r, q.color.g, q.color.b,
                           q.color.a, q.cached);
}

void SortedIndices(std::span<const Quad> quads, std::vector<std::uint32_t>& order) {
    order.resize(quads.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    // Equal quads keep their order, so that the k-th of them in one run pairs with the k-th in the other.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return OrderKey(quads[a]) < OrderKey(quads[b]); });
}

void Include(SDL_Rect& area, const Quad& q) {
    const SDL_Rect bounds = PixelBounds(q);
    if (area.w <= 0 || area.h <= 0) {
        area = bounds;
        return;
    }
    SDL_UnionRect(&area, &bounds, &area);
}

// The place is left out, since dst is what the motion has to account for.
bool SameLook(const Quad& a, const Quad& b) {
    return a.texture == b.texture && a.textureSerial == b.textureSerial && a.src.x == b.src.x && a.src.y == b.src.y &&
           a.src.w == b.src.w && a.src.h == b.src.h && a.angle == b.angle && a.flip == b.flip && a.color.r == b.color.r &&
           a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a;
}

// The scale and shift taking [lowBefore, highBefore] onto [lowAfter, highAfter] along one axis.
void Fit(float lowBefore, float highBefore, float lowAfter, float highAfter, float& scale, float& shift) {
    // Taking [10, 30] onto [5, 45] gives scale 40 / 20 = 2 and shift 5 - 10 x 2 = -15. An axis
    // without extent keeps scale 1 and only shifts, which avoids a division by zero.
    scale = highBefore > lowBefore ? (highAfter - lowAfter) / (highBefore - lowBefore) : 1;
    shift = lowAfter - lowBefore * scale;
}

// A pixel: how far a framed picture's piece may stray when each is cut to whole pixels.
constexpr float kStray = 1.0f;
}  // namespace

std::optional<SDL_Rect> QuadChanges::ChangedArea(std::span<const Quad> before, std::span<const Quad> after) {
    SortedIndices(before, beforeOrder_);
    SortedIndices(after, afterOrder_);
    partner_.assign(before.size(), -1);
    SDL_Rect area{};
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < beforeOrder_.size() || j < afterOrder_.size()) {
        // The end checks come first, so neither order is read past its end; once one run is used
        // up, the rest of the other counts as changed.
        if (j == afterOrder_.size() || (i < beforeOrder_.size() && OrderKey(before[beforeOrder_[i]]) < OrderKey(after[afterOrder_[j]]))) {
            Include(area, before[beforeOrder_[i++]]);
        } else if (i == beforeOrder_.size() || OrderKey(after[afterOrder_[j]]) < OrderKey(before[beforeOrder_[i]])) {
            Include(area, after[afterOrder_[j++]]);
        } else {
            // One index is taken from each side, so duplicates pair off one to one: of three equal
            // quads before and two after, the third old one is included as changed.
            partner_[beforeOrder_[i++]] = afterOrder_[j++];
        }
    }
    // The quads both runs hold must come in the same order: a pixel none of the others touches
    // then shows the same quads blended in the same order.
    std::int64_t last = -1;
    // Partners 0, -1, 2 pass, as the unmatched quad is already in the area; 0, 2, 1 fail at the 1.
    for (const std::int64_t at : partner_) {
        if (at < 0) continue;
        if (at < last) return std::nullopt;
        last = at;
    }
    return area;
}

// The margins absorb rounding in Fit: a scale off by 0.00001 moves an edge at 1000 by only a
// hundredth of a pixel.
bool CommonMotion::still() const {
    return std::abs(scaleX - 1) < 1e-5f && std::abs(scaleY - 1) < 1e-5f && std::abs(shiftX) < 1e-3f && std::abs(shiftY) < 1e-3f;
}

std::optional<CommonMotion> FindCommonMotion(std::span<const Quad> before, std::span<const Quad> after) {
    // Quads are paired by index, and the bounds below start from the first one, so both runs need
    // the same length and at least one quad.
    if (before.empty() || before.size() != after.size()) return std::nullopt;
    float left[2] = {before[0].dst.x, after[0].dst.x};
    float top[2] = {before[0].dst.y, after[0].dst.y};
    float right[2] = {left[0] + before[0].dst.w, left[1] + after[0].dst.w};
    float bottom[2] = {top[0] + before[0].dst.h, top[1] + after[0].dst.h};
    bool turned = false;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!SameLook(before[i], after[i])) return std::nullopt;
        // A whole number of full turns counts as unturned. Looking at the old angle is enough,
        // since SameLook has found the new one equal.
        turned = turned || std::fmod(before[i].angle, 360.0) != 0;
        const Quad* runs[2] = {&before[i], &after[i]};
        for (int k = 0; k < 2; ++k) {
            const SDL_FRect& d = runs[k]->dst;
            left[k] = std::min(left[k], d.x);
            top[k] = std::min(top[k], d.y);
            right[k] = std::max(right[k], d.x + d.w);
            bottom[k] = std::max(bottom[k], d.y + d.h);
        }
    }
    CommonMotion motion;
    Fit(left[0], right[0], left[1], right[1], motion.scaleX, motion.shiftX);
    Fit(top[0], bottom[0], top[1], bottom[1], motion.scaleY, motion.shiftY);
    // Negated so that NaN is refused too. A scale of 0 arises when the new run has lost its extent
    // along an axis.
    if (!(motion.scaleX > 0) || !(motion.scaleY > 0)) return std::nullopt;
    if (turned && std::abs(motion.scaleX - motion.scaleY) > 1e-3f * motion.scaleX) return std::nullopt;
    // The fit rests on the outermost edges alone, so each quad must be checked as well. With scale
    // 2 and shift -15, an old edge at 20 is expected at 25 and accepted from 24 to 26.
    for (std::size_t i = 0; i < before.size(); ++i) {
        const SDL_FRect& b = before[i].dst;
        const SDL_FRect& a = after[i].dst;
        const float edges[4][2] = {{b.x * motion.scaleX + motion.shiftX, a.x},
                                   {(b.x + b.w) * motion.scaleX + motion.shiftX, a.x + a.w},
                                   {b.y * motion.scaleY + motion.shiftY, a.y},
                                   {(b.y + b.h) * motion.scaleY + motion.shiftY, a.y + a.h}};
        for (const auto& edge : edges)
            if (!(std::abs(edge[0] - edge[1]) <= kStray)) return std::nullopt;
    }
    return motion;
}
