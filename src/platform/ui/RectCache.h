#pragma once

#include "platform/engine/Rect.h"

namespace engine {

class RectTransform;

// The rectangles of the RectTransforms, kept in them while a UI runtime tracks the tree (without one every
// read computes from the root). An entry holds the object's rectangle and its parent's; a change of the
// anchors, the pivot, sizeDelta, the parent or the parent's RectTransform drops the entries of the object's
// subtree (a valid entry has valid ones above it, so the drop stops at a dropped one) and marks the layouts
// they touch; a change of the screen size or of a canvas drops them all. Main thread.
class RectCache {
public:
    // A copy starts dropped: the copied object's rectangle is its own.
    struct Entry {
        Entry() = default;
        Entry(const Entry&) {}
        Entry& operator=(const Entry&) {
            valid = false;
            return *this;
        }

        bool valid = false;
        int generation = 0;
        Rect rect;
        Rect parentRect;
    };

    static bool Enabled();
    static Entry& Of(const RectTransform& rect);
    static bool Valid(const Entry& entry) { return entry.valid && entry.generation == Generation(); }
    // After a change of `rect`'s own rectangle or parent: drops the entries of its subtree and marks its
    // layouts and its parent's.
    static void Changed(const RectTransform& rect);
    // Drops every entry (a canvas came, went or was switched).
    static void DropAll();
    // Counts the drops of every entry; a change of the screen size counts too.
    static int Generation();

private:
    // Drops `rect`'s entry, unless dropped already, and those below it; marks its layouts.
    static void Drop(const RectTransform& rect);
    static void DropChildren(const RectTransform& rect);
};

}  // namespace engine
