#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

// The resources built into the app: files below Application::BuiltinResourcesPath(), addressed by a
// "/"-separated path without extension ("Settings/ConfigurationController"). A file becomes an asset
// as AssetFile describes; a sprite's texture is the image of that name in the same folder.
class BuiltinResources {
public:
    // The first asset at `path` (of a type T), trying the extensions in AssetFile's order; null when
    // there is none. A file that cannot be read or decoded is logged and skipped.
    static std::shared_ptr<Object> Load(const std::string& path);
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path);

private:
    static std::vector<std::filesystem::path> Candidates(const std::string& path);
    // The existing files `base` + extension, in lookup order.
    static std::vector<std::filesystem::path> FilesAt(const std::filesystem::path& base);
    static std::shared_ptr<Object> LoadFile(const std::filesystem::path& file);
};

template <class T>
std::shared_ptr<T> BuiltinResources::Load(const std::string& path) {
    for (const auto& file : Candidates(path)) {
        if (auto typed = std::dynamic_pointer_cast<T>(LoadFile(file))) return typed;
    }
    return nullptr;
}

}  // namespace engine
