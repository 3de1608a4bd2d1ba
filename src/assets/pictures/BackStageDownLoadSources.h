#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "assets/pictures/ChapterListType.h"
#include "home/home_common.pb.h"

// What the background prefetch reads from the room, item and design caches of the game layer, which
// installs the readers at start-up. A reader that is not installed reads as an empty cache.
class BackStageDownLoadSources {
public:
    // The resource paths of one catalogue item, relative to the dynamic-resource folder (may be empty).
    struct GoodsUrls {
        std::string url2dFullUrl;
        std::string url2dLargeFullUrl;
        std::string url3dFullUrl;
    };
    // The full addresses of a design's rendered picture and its small version (may be empty).
    struct SolutionUrls {
        std::string ResultImgUrl;
        std::string resultImgUrlSmail;
    };

    struct Readers {
        // The cached room list of a tab, in list order; nullopt while the server has not sent it.
        std::function<std::optional<std::vector<Room>>(ChapterListType)> roomList;
        // The cached catalogue items, in the cache's order.
        std::function<std::vector<GoodsUrls>()> goods;
        // The player's finished designs, in the cache's order.
        std::function<std::vector<SolutionUrls>()> finishedSolutions;
    };

    static void Install(Readers readers);

    static std::optional<std::vector<Room>> RoomList(ChapterListType type);
    static std::vector<GoodsUrls> Goods();
    static std::vector<SolutionUrls> FinishedSolutions();

private:
    static inline Readers s_readers;
};
