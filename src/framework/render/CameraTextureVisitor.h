#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/RenderImageHook.h"
#include "platform/engine/RenderTexture.h"

// On a camera's object: copies the next frame the camera finishes into RT once armed, and passes every
// frame on unchanged.
class CameraTextureVisitor : public engine::Component, public engine::RenderImageHook {
public:
    std::shared_ptr<engine::RenderTexture> RT;

    // Whether a copy is armed; reading disarms it.
    bool CopyRTOnce();
    void CopyRTOnce(bool armed) { _copyRTOnce = armed; }

    void OnRenderImage(const engine::RenderTexture& source, engine::RenderTexture* destination) override;

    std::shared_ptr<Component> Clone() const override { return std::make_shared<CameraTextureVisitor>(); }

private:
    bool _copyRTOnce = false;
};

ENGINE_REGISTER_COMPONENT(CameraTextureVisitor, "CameraTextureVisitor")
