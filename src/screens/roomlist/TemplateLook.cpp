/*
 * Records the state of chosen objects once and writes it back on demand, in the order they were
 * kept.
 */
#include "screens/roomlist/TemplateLook.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void TemplateLook::Keep(const engine::Ref<engine::SceneObject>& object) {
    if (!object) return;
    Entry entry{.object = object, .active = object->ActiveSelf(), .text = {}, .sprite = {}};
    if (const auto text = object->GetComponent<engine::Text>()) entry.text = text->GetText();
    if (const auto image = object->GetComponent<engine::Image>()) entry.sprite = image->GetSprite();
    _entries.push_back(std::move(entry));
}

void TemplateLook::Restore() const {
    for (const Entry& entry : _entries) {
        if (!entry.object) continue;
        entry.object->SetActive(entry.active);
        // The optional is empty only for an object that had no text component, so a kept empty
        // text is still restored. The sprite works alike: a kept null sprite is put back as null.
        if (entry.text) {
            if (const auto text = entry.object->GetComponent<engine::Text>()) text->SetText(*entry.text);
        }
        if (entry.sprite) {
            if (const auto image = entry.object->GetComponent<engine::Image>())
                image->SetSprite(*entry.sprite);
        }
    }
}
