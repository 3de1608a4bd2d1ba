// bundlepack: packs a content folder into enciphered bundles and writes their resource version file.
//
//   bundlepack --content DIR --out DIR [--builtin DIR] [--release NAME] [--version-file FILE]
//              [--default-group NAME] [--skip FOLDER]... [--activity-out DIR [--activity-prefix PATH]]
//
// With --activity-out, the bundles below the activity prefix (default "ui/activity/") are also copied into
// DIR under the names an activity lists them by ("<four path parts>_<md5>.ab"), for the resource side's
// "activities/<activity id>" folder.
// The cipher key and the bundle groups come from the settings assets below --builtin (default
// "content/builtin"); the release defaults to the asset settings' RootVersion, the version file to
// OUT/Version.txt.
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "BundlePacker.h"
#include "VersionFileWriter.h"
#include "assets/settings/AssetConfigController.h"
#include "assets/settings/RequiredSettings.h"
#include "platform/assets/FileBytes.h"
#include "platform/engine/Application.h"

namespace {

struct Arguments {
    std::map<std::string, std::string> values;
    std::vector<std::string> skipped;
};

bool Parse(int argc, char** argv, Arguments& arguments) {
    for (int i = 1; i < argc; i += 2) {
        const std::string option = argv[i];
        if (!option.starts_with("--") || i + 1 >= argc) return false;
        if (option == "--skip") {
            arguments.skipped.emplace_back(argv[i + 1]);
        } else {
            arguments.values[option.substr(2)] = argv[i + 1];
        }
    }
    return arguments.values.contains("content") && arguments.values.contains("out");
}

std::string ValueOr(const Arguments& arguments, const std::string& key, const std::string& fallback) {
    const auto found = arguments.values.find(key);
    return found == arguments.values.end() ? fallback : found->second;
}

}  // namespace

constexpr const char* kHelp =
    "usage: bundlepack --content DIR --out DIR [--builtin DIR] [--release NAME] [--version-file FILE]\n"
    "                  [--default-group NAME] [--skip FOLDER]... [--activity-out DIR [--activity-prefix PATH]]\n"
    "Packs a content folder into enciphered bundles and writes their resource version file.\n"
    "  --content DIR          the content folder to pack\n"
    "  --out DIR              where the bundles go\n"
    "  --builtin DIR          the settings assets holding the cipher key and bundle groups (default content/builtin)\n"
    "  --release NAME         the release (default the asset settings' RootVersion)\n"
    "  --version-file FILE    the resource version file (default OUT/Version.txt)\n"
    "  --default-group NAME   the group of bundles no group names\n"
    "  --skip FOLDER          a folder left out (repeatable)\n"
    "  --activity-out DIR     also copies the activity bundles here, named as an activity lists them\n"
    "  --activity-prefix PATH the activity bundles' prefix (default ui/activity/)\n"
    "  --help                 this text\n";

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::cout << kHelp;
        return 0;
    }
    Arguments arguments;
    if (!Parse(argc, argv, arguments)) {
        std::cerr << "usage: bundlepack --content DIR --out DIR [--builtin DIR] [--release NAME]"
                     " [--version-file FILE] [--default-group NAME] [--skip FOLDER]..."
                     " [--activity-out DIR [--activity-prefix PATH]]\n";
        return 2;
    }
    engine::Application::SetBuiltinResourcesPath(ValueOr(arguments, "builtin", "content/builtin"));
    if (!RequiredSettings::Load()) return 1;
    try {
        const std::filesystem::path out = arguments.values["out"];
        const auto bundles =
            bundlepack::BundlePacker::Pack({arguments.values["content"], out, arguments.skipped});
        const AssetConfigController& settings = AssetConfigController::Instance();
        const std::string release = ValueOr(arguments, "release", settings.RootVersion);
        const std::string versionFile = ValueOr(arguments, "version-file", (out / "Version.txt").string());
        const std::string text = bundlepack::VersionFileWriter::Write(
            release, settings.Groups, bundles, ValueOr(arguments, "default-group", "Default"));
        engine::FileBytes::Write(versionFile, engine::crypto::AsBytes(text));
        if (arguments.values.contains("activity-out")) {
            for (const std::string& name : bundlepack::BundlePacker::CopyActivityFiles(
                     bundles, out, ValueOr(arguments, "activity-prefix", "ui/activity/"),
                     arguments.values["activity-out"]))
                std::cout << "activity file " << name << "\n";
        }
        std::cout << "packed " << bundles.size() << " bundles into " << out.string() << ", version file "
                  << versionFile << "\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "bundlepack: " << error.what() << "\n";
        return 1;
    }
}
