/*
 * Shows one mail in one of four layouts and claims its rewards. OnOpenWindow takes the mail, reads
 * its rich info and picks the layout; SetUiType then fills picture, text, star result, reward
 * cells and claim button, and records the mail as opened. A claim runs through two server calls in
 * turn, ClaimEmailAward and EmailReward, and OnRewarded follows when both succeed. Server
 * callbacks hold a reference to the window and test it, since the window may close first. Image
 * handles gather in _listResObject until OnDestroy disposes them.
 */
#include "screens/mail/UIPersonalEmailController.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <optional>

#include "analytics/BIGameEvent.h"
#include "analytics/BIItemChangeReason.h"
#include "assets/NewDecoAssetManager.h"
#include "assets/deco/PathManager.h"
#include "assets/pictures/OnlineImgManager.h"
#include "framework/GlobalSystem.h"
#include "framework/scene/myHelp.h"
#include "framework/text/NumberFormat.h"
#include "framework/utils/StringUtils.h"
#include "game/cache/CachedEmail.h"
#include "game/commands/ServerCMD.h"
#include "game/player/UserData.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "net/ui/UISeam.h"
#include "platform/assets/AssetCast.h"
#include "platform/engine/ExceptionText.h"
#include "platform/engine/Log.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/pastroom/UIPastRoomDetailedMsgPageController.h"
#include "screens/personal/UIPersonalController.h"
#include "ui/GuideSyetem.h"
#include "ui/common/Global.h"
#include "ui/lobby/UILobbyBottomController.h"
#include "ui/lobby/UIRewardManager.h"
#include "ui/widgets/LinkImageText.h"
#include "ui/window/UIManager.h"

namespace {

constexpr const char* kUpObj = "ScrollView/Viewport/UpObj";

GuideSyetem* Guide() {
    return GlobalSystem<GuideSyetem>::Instance;
}

// The score text as a number; nothing unless the whole text is one.
std::optional<float> ParseScore(const std::string& text) {
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The parser stops at the first character that does not fit, so "4.5 stars" leaves stop short
    // of end and is refused. It does accept "inf" and "nan", which the last test turns away.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Rounded to two decimals, halves to even, in the shortest general form: 3.14159 gives "3.14", 4 gives "4".
std::string ScoreText(float score) {
    // Scaled by 100, rounded and scaled back: 0.125 becomes 12.5, then 12, giving 0.12, while
    // 0.375 becomes 37.5, then 38, giving 0.38. This relies on the default floating-point rounding
    // mode.
    const double rounded = std::nearbyint(static_cast<double>(score) * 100) / 100;
    return NumberFormat::Format(Culture::Current(), rounded, "G");
}

// An empty reference for a missing parent as well as a missing path, so lookups can be chained and
// tested once at the end. The layouts differ in what they contain, and the helpers below skip
// whatever is absent.
engine::Ref<engine::SceneObject> Child(const engine::Ref<engine::SceneObject>& parent, const std::string& path) {
    if (!parent) return {};
    const engine::Ref<engine::Transform> child = parent->GetTransform()->Find(path);
    return child ? child->GetSceneObject() : engine::Ref<engine::SceneObject>();
}

template <class T>
engine::Ref<T> ChildComponent(const engine::Ref<engine::SceneObject>& parent, const std::string& path) {
    const engine::Ref<engine::SceneObject> child = Child(parent, path);
    return child ? child->GetComponent<T>() : engine::Ref<T>();
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetText(const engine::Ref<engine::SceneObject>& parent, const std::string& path, const std::string& text) {
    if (const auto label = ChildComponent<engine::Text>(parent, path)) label->SetText(text);
}

void SetSprite(const engine::Ref<engine::SceneObject>& parent, const std::string& path,
               std::shared_ptr<engine::Sprite> sprite) {
    if (const auto image = ChildComponent<engine::Image>(parent, path)) image->SetSprite(std::move(sprite));
}

// What the player holds of a reward id now: a currency's balance or an item's owned count.
int64_t Held(int32_t id) {
    const UserData* user = UserData::Instance;
    // Without user data everything counts as 0 held.
    if (!user) return 0;
    return Global::IsCurrency(id) ? user->getRes(id) : user->GetItemOwnedCount(id);
}

// The differences passed in can be negative; a plain cast would turn 3 - 5 into a huge unsigned
// number, where this gives 0.
uint64_t NotBelowZero(int64_t value) {
    return value > 0 ? static_cast<uint64_t>(value) : 0;
}

}  // namespace

void UIPersonalEmailController::PrivateAwake() {
    Bg = GetItem("Bg");
    BG2 = GetItem("BG2");
    Type1 = GetItem("Type1");
    Type2 = GetItem("Type2");
    Type3 = GetItem("Type3");
    Type4 = GetItem("Type4");
    AwardItem = GetItem("AwardItem");
    // The template itself stays hidden; ShowRewards makes the visible cells from it.
    SetActive(AwardItem, false);
    if (Global::IsQiLiuHai()) LowerForNotch();
}

void UIPersonalEmailController::OnOpenWindow(const UIWindowArgs& objs) {
    // The window can be opened again for another mail, so all layouts go off and the claim state
    // is reset before the new mail is looked at.
    for (const auto& layout : {Type1, Type2, Type3, Type4}) SetActive(layout, false);
    _listResObject.clear();
    _claimed = false;
    const auto* mail = objs.Get<std::shared_ptr<Mail>>(0);
    _mail = mail ? *mail : nullptr;
    if (!_mail) {
        engine::Log::Error(std::string(kWindowName) + ": opened without a mail");
        return;
    }
    // Starts from an empty result, so that nothing of an earlier mail remains where the new JSON
    // lacks a member or there is none.
    _richInfo = RichInfo();
    myHelp::SetJsonStrToObj(_mail->mail_info().rich_info(), &_richInfo);
    const MailShowType layout = GetShowType();
    SetActive(LayoutOf(layout), true);
    SetUiType(layout);
}

void UIPersonalEmailController::LowerForNotch() {
    for (const auto& panel : {Bg, BG2, Type1, Type2, Type3, Type4}) {
        if (!panel) continue;
        const auto rect = engine::RectTransform::Of(panel);
        // Only the upper corner's offset changes, so the top edge comes down while the bottom
        // stays: with a notch offset of 60, a y of 0 becomes -60. Each call lowers the panels
        // again, so it belongs in PrivateAwake, not in the opening.
        rect->SetOffsetMax(rect->OffsetMax() - glm::vec2(0, Global::IphoneXoffset.y));
    }
}

// The order of the tests matters. Picture and rich info give Type4, whatever else the mail has;
// picture, message and rewards give Type1. Of the rest, a mail lacking picture or message is
// Type3, for example a text with rewards or a picture with rewards but no message. That leaves
// Type2 for picture and message without rewards.
UIPersonalEmailController::MailShowType UIPersonalEmailController::GetShowType() const {
    const bool image = !_mail->img_url().empty();
    const bool message = !_mail->mail_info().message().empty();
    const bool rewards = _mail->rewards_size() > 0;
    const bool rich = !_mail->mail_info().rich_info().empty();
    if (image && rich) return MailShowType::Type4;
    if (image && message && rewards) return MailShowType::Type1;
    if (!image || !message) return MailShowType::Type3;
    return MailShowType::Type2;
}

engine::Ref<engine::SceneObject> UIPersonalEmailController::LayoutOf(MailShowType layout) const {
    // Indexed by the enum's value, so the array must keep the order of MailShowType, counted from
    // 0.
    const std::array<engine::Ref<engine::SceneObject>, 4> layouts{Type1, Type2, Type3, Type4};
    return layouts[static_cast<size_t>(layout)];
}

bool UIPersonalEmailController::WasOpened() const {
    const auto storage = MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>();
    int32_t state = 0;
    // A mail with no stored state, or a missing storage, counts as not opened yet.
    return storage && storage->MailData().MailState().TryGetValue(_mail->mail_id(), state) && state != 0;
}

void UIPersonalEmailController::SetUiType(MailShowType layout) {
    try {
        const engine::Ref<engine::SceneObject> upObj = Child(LayoutOf(layout), kUpObj);
        const engine::Ref<engine::SceneObject> button = Child(upObj, "BtnGo");
        // Must be read before the state is set to 1 further down; afterwards every mail would look
        // opened and SetStarAward would never send its reports.
        _firstOpening = !WasOpened();
        if (layout == MailShowType::Type3) StartRoutine(_CoClaimGuide(SelfRef<UIPersonalEmailController>(), button));
        const engine::Ref<engine::SceneObject> loading = Child(upObj, "Loading");
        SetActive(loading, true);
        SetText(Bg, "DateText/EmailTitle", _mail->mail_info().title());
        ShowPicture(Child(upObj, "ImagePic"), loading);
        SetContentText(Child(upObj, "DearText"));
        if (!_mail->mail_info().rich_info().empty()) ShowResult(upObj);
        if (const auto grid = Child(upObj, "AwardGrid")) ShowRewards(grid);
        if (button) ShowClaimButton(button);
        // Any value but 0 makes WasOpened true the next time.
        if (const auto storage = MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>())
            storage->MailData().MailState().Set(_mail->mail_id(), 1);
        // A mail with rewards is marked claimed only by a successful claim.
        if (layout == MailShowType::Type3 || _mail->rewards_size() > 0) {
            // Opening a mail with rewards does not mark it; OnRewarded calls SetMailReaded once
            // the rewards are granted.
            UISeam::Get().SetEmailRedSpot(CachedEmail::Instance().DicMail());
        } else {
            CachedEmail::Instance().SetMailReaded(_mail->mail_id());
        }
    } catch (...) {
        // A failure in any step ends the filling there and leaves the window open with what it has
        // so far. If it comes before the state is stored, the mail still counts as unopened next
        // time.
        engine::Log::Error("dddddd邮件   " + engine::ExceptionText());
    }
}

engine::Routine UIPersonalEmailController::_CoClaimGuide(engine::Ref<UIPersonalEmailController> self,
                                                         engine::Ref<engine::SceneObject> button) {
    // By the next frame the rest of SetUiType has run, so the claim button has its name, state and
    // click handler when the guide points at it. The window may have gone by then, hence the test
    // of self.
    co_await engine::NextFrame{};
    GuideSyetem* guide = Guide();
    if (!self || !guide) co_return;
    guide->GuideShow(button, kClaimGuide, [](bool shown) {
        if (shown)
            BIGameEvent::SetData(BiEventHome::GAME_EVENT_FUNNEL_CLAIM_REWARD_GUIDE,
                                 BiEventHome::GAME_POSITION_PLAYER_INFO, "success", "", "", "", 0, false);
    });
}

void UIPersonalEmailController::ShowPicture(const engine::Ref<engine::SceneObject>& picture,
                                            const engine::Ref<engine::SceneObject>& loading) {
    if (_mail->img_url().empty()) return;
    // The handle is kept for OnDestroy. The callback captures the two scene objects instead of the
    // window, and looks for the image only when the load ends, because the picture may have been
    // destroyed by then.
    _listResObject.push_back(OnlineImgManager::Instance().LoadImage(
        _mail->img_url(),
        [picture, loading](bool success, const std::shared_ptr<engine::Sprite>& sprite) {
            const auto image = picture ? picture->GetComponent<engine::Image>() : engine::Ref<engine::Image>();
            if (!success || !image) return;
            image->SetSprite(sprite);
            SetActive(loading, false);
        },
        false));
}

void UIPersonalEmailController::SetContentText(const engine::Ref<engine::SceneObject>& contentMsg) {
    if (!contentMsg) {
        engine::Log::Error("contentMsg为空  ");
        return;
    }
    // The message goes into a LinkImageText, not a plain text, so a layout whose "DearText" lacks
    // that component shows no message and logs an error.
    const engine::Ref<LinkImageText> linkImageText = contentMsg->GetComponent<LinkImageText>();
    if (!linkImageText) {
        engine::Log::Error("linkImageText为空  ");
        return;
    }
    linkImageText->SetText(_mail->mail_info().message());
}

// A score that is no number leaves the score and the hearts out; the star rewards still show.
void UIPersonalEmailController::ShowResult(const engine::Ref<engine::SceneObject>& upObj) {
    if (const std::optional<float> score = ParseScore(_richInfo.score)) {
        SetText(upObj, "Result/Result/ResultValue", ScoreText(*score));
        UIPastRoomDetailedMsgPageController::SetHeartShow(Child(upObj, "Result/Heart/HeartContainer"), *score);
    }
    const engine::Ref<engine::SceneObject> four = Child(upObj, "Reward/AwardGrid/AwardItem4");
    const engine::Ref<engine::SceneObject> five = Child(upObj, "Reward/AwardGrid/AwardItem5");
    ShowStarAward(four, _richInfo.rewards4);
    ShowStarAward(five, _richInfo.rewards5);
    // One filled list is enough to keep "Reward/Reward" visible; it is hidden only when there are
    // neither four-star nor five-star rewards.
    if (!_richInfo.rewards4.empty() || !_richInfo.rewards5.empty()) return;
    SetActive(Child(upObj, "Reward/Reward"), false);
}

void UIPersonalEmailController::ShowStarAward(const engine::Ref<engine::SceneObject>& cell,
                                              const std::vector<Rewards>& rewards) {
    // A cell with nothing to show is switched off, and one with rewards is switched on again, as
    // an earlier mail may have hidden it.
    SetActive(cell, !rewards.empty());
    if (!cell || rewards.empty()) return;
    SetStarAward(cell, rewards.front(), _richInfo.score);
}

// An item (type 1) shows its thumbnail with its price and the price's currency; a currency (type
// 0) shows its own icons with the amount. Any other type leaves the cell as it was.
void UIPersonalEmailController::SetStarAward(const engine::Ref<engine::SceneObject>& cell, const Rewards& reward,
                                             const std::string& score) {
    const std::string& title = _mail->mail_info().title();
    if (reward.rewardType == 1) {
        const RewardExt& ext = reward.rewardExt;
        if (NewDecoAssetManager* assets = NewDecoAssetManager::Instance) {
            // The thumbnail arrives through a callback, so the cell may be gone or the asset
            // unusable by then. The loading mark goes off only when there is a sprite to replace
            // it.
            _listResObject.push_back(assets->GetRes<engine::Sprite>(
                PathManager::GetFullUrlFormResPath(ext.ThumbnailFullUrl),
                [cell](const std::shared_ptr<engine::Object>& asset) {
                    std::shared_ptr<engine::Sprite> sprite = engine::AsUsable<engine::Sprite>(asset);
                    if (!sprite || !cell) return;
                    SetActive(Child(cell, "Loading"), false);
                    SetSprite(cell, "AwardType", std::move(sprite));
                }));
        }
        SetSprite(cell, "Reward/Cash", Global::GetCurrencyRes(static_cast<uint32_t>(myHelp::StrToInt(ext.ItemPriceType)), false));
        SetText(cell, "Reward/CashValue", std::to_string(ext.ItemPrice));
        // Reported on the first opening only, so reading the mail again does not count the same
        // reward twice.
        if (_firstOpening) {
            BIItemChangeReason::SetData(BiEventHome::ITEM_CHANGE_REASON_GM_LETTER, BiEventHome::GAME_POSITION_NONE,
                                        BIBase::GetBiItemType(reward.rewardId), 5LL * reward.rewardNum,
                                        NotBelowZero(Held(reward.rewardId) - reward.rewardNum), 0,
                                        BIBase::GetFunitureType(ext.ItemType), static_cast<uint32_t>(ext.ItemId),
                                        score, title);
        }
    } else if (reward.rewardType == 0) {
        if (_firstOpening) {
            BIItemChangeReason::SetData(BiEventHome::ITEM_CHANGE_REASON_GM_LETTER, BiEventHome::GAME_POSITION_NONE,
                                        BIBase::GetBiItemType(reward.rewardId), reward.rewardNum,
                                        NotBelowZero(Held(reward.rewardId)), 0, BIBase::FunitureTypeByItemId(0), 0,
                                        score, title);
        }
        const auto id = static_cast<uint32_t>(reward.rewardId);
        // Currency icons are set right here without a callback, so the loading mark can go at
        // once.
        SetActive(Child(cell, "Loading"), false);
        SetSprite(cell, "AwardType", Global::GetCurrencyRes(id, true));
        SetSprite(cell, "Reward/Cash", Global::GetCurrencyRes(id, false));
        SetText(cell, "Reward/CashValue", std::to_string(reward.rewardNum));
    }
}

void UIPersonalEmailController::ShowRewards(const engine::Ref<engine::SceneObject>& grid) {
    // Cells of the mail shown before are destroyed first; otherwise the new ones would be added to
    // them.
    ClearAwards();
    if (!AwardItem) return;
    for (const Mail::Reward& reward : _mail->rewards())
        AwardCells::Add(_awards, AwardItem, grid->GetTransform(), StringUtils::RewardsToAward(reward), true);
}

void UIPersonalEmailController::ShowClaimButton(const engine::Ref<engine::SceneObject>& button) {
    // The name carries the mail's id: Claim_Click reads it back and sends it to the server, so the
    // button must not be renamed.
    button->SetName(_mail->mail_id());
    // A mail without rewards or already claimed hides the button and gets no click handler.
    const bool claimable = _mail->rewards_size() > 0 && _mail->mail_status() != Mail::CLAIMED;
    button->SetActive(claimable);
    if (!claimable) return;
    if (const auto click = button->GetComponent<engine::Button>()) {
        // A window opened again keeps one binding.
        click->onClick.RemoveAll();
        click->onClick.Add(
            [self = SelfRef<UIPersonalEmailController>(), button] {
                if (self) self->Claim_Click(button);
            },
            button);
    }
}

// Two calls make up a claim, and _claimed remembers that the first went through. If
// ClaimEmailAward succeeds but EmailReward fails, the next click goes straight to AskReward
// instead of claiming a second time.
void UIPersonalEmailController::Claim_Click(const engine::Ref<engine::SceneObject>& button) {
    if (!button) return;
    if (GuideSyetem* guide = Guide()) guide->Guide_Click();
    // Blocks further clicks while the request is under way; RestoreButton lifts this when either
    // call fails.
    if (const auto click = button->GetComponent<engine::Button>()) click->SetInteractable(false);
    BIGameEvent::SetData(BiEventHome::GAME_EVENT_FUNNEL_CLAIM_REWARD, BiEventHome::GAME_POSITION_NONE, "success", "",
                         "", "", 0, false);
    if (_claimed) return AskReward(button);
    ServerCMD::ClaimEmailAward(button->Name(), [self = SelfRef<UIPersonalEmailController>(), button](const std::any& ok) {
        if (!self) return;
        // Success is judged by whether the answer holds a value, not by what the value is: an
        // answer holding false would pass as well.
        if (!ok.has_value()) return RestoreButton(button);
        self->_claimed = true;
        self->AskReward(button);
    });
}

void UIPersonalEmailController::AskReward(const engine::Ref<engine::SceneObject>& button) {
    ServerCMD::EmailReward(_mail->mail_id(), [self = SelfRef<UIPersonalEmailController>(), button](const std::any& ok) {
        if (!self) return;
        if (!ok.has_value()) return RestoreButton(button);
        self->OnRewarded();
    });
    // Hidden while the answer is awaited. After a success it stays hidden; a failure brings it
    // back for another try.
    SetActive(button, false);
}

// Undoes both steps of a claim, the disabling in Claim_Click and the hiding in AskReward, so it
// serves a failure of either call.
void UIPersonalEmailController::RestoreButton(const engine::Ref<engine::SceneObject>& button) {
    if (!button) return;
    button->SetActive(true);
    if (const auto click = button->GetComponent<engine::Button>()) click->SetInteractable(true);
}

void UIPersonalEmailController::OnRewarded() {
    const std::string& title = _mail->mail_info().title();
    // Captures nothing of this window, so it can still run after the mail is closed. It points the
    // guide at the lobby button only if the bottom bar is open at that moment.
    const auto lastPanel = [] {
        const auto bottom =
            UIManager::Instance()->GetUIWindow<UILobbyBottomController>(UILobbyBottomController::kWindowName);
        GuideSyetem* guide = Guide();
        if (bottom && bottom->mIsOpen && guide)
            guide->GuideShow(bottom->BtnLobby, kLobbyGuide, nullptr, glm::vec2(0), glm::vec2(0), true);
    };
    for (const Mail::Reward& reward : _mail->rewards()) {
        // The leading :: is needed, as the member AwardItem hides the type of that name inside
        // this class.
        const ::AwardItem award = StringUtils::RewardsToAward(reward);
        UIRewardManager::Instance().AddUI(award, nullptr, nullptr, lastPanel, "", "", "", false, "", CUR);
        // The amount held is taken as already including the reward, so the count is subtracted
        // again: 250 held after a reward of 50 is reported as 200.
        BIItemChangeReason::SetData(BiEventHome::ITEM_CHANGE_REASON_GM_LETTER, BiEventHome::GAME_POSITION_NONE,
                                    BIBase::GetBiItemType(award.id), award.count,
                                    NotBelowZero(Held(award.id) - static_cast<int64_t>(award.count)), 0,
                                    BIBase::FunitureTypeByItemId(award.id), 0, std::nullopt, title);
    }
    // Called once, after every reward has been added.
    UIRewardManager::Instance().PopSort();
    BIGameEvent::SetData(BiEventHome::GAME_EVENT_FUNNEL_POP_REWARD_PANEL, BiEventHome::GAME_POSITION_NONE, "success",
                         "", "", "", 0, false);
    const auto profile = UIManager::Instance()->GetOpenedWindow<UIPersonalController>();
    // An open profile window has its mail page opened anew, as if its button had been clicked.
    if (profile && profile->mIsOpen) profile->BtnEmail_Click(profile->BtnEmail);
    CachedEmail::Instance().SetMailReaded(_mail->mail_id());
}

void UIPersonalEmailController::ClearAwards() {
    AwardCells::DestroyAll(_awards);
}

// The cells go first, then the image handles. An entry can be null and is skipped, and the emptied
// list keeps no disposed handle.
void UIPersonalEmailController::OnDestroy() {
    ClearAwards();
    for (const std::shared_ptr<ResObject>& handle : _listResObject) {
        if (handle) handle->Dispose();
    }
    _listResObject.clear();
}
