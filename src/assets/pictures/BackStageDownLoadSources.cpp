/*
 * Passes each request straight to the installed reader, so callers see the caches as they are at
 * that moment and nothing is kept here.
 */
#include "assets/pictures/BackStageDownLoadSources.h"

#include <utility>

void BackStageDownLoadSources::Install(Readers readers) {
    // The whole set is replaced: a reader left empty in the new set reads as an empty cache again.
    s_readers = std::move(readers);
}

std::optional<std::vector<Room>> BackStageDownLoadSources::RoomList(ChapterListType type) {
    return s_readers.roomList ? s_readers.roomList(type) : std::nullopt;
}

std::vector<BackStageDownLoadSources::GoodsUrls> BackStageDownLoadSources::Goods() {
    return s_readers.goods ? s_readers.goods() : std::vector<GoodsUrls>{};
}

std::vector<BackStageDownLoadSources::SolutionUrls> BackStageDownLoadSources::FinishedSolutions() {
    return s_readers.finishedSolutions ? s_readers.finishedSolutions() : std::vector<SolutionUrls>{};
}
