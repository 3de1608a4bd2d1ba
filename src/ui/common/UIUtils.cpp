/*
 * Puts a named picture on an image, giving each image its own Sprite object, so replacing or
 * changing one leaves the loaded resource as it was.
 */
#include "ui/common/UIUtils.h"

#include <memory>

#include "platform/engine/Sprite.h"
#include "ui/common/Global.h"

void UIUtils::SetImage(const engine::Ref<engine::Image>& image, const std::string& name) {
    if (!image) return;
    const std::shared_ptr<engine::Sprite> sprite = Global::LoadRes<engine::Sprite>(name);
    if (sprite) image->SetSprite(std::make_shared<engine::Sprite>(*sprite));
}

void UIUtils::SetImage(const engine::Ref<engine::SceneObject>& go, const std::string& name) {
    // An object without an Image gives a null reference, which the other overload ignores.
    if (go) SetImage(go->GetComponent<engine::Image>(), name);
}
