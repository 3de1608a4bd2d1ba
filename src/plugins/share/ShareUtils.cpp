/*
 * Prepares a picture and hands its file to the share sheet. ShareImg runs the steps in order: load
 * the watermark, blend it in, encode, write, register the pause reason, open the sheet. An
 * exception in one step skips the rest and is logged, so callers get no error back.
 */
#include "plugins/share/ShareUtils.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "assets/bundles/FilePathTools.h"
#include "assets/resources/ResourcesManager.h"
#include "framework/GamePauseManager.h"
#include "framework/text/Culture.h"
#include "framework/text/DotNetFormat.h"
#include "platform/engine/ExceptionText.h"
#include "platform/engine/Log.h"
#include "platform/services/ShareSheet.h"

void ShareUtils::ShareImg(const std::shared_ptr<engine::Texture2D>& texture, const std::string& shareTitle,
                          const std::string& shareContent, const std::string& shareSubject) {
    try {
        if (!texture || texture->IsReleased())
            throw std::invalid_argument("the picture to share is released");
        LoadWatermark();
        // This changes the caller's own texture. AddWatermark catches its own failures, so a
        // missing or oversized mark is logged and the picture is still shared without it.
        AddWatermark(texture, watermark, 0, 0);
        const std::vector<std::uint8_t> jpeg = texture->EncodeToJPG(jpgQuality);
        if (jpeg.empty()) throw std::runtime_error("the picture to share did not encode");
        const std::string path = NextSharePath();
        std::filesystem::remove(path);
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
        // The stream is still open when the path is passed on, so the flush pushes the bytes out
        // first. It also catches an earlier failure to open or write.
        if (!file.flush()) throw std::runtime_error("cannot write " + path);
        engine::Log::Info("file saved : " + path);
        if (GamePauseManager::Instance != nullptr)
            GamePauseManager::Instance->RegisterPauseReason(GamePauseManager::PauseReasonMask::Share);
        engine::ShareSheet::Current().Share(path, shareTitle, shareSubject, shareContent);
    } catch (...) {
        engine::Log::Error("ShareUtils.ShareImg: " + engine::ExceptionText());
    }
}

void ShareUtils::LoadWatermark() {
    // While the mark is null, each share tries the load again.
    if (watermark) return;
    watermark = MirelSDK::Manager<MirelSDK::ResourcesManager>::Instance()->LoadResource<engine::Texture2D>(
        markImgPath, false, true);
}

std::string ShareUtils::NextSharePath() {
    const std::string folder = FilePathTools::DownloadFolder() + "/" + SHARE_PATH;
    FilePathTools::CreateFolder(folder);
    const std::string name = DotNetFormat::Format(Culture::Invariant(), SHARE_IMG_NAME, index);
    // Flips between the two numbers: shared_img1.jpg comes first, then shared_img0.jpg, then 1
    // again.
    index = 1 - index;
    return folder + "/" + name;
}

std::shared_ptr<engine::Texture2D> ShareUtils::AddWatermark(
    const std::shared_ptr<engine::Texture2D>& background, const std::shared_ptr<engine::Texture2D>& mark,
    int offsetX, int offsetY) {
    try {
        if (!background || !mark || mark->IsReleased())
            throw std::invalid_argument("no picture or no watermark");
        // A 1080-wide picture, a 200-wide mark and an offset of 30 give x0 = 850.
        const int x0 = background->Width() - mark->Width() - offsetX;
        // Checked before a pixel is touched, so a mark that does not fit leaves the picture whole
        // rather than partly stamped.
        if (x0 < 0 || offsetX < 0 || offsetY < 0 || offsetY + mark->Height() > background->Height())
            throw std::out_of_range("the watermark does not fit inside the picture; not applied");
        Blend(*background, *mark, x0, offsetY);
        background->Apply();
    } catch (...) {
        engine::Log::Error("ShareUtils.AddWatermark: " + engine::ExceptionText());
    }
    return background;
}

void ShareUtils::Blend(engine::Texture2D& background, const engine::Texture2D& mark, int x0, int y0) {
    // Moves b towards w by the share a: 0.2 towards 1.0 at 0.5 gives 0.6. At 0 the background
    // stays, at 1 the mark replaces it.
    const auto towards = [](float b, float w, float a) { return b + (w - b) * a; };
    for (int x = 0; x < mark.Width(); ++x) {
        for (int y = 0; y < mark.Height(); ++y) {
            const engine::Color w = mark.GetPixel(x, y);
            const engine::Color b = background.GetPixel(x0 + x, y0 + y);
            // Without the limit, an alpha outside 0..1 would carry the result past b or w.
            const float a = std::clamp(w.a, 0.0f, 1.0f);
            background.SetPixel(
                x0 + x, y0 + y,
                {towards(b.r, w.r, a), towards(b.g, w.g, a), towards(b.b, w.b, a), towards(b.a, w.a, a)});
        }
    }
}
