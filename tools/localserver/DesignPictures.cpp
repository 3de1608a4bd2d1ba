/*
 * Answers every well-formed picture path with the same small JPEG, encoded once at construction,
 * unless that path is marked missing.
 */
#include "DesignPictures.h"

#include <vector>

#include "platform/engine/Texture2D.h"

namespace localserver {

namespace {

std::string SmallPicture() {
    const std::vector<uint8_t> jpg = engine::Texture2D(2, 2).EncodeToJPG();
    return {jpg.begin(), jpg.end()};
}

}  // namespace

DesignPictures::DesignPictures() : _picture(SmallPicture()) {}

void DesignPictures::SetHost(const std::string& host) {
    std::lock_guard lock(_mutex);
    _host = host;
}

std::string DesignPictures::AddressOf(const std::string& name) {
    std::lock_guard lock(_mutex);
    return _host + kFolder + name + ".jpg";
}

std::string DesignPictures::PathOf(const std::string& address) const {
    return address.starts_with(_host) ? address.substr(_host.size()) : address;
}

void DesignPictures::SetMissing(const std::string& address, bool missing) {
    std::lock_guard lock(_mutex);
    if (missing) {
        // Stored as a path because Serve looks up paths, without the host.
        _missing.insert(PathOf(address));
    } else {
        _missing.erase(PathOf(address));
    }
}

std::optional<std::string> DesignPictures::Serve(const std::string& path) {
    std::lock_guard lock(_mutex);
    if (!path.starts_with(kFolder) || !path.ends_with(".jpg") || _missing.contains(path)) return std::nullopt;
    return _picture;
}

}  // namespace localserver
