#pragma once

#include <memory>
#include <string>

#include "assets/deco/ResObject.h"
#include "framework/scene/UISceneObjectWrapper.h"
#include "framework/utils/AwardItem.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeName.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The small cell showing one award inside any window: its icon, an optional name and an optional amount.
// Parts whose path is empty or missing below the root are simply absent. An item's picture is downloaded
// from the catalogue; the handle is released by Dispose (also when the cell goes away).
class UIAwardItem : public UISceneObjectWrapper {
public:
    enum class ValueTextFormat { OnlyNumber = 0, PlusNumber = 1, MultiNumber = 2 };

    UIAwardItem(engine::Ref<engine::SceneObject> root, const std::string& iconPath, const std::string& namePath,
                const std::string& valuePath);
    ~UIAwardItem() override;
    UIAwardItem(const UIAwardItem&) = delete;
    UIAwardItem& operator=(const UIAwardItem&) = delete;

    void SetAward(const AwardItem& award, ValueTextFormat format, bool isReward);
    const AwardItem& Award() const { return _awardItem; }

    engine::Ref<engine::SceneObject> GetImage() const;
    engine::Ref<engine::SceneObject> GetTextValueGo() const;
    std::string GetTextValue() const;
    void Dispose();

private:
    template <class T>
    engine::Ref<T> Part(const std::string& path) const {
        return path.empty() ? engine::Ref<T>() : TryGetItem<T>(path);
    }
    void ShowItem(int32_t itemId);
    void ReleasePicture();
    static std::string FormatValue(uint32_t count, ValueTextFormat format);

    AwardItem _awardItem;
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _txtName;
    engine::Ref<engine::Text> _txtValue;
    std::shared_ptr<ResObject> _resObject;
};

ENGINE_TYPE_NAME(UIAwardItem, "UIAwardItem")
