/*
 * Keeps a list of chapter items it does not own; Add refuses null and duplicates, so one Remove is
 * enough to forget an item.
 */
#include "game/cache/ChapterItemManager.h"

#include <algorithm>

ChapterItemManager& ChapterItemManager::Instance() {
    static ChapterItemManager s_instance;
    return s_instance;
}

void ChapterItemManager::Add(IChapterItem* item) {
    if (item && std::find(_listChapterItem.begin(), _listChapterItem.end(), item) == _listChapterItem.end())
        _listChapterItem.push_back(item);
}

void ChapterItemManager::Remove(IChapterItem* item) {
    std::erase(_listChapterItem, item);
}
