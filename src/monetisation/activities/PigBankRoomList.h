#pragma once

#include <array>
#include <memory>

#include "platform/engine/EventToken.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

class NewActivityPigBank;
class UIPigBtn;

// The room-list tab's share of the piggy bank, which the tab calls: the activity fetched each time the tab
// sets up its popups, the pig button under its "ActivitiesButtonGroup" while the activity is ready, and
// the tab's reactions to the activity's phases, dropped when the tab goes.
class PigBankRoomList {
public:
    // Fetches the activity; its completion runs the piggy popup rule. The tab calls it once tutorial steps 1
    // and 2 are done.
    static void CreateActivity();
    // While the activity is ready and the group holds no pig button: a clone of the button under the group.
    // Gives the group's pig button, or null.
    static engine::Ref<engine::SceneObject> SetPigIcon(const engine::Ref<engine::SceneObject>& activitiesButtonGroup);
    // The tab's reactions, for as long as `tab` lives: ready makes the button; the show phase switches it to
    // its countdown, or removes it when the bank cannot be bought; the end removes it and, for a buyable
    // bank, opens the main window as a reminder.
    // Gives the registrations (ready, show, over); empty ones without an activity.
    static std::array<engine::EventToken, 3> Listen(const engine::Ref<engine::SceneObject>& tab);
    // Removes those registrations; nothing without an activity.
    static void Unlisten(const std::array<engine::EventToken, 3>& tokens);
    // The show phase: without a button nothing; outside the show phase or with a full bank the button
    // refreshes its state, otherwise it goes.
    static void _ChangePigIconStateToShow(const engine::Ref<engine::SceneObject>& tab,
                                          const std::shared_ptr<NewActivityPigBank>& bank);
    // The end: the button goes and a full bank opens the main window as a reminder.
    static void _OnNewActivityOver(const engine::Ref<engine::SceneObject>& tab,
                                   const std::shared_ptr<NewActivityPigBank>& bank);
    // The pig button under the tab's activities group, or null.
    static engine::Ref<UIPigBtn> PigBtnOf(const engine::Ref<engine::SceneObject>& tab);

private:
    static engine::Ref<engine::SceneObject> GroupOf(const engine::Ref<engine::SceneObject>& tab);
    static void RemovePigIcon(const engine::Ref<engine::SceneObject>& tab);
};
