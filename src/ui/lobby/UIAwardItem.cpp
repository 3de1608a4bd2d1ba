/*
 * Finds the cell's parts once and fills them from an AwardItem. SetAward sets a currency icon
 * directly, while an item's picture is requested through the asset manager and set by a callback
 * when it arrives; _resObject holds that request until ReleasePicture lets go of it. Parts may be
 * absent, so each use tests them first.
 */
#include "ui/lobby/UIAwardItem.h"

#include "assets/NewDecoAssetManager.h"
#include "assets/deco/PathManager.h"
#include "game/player/CachedItemData.h"
#include "platform/assets/AssetCast.h"
#include "platform/engine/Sprite.h"
#include "ui/common/Global.h"

UIAwardItem::UIAwardItem(engine::Ref<engine::SceneObject> root, const std::string& iconPath,
                         const std::string& namePath, const std::string& valuePath)
    : UISceneObjectWrapper(std::move(root), this),
      _imgIcon(Part<engine::Image>(iconPath)),
      _txtName(Part<engine::Text>(namePath)),
      _txtValue(Part<engine::Text>(valuePath)) {}

UIAwardItem::~UIAwardItem() {
    ReleasePicture();
}

void UIAwardItem::SetAward(const AwardItem& award, ValueTextFormat format, bool isReward) {
    _awardItem = award;
    if (award.type == ITEM) {
        ShowItem(award.id);
    } else if (_imgIcon) {
        _imgIcon->SetSprite(Global::GetCurrencyRes(static_cast<uint32_t>(award.id), isReward));
    }
    if (_txtValue) _txtValue->SetText(FormatValue(award.count, format));
}

// Blanks the icon first, so that the former picture does not stay while the new one loads. For an
// id unknown to the catalogue the icon stays blank and the name is left as it was.
void UIAwardItem::ShowItem(int32_t itemId) {
    if (_imgIcon) _imgIcon->SetSprite(nullptr);
    const std::shared_ptr<Goods> goods = CachedItemData::Instance().GetGoodsById(itemId);
    if (!goods) return;
    ReleasePicture();
    if (NewDecoAssetManager* assets = NewDecoAssetManager::Instance) {
        // The callback captures the icon part, not the cell, so a picture arriving after the cell
        // is gone touches nothing of it.
        _resObject = assets->GetRes<engine::Sprite>(
            PathManager::GetFullUrlFormResPath(goods->url2dFullUrl()),
            [icon = _imgIcon](const std::shared_ptr<engine::Object>& asset) {
                std::shared_ptr<engine::Sprite> sprite = engine::AsUsable<engine::Sprite>(asset);
                if (sprite && icon) icon->SetSprite(std::move(sprite));
            });
    }
    if (_txtName) _txtName->SetText(goods->itemName());
}

// A count of 5 reads "5", "+ 5" or "x 5".
std::string UIAwardItem::FormatValue(uint32_t count, ValueTextFormat format) {
    const std::string number = std::to_string(count);
    switch (format) {
        case ValueTextFormat::OnlyNumber:
            return number;
        case ValueTextFormat::PlusNumber:
            return "+ " + number;
        default:
            return "x " + number;
    }
}

engine::Ref<engine::SceneObject> UIAwardItem::GetImage() const {
    return _imgIcon ? _imgIcon->GetSceneObject() : engine::Ref<engine::SceneObject>();
}

engine::Ref<engine::SceneObject> UIAwardItem::GetTextValueGo() const {
    return _txtValue ? _txtValue->GetSceneObject() : engine::Ref<engine::SceneObject>();
}

std::string UIAwardItem::GetTextValue() const {
    return _txtValue ? _txtValue->GetText() : "";
}

void UIAwardItem::Dispose() {
    _awardItem = {};
    _imgIcon = {};
    _txtName = {};
    _txtValue = {};
    ReleasePicture();
}

// Resetting the handle makes a second call, such as the destructor's after Dispose, do nothing.
void UIAwardItem::ReleasePicture() {
    if (_resObject) _resObject->Dispose();
    _resObject.reset();
}
