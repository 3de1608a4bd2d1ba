/*
 * Tracks render textures in two places: the in-use set while they are lent out, and a stack under
 * their size key while idle. Create moves a texture from its stack to the set or makes a new one;
 * Destroy moves it back, or releases it when the stack is full. Both places hold shared pointers,
 * so a lent texture object stays alive here even if the borrower drops its own pointer.
 */
#include "framework/RenderTextureFactory.h"

#include <exception>

#include "framework/DebugUtil.h"

namespace {

constexpr size_t kInitialKeys = 4;

void LogFailure(const std::exception& error) {
    MirelSDK::DebugUtil::LogError(error.what());
}

}  // namespace

RenderTextureFactory::RenderTextureFactory() {
    _unusedRenderTexture.reserve(kInitialKeys);
}

void RenderTextureFactory::Init() {}

// The underscores keep keys apart: 1, 11, 1 gives "1_11_1" and 11, 1, 1 gives "11_1_1", which
// would both be "1111" without them.
std::string RenderTextureFactory::_GenKey(int width, int height, int depth) {
    return std::to_string(width) + "_" + std::to_string(height) + "_" + std::to_string(depth);
}

std::shared_ptr<engine::RenderTexture> RenderTextureFactory::Create(const std::string& name, int width,
                                                                    int height, int depth) {
    std::shared_ptr<engine::RenderTexture> texture;
    try {
        auto pooled = _unusedRenderTexture.find(_GenKey(width, height, depth));
        // A stack stays in the map after its last texture is lent out, so finding the key does not
        // mean that a texture is there.
        if (pooled != _unusedRenderTexture.end() && !pooled->second.empty()) {
            texture = pooled->second.back();
            pooled->second.pop_back();
        } else {
            texture = std::make_shared<engine::RenderTexture>(width, height, depth);
            // Pooled textures skip this because SetAntiAliasing updates idle ones too. That holds
            // only while the level is changed through that method and not by writing the public
            // field.
            texture->SetAntiAliasing(antiAliasing);
        }
        texture->SetName(name);
        _usingRenderTexture.insert(texture);
    } catch (const std::exception& error) {
        LogFailure(error);
    }
    return texture;
}

void RenderTextureFactory::Destroy(const std::shared_ptr<engine::RenderTexture>& texture) {
    try {
        // The erase is both test and removal: a foreign texture or a second Destroy yields 0 and
        // stops here, so one texture cannot be pooled twice.
        if (!texture || texture->IsDestroyed() || _usingRenderTexture.erase(texture) == 0) return;
        const std::string key = _GenKey(texture->Width(), texture->Height(), texture->Depth());
        auto [entry, created] = _unusedRenderTexture.try_emplace(key);
        Stack& stack = entry->second;
        if (created) stack.reserve(MaxCountAKey);
        // With MaxCountAKey at 2, giving back three textures of one key pools two and releases the
        // third.
        if (static_cast<int>(stack.size()) < MaxCountAKey) {
            stack.push_back(texture);
        } else {
            texture->Release();
        }
    } catch (const std::exception& error) {
        LogFailure(error);
    }
}

void RenderTextureFactory::ClearUnUsed() {
    try {
        ReleasePool();
    } catch (const std::exception& error) {
        LogFailure(error);
    }
}

void RenderTextureFactory::SetAntiAliasing(int level) {
    try {
        // Stored first, so later textures get the new level even if an update below throws.
        antiAliasing = level;
        for (const auto& texture : _usingRenderTexture) texture->SetAntiAliasing(level);
        for (const auto& [key, stack] : _unusedRenderTexture) {
            for (const auto& texture : stack) texture->SetAntiAliasing(level);
        }
    } catch (const std::exception& error) {
        LogFailure(error);
    }
}

void RenderTextureFactory::Release() {
    try {
        for (const auto& texture : _usingRenderTexture) texture->Release();
        // A borrower may still hold one of these; its later Destroy no longer finds the texture in
        // the set and does nothing.
        _usingRenderTexture.clear();
        ReleasePool();
    } catch (const std::exception& error) {
        LogFailure(error);
    }
}

void RenderTextureFactory::ReleasePool() {
    for (auto& [key, stack] : _unusedRenderTexture) {
        for (const auto& texture : stack) texture->Release();
        stack.clear();
    }
    _unusedRenderTexture.clear();
}
