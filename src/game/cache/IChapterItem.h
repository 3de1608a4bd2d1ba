#pragma once

// What this layer needs of a room-list cell (the cells belong to the screens above).
class IChapterItem {
public:
    virtual ~IChapterItem() = default;
    // A live-room cell plays its unlock animation; other cells do nothing.
    virtual void PlayUnLockAnim() = 0;
};
