// Texts the client reads from its own files and from links: the settings assets, the path map
// "pathfileother.json", the query of a deep link. Input: a first line naming the decoder (a settings
// asset's class, PathFile::PathFileOtherName or kLink), then the text.
#include <string>
#include <string_view>

#include "assets/settings/AssetConfigController.h"
#include "assets/settings/AssetConfigControllerNew.h"
#include "assets/settings/ConfigurationController.h"
#include "assets/settings/HomeRoomConfigController.h"
#include "framework/PathFile.h"
#include "framework/SafePath.h"
#include "framework/utils/Utils.h"
#include "platform/json/JsonError.h"
#include "support/FuzzSupport.h"

namespace {

template <class Settings>
void ReadSettings(std::string_view text) {
    Settings settings;
    try {
        Settings::Members().ReadText(text, settings);
    } catch (const engine::json::JsonError&) {
    }
}

void MergePathFile(std::string_view text) {
    PathFile paths;
    if (!paths.MergePathFileOther(std::string(text))) fuzz::Require(paths.DicPathFileOther.empty());
    for (const auto& [name, path] : paths.DicPathFileOther) fuzz::Require(SafePath::IsSafeRelativePath(path));
}

void ParseLink(std::string_view text) {
    MirelSDK::Utils::ParseQueryString(text);
}

constexpr std::string_view kLink = "link";

struct Decoder {
    std::string_view name;
    void (*decode)(std::string_view text);
};
const Decoder kDecoders[] = {{"ConfigurationController", ReadSettings<ConfigurationController>},
                             {"AssetConfigController", ReadSettings<AssetConfigController>},
                             {"AssetConfigControllerNew", ReadSettings<AssetConfigControllerNew>},
                             {"HomeRoomConfigController", ReadSettings<HomeRoomConfigController>},
                             {PathFile::PathFileOtherName, MergePathFile},
                             {kLink, ParseLink}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PrepareOnce();
    const auto [name, text] = fuzz::SplitFirstLine(fuzz::AsText(data, size));
    for (const Decoder& decoder : kDecoders) {
        if (decoder.name == name) decoder.decode(text);
    }
    return 0;
}
