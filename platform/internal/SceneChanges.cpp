/*
 * Keeps one counter in the current engine context; Note raises it and Count reads it.
 */
#include "SceneChanges.h"

#include "EngineContext.h"

namespace {
struct Changes {
    std::uint64_t count = 0;
};
Changes& changes() { return EngineContext::Current().Get<Changes>(); }
}  // namespace

namespace SceneChanges {
void Note() { ++changes().count; }

std::uint64_t Count() { return changes().count; }
}  // namespace SceneChanges
