/*
 * Drops cached rectangles in two ways: one subtree at a time through the entries' valid flags, or
 * all at once by raising a shared generation number that each entry is compared with. Dropping a
 * subtree also marks the affected layouts in the current tracker.
 */
#include "platform/ui/RectCache.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/ui/LayoutTracker.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

struct CacheState {
    int generation = 0;
    int screenWidth = -1;
    int screenHeight = -1;
};

CacheState& State() {
    static CacheState state;
    return state;
}

}  // namespace

bool RectCache::Enabled() {
    return LayoutTracker::Current() != nullptr;
}

RectCache::Entry& RectCache::Of(const RectTransform& rect) {
    return rect.cache_;
}

// Unlike Drop, goes ahead even when the entry is already dropped, because the object's own change
// must still mark its layouts and its parent's.
void RectCache::Changed(const RectTransform& rect) {
    Of(rect).valid = false;
    if (LayoutTracker* tracker = LayoutTracker::Current()) tracker->MarkWithParent(*rect.GetTransform());
    DropChildren(rect);
}

void RectCache::DropAll() {
    ++State().generation;
}

int RectCache::Generation() {
    CacheState& state = State();
    const int width = Screen::width();
    const int height = Screen::height();
    if (width != state.screenWidth || height != state.screenHeight) {
        state.screenWidth = width;
        state.screenHeight = height;
        ++state.generation;
    }
    return state.generation;
}

void RectCache::Drop(const RectTransform& rect) {
    Entry& entry = Of(rect);
    if (!Valid(entry)) return;
    entry.valid = false;
    if (LayoutTracker* tracker = LayoutTracker::Current()) tracker->Mark(rect.ObjectRef());
    DropChildren(rect);
}

void RectCache::DropChildren(const RectTransform& rect) {
    const Transform& transform = rect.ObjectRef().TransformRef();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        const SceneObject& child = transform.ChildTransform(i).ObjectRef();
        // A child without a RectTransform ends the descent: it counts as an empty rectangle for
        // those below, whatever changes above it.
        if (const auto* rect = child.FindComponent<RectTransform>()) Drop(*rect);
    }
}

}  // namespace engine
