#pragma once

#include <vector>

#include "game/cache/IChapterItem.h"

// The room-list cells now showing data. A cell adds itself when it is given its data and must remove
// itself when it is disposed or destroyed; the list does not own them. Main thread only.
class ChapterItemManager {
public:
    static ChapterItemManager& Instance();

    const std::vector<IChapterItem*>& ListChapterItem() const { return _listChapterItem; }
    // Adds the cell unless it is listed.
    void Add(IChapterItem* item);
    void Remove(IChapterItem* item);

private:
    std::vector<IChapterItem*> _listChapterItem;
};
