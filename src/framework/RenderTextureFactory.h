#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/GlobalSystem.h"
#include "framework/IInitable.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/TypeName.h"

// Lends render textures by size and depth and takes them back into a small pool per key, holding at
// most MaxCountAKey idle textures a key. Every operation logs its failures to the debug log and keeps
// the state reached so far. Main thread only.
class RenderTextureFactory : public GlobalSystem<RenderTextureFactory>, public IInitable {
public:
    static constexpr int MaxCountAKey = 2;

    RenderTextureFactory();

    void Init() override;
    // Releases every texture, in use or pooled, and forgets them.
    void Release() override;

    // A pooled texture of that key (the one given back last), else a new one; named `name`, in use.
    std::shared_ptr<engine::RenderTexture> Create(const std::string& name, int width, int height, int depth);
    // Gives a texture back; nothing for a missing one or one not in use.
    void Destroy(const std::shared_ptr<engine::RenderTexture>& texture);
    // Releases every pooled texture; textures in use are untouched.
    void ClearUnUsed();
    // The sample count of later new textures, and now of every texture in use or pooled.
    void SetAntiAliasing(int level);

    int antiAliasing = 2;

private:
    using Stack = std::vector<std::shared_ptr<engine::RenderTexture>>;

    static std::string _GenKey(int width, int height, int depth);
    void ReleasePool();

    std::unordered_map<std::string, Stack> _unusedRenderTexture;
    std::unordered_set<std::shared_ptr<engine::RenderTexture>> _usingRenderTexture;
};

ENGINE_TYPE_NAME(RenderTextureFactory, "RenderTextureFactory")
