/*
 * Shows the support conversation as chat bubbles and sends what the player types. Opening the
 * window asks ContactUsModel for the list, and its arrival rebuilds the bubbles. Sending covers
 * the screen with the waiting overlay until OnSent or OnSendFailed hides it. The two requests may
 * finish in either order, so OnSent adds its bubble just when the list has not brought it already.
 * Callbacks hold a reference to the window and test it first, because an answer can come after the
 * window is gone.
 */
#include "ui/contactus/UIContactUsController.h"

#include <algorithm>
#include <regex>

#include "analytics/BIGameEvent.h"
#include "framework/DebugUtil.h"
#include "framework/text/Utf16.h"
#include "framework/utils/TimeUtils.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Tweens.h"
#include "ui/BIGamePositionSearcher.h"
#include "ui/common/Global.h"
#include "ui/contactus/ContactUsModel.h"
#include "ui/dialogs/UIMsgBoxController.h"
#include "ui/settings/UIGameSettingController.h"
#include "ui/window/UIManager.h"

namespace {

// The scrolled area; both bubble templates lie under it, and it is what ScrollToEnd moves.
constexpr const char* kContent = "ContactUS/MidImage/ScrollView/Viewport/Content";

// Characters outside the basic plane (UTF-16 surrogate pairs, such as emoji) and lone surrogates.
bool IsSurrogate(char32_t c) {
    // U+1F600, an emoji, is above 0xFFFF and counts; U+00E9 is below both ranges and does not.
    return c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF);
}

bool SameMessage(const UserComplainMessage& a, const UserComplainMessage& b) {
    // No message id is compared: type, creation time and text together stand for identity, so the
    // same text sent at two different times makes two messages.
    return a.message_type() == b.message_type() && a.created_at() == b.created_at() && a.message() == b.message();
}

std::string Trimmed(const std::string& text) {
    // Takes unsigned char because std::isspace is undefined for negative values, which UTF-8 bytes
    // can be as plain char.
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto begin = std::find_if_not(text.begin(), text.end(), space);
    // The backward search stops at begin, so a text of spaces alone gives an empty string instead
    // of crossing over. For " ab " begin is at 'a' and end just past 'b'.
    const auto end =
        std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), space).base();
    return {begin, end};
}

}  // namespace

UIContactUsController::UITalkBubble::UITalkBubble(engine::Ref<engine::SceneObject> root,
                                                  std::shared_ptr<UserComplainMessage> message)
    : UISceneObjectWrapper(std::move(root), this), ItemData(std::move(message)) {
    // The paths belong to the template's layout; a label that is not found is skipped.
    MessageText = GetItem<engine::Text>("Text_bg/Text");
    Time = GetItem<engine::Text>("Text_bg/Text/Time");
    if (MessageText) MessageText->SetText(ItemData->message());
    if (Time) Time->SetText(TimeUtils::GetDateByTimeStamp(static_cast<int64_t>(ItemData->created_at())));
}

void UIContactUsController::Popup(bool auto_) {
    const engine::Ref<UIContactUsController> window =
        UIManager::Instance()
            ->OpenWindow(kWindowName, UIWindowType::PopupTip, UIWindowLayer::Tips)
            .As<UIContactUsController>();
    // Set after opening, so OnOpenWindow cannot count on it.
    if (window) window->isAuto = auto_;
    BIGameEvent::SetData(BiEventHome::GAME_EVENT_CONTACT_US,
                         BISystem::BIGamePositionSearcher::Instance().GetPosition(), "success", "", "", "", 0,
                         auto_);
}

bool UIContactUsController::IsEmail(const std::string& text) {
    if (text.empty()) return false;
    static const std::regex pattern(
        R"([A-Za-z0-9]([A-Za-z0-9_.\-]*[A-Za-z0-9])?@([A-Za-z0-9]([A-Za-z0-9_\-]*[A-Za-z0-9])?\.)+[A-Za-z]{2,9})");
    return std::regex_match(Trimmed(text), pattern);
}

void UIContactUsController::PrivateAwake() {
    BindEvent("ContactUS/Title/close", [self = SelfRef<UIContactUsController>()](auto) {
        if (self) self->Close();
    });
    BindEvent("ContactUS/Button/UpgradeButton", [self = SelfRef<UIContactUsController>()](auto) {
        if (self) self->OnSend();
    });
    BindInput();
    _goMyBubbleTemp = GetItem(std::string(kContent) + "/ContactUsItem");
    _goAnswerBubbleTemp = GetItem(std::string(kContent) + "/ContactUsItem2");
    Content = GetItem<engine::RectTransform>(kContent);
}

void UIContactUsController::BindInput() {
    _inputText = GetItem<engine::InputField>("ContactUS/Button/InputField");
    _inputTextLength = GetItem<engine::Text>("ContactUS/Button/InputField/Text1");
    if (_inputText) {
        _inputText->onValueChanged.Add(
            [self = SelfRef<UIContactUsController>()](const std::string&) {
                if (self) self->RefreshInputLength();
            },
            SelfRef<UIContactUsController>());
        // Returning 0 drops the character. Since those needing two UTF-16 units are refused, each
        // accepted character is one unit, and the limit and the counter agree.
        _inputText->onValidateInput = [](const std::string&, int, char32_t added) -> char32_t {
            return IsSurrogate(added) ? 0 : added;
        };
        _inputText->SetCharacterLimit(MaxInputLength);
    }
    if (_inputTextLength) _inputTextLength->SetText("0/" + std::to_string(MaxInputLength));
}

void UIContactUsController::RefreshInputLength() {
    if (!_inputTextLength) return;
    // Counted in UTF-16 units, not UTF-8 bytes: "héllo" is 6 bytes but shows as "5/2000".
    const size_t length = _inputText ? Utf16::FromUtf8(_inputText->GetText()).size() : 0;
    _inputTextLength->SetText(std::to_string(length) + "/" + std::to_string(MaxInputLength));
}

void UIContactUsController::OnOpenWindow(const UIWindowArgs&) {
    // The window opens empty and fills when the answer comes; a failure is logged and leaves the
    // bubbles as they are.
    Gameplay::ContactUsModel::Instance().GetMessageList(
        [self = SelfRef<UIContactUsController>()] {
            if (self) self->OnMessageList();
        },
        [] { MirelSDK::DebugUtil::Log("Get Message List Error"); });
}

// The list is the whole conversation, messages sent before it arrived included: it replaces the
// bubbles shown.
void UIContactUsController::OnMessageList() {
    ClearBubbles();
    const auto& list = Gameplay::ContactUsModel::Instance().MessageList;
    if (list) {
        // Each pointer shares ownership of the whole reply while pointing at one message inside
        // it. A bubble's ItemData so stays valid even after the model replaces MessageList, and no
        // message is copied.
        for (const UserComplainMessage& message : list->messages())
            AddBubble(std::shared_ptr<UserComplainMessage>(list, const_cast<UserComplainMessage*>(&message)));
    }
    UIGameSettingController::RedPointStatus.Raise(false);
}

void UIContactUsController::ClearBubbles() {
    // The scene objects go first, while the wrappers that lead to them still exist; clearing the
    // vector alone is not relied on to remove them from the screen.
    for (const std::unique_ptr<UITalkBubble>& bubble : _bubbles)
        engine::DestroyImmediate(bubble->GetSceneObject());
    _bubbles.clear();
}

void UIContactUsController::AddBubble(const std::shared_ptr<UserComplainMessage>& message) {
    // Replies and the player's own messages have a template each. Any other type gives a null
    // reference, so it gets no bubble.
    const engine::Ref<engine::SceneObject> templ =
        message->message_type() == UserComplainMessage::REPLY      ? _goAnswerBubbleTemp
        : message->message_type() == UserComplainMessage::COMPLAIN ? _goMyBubbleTemp
                                                                   : engine::Ref<engine::SceneObject>();
    if (templ) {
        // Placed under the template's own parent, so the bubble joins the scrolled content.
        const engine::Ref<engine::SceneObject> copy =
            engine::Instantiate(templ, templ->GetTransform()->Parent(), false);
        copy->SetActive(true);
        _bubbles.push_back(std::make_unique<UITalkBubble>(copy, message));
    }
    StartRoutine(ScrollToEnd());
}

engine::Routine UIContactUsController::ScrollToEnd() {
    // The content's height takes in a new bubble only after layout, so it is read at the end of
    // the frame.
    co_await engine::EndOfFrame{};
    // Tested after the wait, as the content may have gone meanwhile.
    if (!Content) co_return;
    // Moves the content up by the part that does not fit: a height of 1000 gives 628, and one of
    // 300 gives 0, so a short conversation stays at the top.
    const float target = std::max(Content->GetRect().height - kVisibleHeight, 0.0f);
    engine::Tweens::LocalMoveY(Content->GetTransform(), target, kScrollSeconds);
}

void UIContactUsController::OnSend() {
    const std::string text = _inputText ? _inputText->GetText() : "";
    if (text.empty()) {
        Global::ShowMsgBox("&key.UI_CONTACTUS_POPUP_Title", "&key.UI_CONTACTUS_POPUP_EmptyMessage",
                           UIMsgBoxController::COMMON_BUTTON_OK, nullptr, true, nullptr, true);
        return;
    }
    // Shown before the request, so that either handler has an overlay to hide.
    Global::ShowUIWaiting(kSendWaitingSeconds);
    Gameplay::ContactUsModel::Instance().SenMyMessage(
        text,
        [self = SelfRef<UIContactUsController>()] {
            if (self) self->OnSent();
        },
        [self = SelfRef<UIContactUsController>()] {
            if (self) self->OnSendFailed();
        });
}

void UIContactUsController::OnSent() {
    if (_inputText) _inputText->SetText("");
    // Called directly, so the counter returns to "0/2000" whether or not setting the text raises
    // onValueChanged.
    RefreshInputLength();
    // A list the server made after the send shows the message already.
    const auto& sent = Gameplay::ContactUsModel::Instance().TempSendMessage;
    const auto shown = [&sent](const std::unique_ptr<UITalkBubble>& bubble) {
        return bubble->ItemData && SameMessage(*bubble->ItemData, *sent);
    };
    // The null test comes first because the comparison dereferences the sent message.
    if (sent && std::none_of(_bubbles.begin(), _bubbles.end(), shown)) AddBubble(sent);
    UIGameSettingController::RedPointStatus.Raise(false);
    Global::HideUIWaiting();
}

// The typed text stays for another try.
void UIContactUsController::OnSendFailed() {
    // The overlay goes before the box appears, so it does not cover the button.
    Global::HideUIWaiting();
    Global::ShowMsgBox("&key.UI_NTWORKERROR_TItle", "&key.UI_NTWORKERROR_Content",
                       UIMsgBoxController::COMMON_BUTTON_OK, nullptr, true, nullptr, true);
}

bool UIContactUsController::OnBack() {
    // Back takes the same path as the close button.
    Close();
    return true;
}
