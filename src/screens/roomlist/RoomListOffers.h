#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/text/TimeSpan.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "ui/common/PromotionPack.h"

// What the room list asks of the monetisation layer beyond the popup offers and the current packs: the
// piggy-bank activity and its button, the purchases left unfinished, whether a conditional pack is sold
// only once, the pack-change and discount-tick events, and the discount window. The monetisation layer
// installs the real one at start-up; until then (and in tests that want it) the recording one answers:
// no activity, no button, every call noted, its two events raised by the test.
class RoomListOffers {
public:
    using Callback = std::function<void()>;
    using CountTime = std::function<void(const TimeSpan& span)>;
    // The registrations of the piggy bank's phases: ready, show, over.
    using PigBankTokens = std::array<engine::EventToken, 3>;
    // Every registration the room list made, for Unlisten.
    struct Tokens {
        engine::EventToken packChanged;
        engine::EventToken countTime;
        PigBankTokens pigBank;
    };

    virtual ~RoomListOffers() = default;

    // NewActivitySystem.CreateActivity, whose completion runs the piggy popup rule.
    virtual void CreateActivity() = 0;
    // The pig button under `activitiesButtonGroup`, cloned there while the activity is ready; null when none.
    virtual engine::Ref<engine::SceneObject> SetPigIcon(
        const engine::Ref<engine::SceneObject>& activitiesButtonGroup) = 0;
    // The tab's reactions to the activity's phases (ready, show, over), for as long as `tab` lives.
    virtual PigBankTokens ListenPigBank(const engine::Ref<engine::SceneObject>& tab) = 0;
    virtual bool HasUnfulfilledPaymentsAndTryVerify() = 0;
    virtual void TryUpdateResByPayment() = 0;
    // ConditionalPromotionPack.IsOnlyOnce of the given conditional pack.
    virtual bool IsOnlyOnce(const PromotionPack& conditionalPack) = 0;
    // PromotionPackSubSystem.OnCurrentPromotionPackChanged and DiscountSystem.onCountTime, for as long as
    // `owner` lives.
    virtual engine::EventToken ListenPackChanged(const engine::Ref<engine::Object>& owner,
                                                 Callback listener) = 0;
    virtual engine::EventToken ListenDiscountCount(const engine::Ref<engine::Object>& owner,
                                                   CountTime listener) = 0;
    // UILimitedTimeDiscountController.Open.
    virtual void OpenLimitedTimeDiscount() = 0;
    // Removes the registrations: pack change, discount count and, when there is an activity, its phases.
    virtual void Unlisten(const Tokens& tokens) = 0;

    // The installed offers, or the shared recording one.
    static RoomListOffers& Get();
    static void Install(std::shared_ptr<RoomListOffers> offers);
};

// Answers as set and notes every call ("CreateActivity", "SetPigIcon", "ListenPigBank",
// "HasUnfulfilledPaymentsAndTryVerify", "TryUpdateResByPayment", "OpenLimitedTimeDiscount", "Unlisten").
class RecordingRoomListOffers : public RoomListOffers {
public:
    bool onlyOnce = false;
    std::vector<std::string> calls;
    engine::Event<> packChanged;
    engine::Event<TimeSpan> countTime;

    void CreateActivity() override { calls.push_back("CreateActivity"); }
    engine::Ref<engine::SceneObject> SetPigIcon(const engine::Ref<engine::SceneObject>&) override {
        calls.push_back("SetPigIcon");
        return {};
    }
    PigBankTokens ListenPigBank(const engine::Ref<engine::SceneObject>&) override {
        calls.push_back("ListenPigBank");
        return {};
    }
    bool HasUnfulfilledPaymentsAndTryVerify() override {
        calls.push_back("HasUnfulfilledPaymentsAndTryVerify");
        return false;
    }
    void TryUpdateResByPayment() override { calls.push_back("TryUpdateResByPayment"); }
    bool IsOnlyOnce(const PromotionPack&) override { return onlyOnce; }
    engine::EventToken ListenPackChanged(const engine::Ref<engine::Object>& owner,
                                         Callback listener) override {
        return packChanged.Add(std::move(listener), owner);
    }
    engine::EventToken ListenDiscountCount(const engine::Ref<engine::Object>& owner,
                                           CountTime listener) override {
        return countTime.Add(std::move(listener), owner);
    }
    void OpenLimitedTimeDiscount() override { calls.push_back("OpenLimitedTimeDiscount"); }
    void Unlisten(const Tokens& tokens) override {
        calls.push_back("Unlisten");
        packChanged.Remove(tokens.packChanged);
        countTime.Remove(tokens.countTime);
    }
};
