/*
 * Forwards camera frames by blitting, with a one-shot flag for the extra copy.
 */
#include "framework/render/CameraTextureVisitor.h"

#include "framework/DebugUtil.h"
#include "platform/engine/Graphics.h"

bool CameraTextureVisitor::CopyRTOnce() {
    const bool armed = _copyRTOnce;
    _copyRTOnce = false;
    return armed;
}

void CameraTextureVisitor::OnRenderImage(const engine::RenderTexture& source,
                                         engine::RenderTexture* destination) {
    // The flag is read before RT, so a frame without RT still uses up the arming.
    if (CopyRTOnce() && RT) {
        engine::Graphics::Blit(source, RT.get());
        MirelSDK::DebugUtil::Log("Camera[" + Name() + "]:Blit a render texture");
    }
    engine::Graphics::Blit(source, destination);
}
