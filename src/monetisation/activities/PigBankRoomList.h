#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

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
    static void Listen(const engine::Ref<engine::SceneObject>& tab);
    // The pig button under the tab's activities group, or null.
    static engine::Ref<UIPigBtn> PigBtnOf(const engine::Ref<engine::SceneObject>& tab);

private:
    static engine::Ref<engine::SceneObject> GroupOf(const engine::Ref<engine::SceneObject>& tab);
    static void RemovePigIcon(const engine::Ref<engine::SceneObject>& tab);
};
