#include "ui/GameStartWarmer.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "framework/DebugUtil.h"
#include "platform/assets/BuiltinResources.h"
#include "platform/assets/Template.h"
#include "ui/UIGameLoadController.h"
#include "ui/UIRoot.h"

void GameStartWarmer::Start() {
    try {
        const auto screen = engine::BuiltinResources::Load<engine::Template>(kLoadingScreenPath);
        if (!screen) throw std::runtime_error(std::string("No built-in template ") + kLoadingScreenPath);
        const engine::Ref<engine::SceneObject> copy = screen->Instantiate(
            UIRoot::Instance()->mRoot->GetTransform(), engine::TypeName<UIGameLoadController>());
        if (!copy) throw std::runtime_error(std::string("Cannot build ") + kLoadingScreenPath);
    } catch (const std::exception& error) {
        MirelSDK::DebugUtil::LogError(error.what());
    }
}
