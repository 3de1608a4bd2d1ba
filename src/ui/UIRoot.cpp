#include "ui/UIRoot.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

void UIRoot::OnWake() {
    engine::DontDestroyOnLoad(GetSceneObject());
    if (mRoot) return;
    mRoot = engine::SceneObject::Create(kRootName);
    mRoot->GetTransform()->SetParent(GetTransform(), false);
    engine::RectTransform::Of(mRoot);
    mRoot->AddComponent<engine::Canvas>();
}
