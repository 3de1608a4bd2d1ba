#pragma once

#include <map>
#include <unordered_map>
#include <vector>

#include "platform/engine/HierarchyObserver.h"
#include "platform/engine/Ref.h"

namespace engine {

class Component;
class ContentSizeFitter;
class LayoutGroup;
class SceneObject;

// Which layouts must run again, and the frame's pass that runs them. A layout group or content size fitter
// runs only when its object is marked: by its settings, its activity and its children's positions, and by
// the children's LayoutElement wishes (all compared once a frame), by a change of the object's rectangle,
// by a child added, removed, reordered, (de)activated, resized or given a LayoutElement, or by a group
// below whose preferred size may have changed. The pass keeps the order of a
// full layout: the marked fitters deepest first, then the marked groups outermost first; what a run marks
// further on in that order runs in the same pass, what it marks behind waits for the next frame. After a
// change of the screen size or of a canvas (compared once a frame as well) every layout runs. Main thread.
class LayoutTracker : public HierarchyObserver {
public:
    // The tracker of the current UI runtime; null while there is none.
    static LayoutTracker* Current();

    // Marks `object`'s layouts; an object without a layout group or content size fitter has none to run.
    void Mark(const SceneObject& object);
    // Marks `transform`'s object and its parent.
    void MarkWithParent(const Transform& transform);
    // Starts watching the layout components and canvases already made (the tracker learns of later ones
    // as they are attached).
    void WatchExisting();

    // The frame's layout pass.
    void Rebuild();

    void ChildrenChanged(Transform& parent) override;
    void ParentChanged(Transform& moved) override;
    void ComponentAttached(Component& component) override;
    void ComponentDetached(Component& component) override;

private:
    struct Entry {
        Ref<SceneObject> object;
        std::vector<Ref<ContentSizeFitter>> fitters;
        std::vector<Ref<LayoutGroup>> groups;
        bool fitterPending = true;
        bool groupPending = true;
    };
    // A layout group, content size fitter, LayoutElement or canvas, with what it read at the last look.
    struct Watched {
        Ref<Component> component;
        void (*read)(Component&, std::vector<float>&);
        std::vector<float> seen;
        // The object of a layout group or content size fitter, counted in laidOut_.
        const SceneObject* laidOut = nullptr;
    };
    // Sibling indices from the root: the place of an object in a full layout's walk.
    using Place = std::vector<int>;
    using Pass = std::map<Place, Entry>;

    void Watch(Component& component);
    void Forget(const Watched& watched);
    // Whether `watched` reads differently now; remembers the new reading.
    static bool Changed(Watched& watched);
    void CompareSettings();
    void MarkAll();
    // Moves the marks into `pass`: those of active objects with layouts, and the parents of marked groups.
    void Drain(Pass& pass);
    void RunFitters(Pass& pass);
    void RunGroups(Pass& pass);
    static Place PlaceOf(const SceneObject& object);
    static void Revalidate(const SceneObject& object);

    std::unordered_map<const SceneObject*, Ref<SceneObject>> marks_;
    std::unordered_map<const Component*, Watched> watched_;
    // The objects holding watched layout groups and content size fitters, with how many each holds.
    std::unordered_map<const SceneObject*, int> laidOut_;
    int cacheGeneration_ = -1;
};

}  // namespace engine
