#pragma once

#include <memory>
#include <string>

#include "platform/engine/Texture2D.h"

// Shares a picture through the platform's share sheet: the game's watermark stamped into its
// bottom-right corner, written as a JPEG into the "Share" folder under the download folder (two files
// in turn, each share overwriting the older one). Failures are logged; nothing is shared then.
// Main thread only.
class ShareUtils {
public:
    static constexpr const char* SHARE_PATH = "Share";
    static constexpr const char* SHARE_IMG_NAME = "shared_img{0}.jpg";
    static inline std::string markImgPath = "UI/Remote/Pic/WaterMark/home_seal";
    static inline int jpgQuality = 100;
    // The number of the next share file: 1, 0, 1, ...
    static inline int index = 1;
    // Loaded on the first share and kept.
    static inline std::shared_ptr<engine::Texture2D> watermark;
    static inline int shareImgWidth = 1080;

    static void ShareImg(const std::shared_ptr<engine::Texture2D>& texture, const std::string& shareTitle,
                         const std::string& shareContent, const std::string& shareSubject);

    // Blends `mark` into `background` with its right edge `offsetX` pixels from the background's and
    // its bottom row `offsetY` rows up (rows count from the bottom): every channel, alpha included,
    // becomes b + (w - b) * a, with a the mark's alpha limited to 0..1. A mark that does not fit inside
    // the background is not applied (logged). Returns the background.
    static std::shared_ptr<engine::Texture2D> AddWatermark(
        const std::shared_ptr<engine::Texture2D>& background, const std::shared_ptr<engine::Texture2D>& mark,
        int offsetX, int offsetY);

private:
    static void LoadWatermark();
    static void Blend(engine::Texture2D& background, const engine::Texture2D& mark, int x0, int y0);
    // The path of the next share file, with the folder made; advances index.
    static std::string NextSharePath();
};
