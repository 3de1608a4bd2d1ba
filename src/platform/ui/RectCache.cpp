#include "platform/ui/RectCache.h"

#include <unordered_map>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/ui/LayoutTracker.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

struct CacheState {
    std::unordered_map<const RectTransform*, RectCache::Entry> entries;
    size_t sizeAtLastPrune = 0;
    int generation = 0;
    int screenWidth = -1;
    int screenHeight = -1;

    // Forgets the entries of dead RectTransforms once the table has doubled since the last time.
    void PruneWhenGrown() {
        if (entries.size() < 2 * sizeAtLastPrune + 64) return;
        std::erase_if(entries, [](const auto& entry) { return entry.second.owner.expired(); });
        sizeAtLastPrune = entries.size();
    }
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
    CacheState& state = State();
    auto found = state.entries.find(&rect);
    if (found != state.entries.end() && !found->second.owner.expired()) return found->second;
    if (found == state.entries.end()) {
        state.PruneWhenGrown();
        found = state.entries.try_emplace(&rect).first;
    }
    found->second = Entry{rect.shared_from_this()};
    return found->second;
}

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
    if (LayoutTracker* tracker = LayoutTracker::Current()) tracker->Mark(*rect.GetSceneObject());
    DropChildren(rect);
}

void RectCache::DropChildren(const RectTransform& rect) {
    Ref<Transform> transform = rect.GetTransform();
    for (int i = 0; i < transform->ChildCount(); ++i) {
        if (Ref<RectTransform> child = transform->GetChild(i)->GetSceneObject()->GetComponent<RectTransform>())
            Drop(*child);
    }
}

}  // namespace engine
