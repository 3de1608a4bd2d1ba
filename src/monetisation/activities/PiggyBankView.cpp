/*
 * Drawing helpers shared by the button and the window; a missing group, slider or text is skipped,
 * so the other elements are still drawn.
 */
#include "monetisation/activities/PiggyBankView.h"

#include "assets/LocaleConfigManager.h"
#include "framework/text/Culture.h"
#include "framework/text/DotNetFormat.h"

void PiggyBankView::ShowPicture(const engine::Ref<engine::SceneObject>& group, const std::string& name) {
    if (!group) return;
    const engine::Ref<engine::Transform> transform = group->GetTransform();
    for (int index = 0; index < transform->ChildCount(); ++index) {
        const engine::Ref<engine::SceneObject> child = transform->GetChild(index)->GetSceneObject();
        // The match is on the exact name, so a name that no child has hides them all.
        child->SetActive(child->Name() == name);
    }
}

void PiggyBankView::ShowProgress(const engine::Ref<engine::Slider>& slider, const engine::Ref<engine::Text>& text,
                                 uint32_t value, int limit) {
    SetText(text, DotNetFormat::Format(Culture::Current(), kProgressFormat, value, limit));
    // Value 30 with limit 120 sets 0.25; without the casts the division would be done in whole
    // numbers and give 0.
    if (slider) slider->SetValue(limit == 0 ? 0.0f : static_cast<float>(value) / static_cast<float>(limit));
}

std::string PiggyBankView::Localized(const std::string& key) {
    return LocaleConfigManager::Instance ? LocaleConfigManager::Instance->GetLocalizedString(key) : key;
}

void PiggyBankView::SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}
