/*
 * Finds files below the built-in resource folder by trying the known extensions on a path, then
 * reads and decodes them. The untyped load takes the first existing file, while the typed one goes
 * on until an object of its type turns up. Exceptions on the way are logged and end as null.
 */
#include "platform/assets/BuiltinResources.h"

#include "platform/assets/AssetDecoder.h"
#include "platform/assets/AssetFile.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Texture.h"

namespace engine {

std::shared_ptr<Object> BuiltinResources::Load(const std::string& path) {
    const auto files = Candidates(path);
    return files.empty() ? nullptr : LoadFile(files.front());
}

std::vector<std::filesystem::path> BuiltinResources::Candidates(const std::string& path) {
    // An empty path would leave just the folder plus an extension, such as "res/.ext".
    if (path.empty()) return {};
    return FilesAt(std::filesystem::path(Application::BuiltinResourcesPath()) / path);
}

std::vector<std::filesystem::path> BuiltinResources::FilesAt(const std::filesystem::path& base) {
    std::vector<std::filesystem::path> files;
    for (const std::string& extension : AssetFile::Extensions()) {
        std::filesystem::path file = base;
        // Appended rather than replaced, so a dot in the asset name survives: "ui.main" stays
        // whole.
        file += extension;
        std::error_code status;
        if (std::filesystem::is_regular_file(file, status)) files.push_back(std::move(file));
    }
    return files;
}

std::shared_ptr<Object> BuiltinResources::LoadFile(const std::filesystem::path& file) {
    try {
        const auto payload = AssetFile::Read(file);
        const std::filesystem::path folder = file.parent_path();
        const auto textures = [folder](const std::string& name) -> std::shared_ptr<Texture> {
            for (const auto& image : FilesAt(folder / name)) {
                const auto candidate = AssetFile::Read(image);
                // The kind is checked before decoding, since a file of that name may be something
                // else, even the asset that asked for the texture.
                if (candidate && candidate->kind == AssetKind::Texture) {
                    return std::dynamic_pointer_cast<Texture>(
                        AssetDecoder::Decode(name, AssetKind::Texture, candidate->bytes, {}));
                }
            }
            return nullptr;
        };
        return AssetDecoder::Decode(file.stem().string(), payload->kind, payload->bytes, textures);
    } catch (const std::exception& error) {
        Log::Error("Cannot load the built-in resource " + file.string() + ": " + error.what());
        return nullptr;
    }
}

}  // namespace engine
