/*
 * Lists the subsystems the game is made of and registers them by type in two groups, the framework
 * first and the gameplay after it. The base class calls for this through _InitSubSystems, and each
 * group is filled by its own method right after it has been added. The includes do part of the
 * work too: some headers are here only so that their window controllers get registered.
 */
#include "app/MyGame.h"

#include "app/SDKManagerPack.h"
#include "assets/CustomDownloadSubsystem.h"
#include "assets/LocaleConfigManager.h"
#include "assets/NewDecoAssetManager.h"
#include "framework/AudioSubSystem.h"
#include "framework/GamePauseManager.h"
#include "framework/GameplayInfoManager.h"
#include "framework/ProfilerSystem.h"
#include "framework/QualitySubSystem.h"
#include "framework/RecycleSystem.h"
#include "framework/RenderTextureFactory.h"
#include "framework/RoutineManager.h"
#include "framework/Texture2DFactory.h"
#include "game/DataVisiter.h"
#include "game/ReRenderRoomRequester.h"
#include "game/RoomManager.h"
#include "game/player/UserData.h"
#include "monetisation/ads/AdsSubsystem.h"
#include "monetisation/DiscountSystem.h"
#include "monetisation/IAPSubSystem.h"
#include "monetisation/PromotionPackSubSystem.h"
// Registers the monetisation windows' controllers, so that windows opened by name find them.
#include "monetisation/activities/UIPigBtn.h"
#include "monetisation/activities/UIPiggyBankHelpController.h"
#include "monetisation/activities/UIPiggyBankMainController.h"
#include "monetisation/activities/UIPiggyBankNoticeController.h"
#include "monetisation/activities/UIPiggyBankRewardController.h"
#include "monetisation/ui/UILimitedTimeDiscountController.h"
#include "monetisation/ui/UINoEnoughEnergyController.h"
#include "monetisation/ui/UIShopController.h"
#include "net/AccountSubSystem.h"
#include "net/HeartBeatSubSystem.h"
#include "net/NetworkSubSystem.h"
#include "net/StorageSubSystem.h"
#include "plugins/FaceBookSubSystem.h"
#include "plugins/NotificationSubsystem.h"
#include "plugins/SDKEventHandler.h"
// Registers the voting windows' controllers.
#include "screens/vote/UIVoteController.h"
#include "screens/vote/UIVoteRulesController.h"
#include "ui/BackEventManager.h"
#include "ui/GameStartWarmer.h"
#include "ui/GuideSyetem.h"
#include "ui/PopupSubSystem.h"
#include "ui/RedSpotSystem.h"
#include "ui/UISubSystem.h"

void MyGame::_InitSubSystems() {
    // A group whose name is taken registers none of its members.
    if (_subSystemManager.AddGroup("Framework")) {
        // The AddSubSystem calls name no group, so they depend on the AddGroup just before them.
        // Keep each pair together: adding both groups first would lose the link between a group
        // and its members.
        _AddFrameworkSubSystems();
    }
    // Tested separately from the first group, so a refused "Framework" does not keep the gameplay
    // subsystems from being registered.
    if (_subSystemManager.AddGroup("Gameplay")) {
        _AddGameplaySubSystems();
    }
}

// Registers 11 subsystems, which with the 23 of the gameplay group make the 34 named in the
// header; a new line here changes that count. Only types are passed, so the manager makes the
// objects itself and each type's header has to be included above.
void MyGame::_AddFrameworkSubSystems() {
    SubSystemManager& manager = _subSystemManager;
    manager.AddSubSystem<ProfilerSystem>();
    manager.AddSubSystem<RoutineManager>();
    manager.AddSubSystem<RecycleSystem>();
    manager.AddSubSystem<SDKManagerPack>();
    manager.AddSubSystem<BackEventManager>();
    manager.AddSubSystem<SDKEventHandler>();
    manager.AddSubSystem<AudioSubSystem>();
    manager.AddSubSystem<RenderTextureFactory>();
    manager.AddSubSystem<Texture2DFactory>();
    manager.AddSubSystem<CustomDownloadSubsystem>();
    manager.AddSubSystem<NewDecoAssetManager>();
}

// Runs after the framework group is filled, so every framework subsystem is registered ahead of
// these. The calls run from top to bottom; check what a subsystem expects of the earlier ones
// before moving its line.
void MyGame::_AddGameplaySubSystems() {
    SubSystemManager& manager = _subSystemManager;
    manager.AddSubSystem<QualitySubSystem>();
    manager.AddSubSystem<GamePauseManager>();
    manager.AddSubSystem<IAPSubSystem>();
    manager.AddSubSystem<LocaleConfigManager>();
    manager.AddSubSystem<DataVisiter>();
    manager.AddSubSystem<StorageSubSystem>();
    manager.AddSubSystem<AccountSubSystem>();
    manager.AddSubSystem<NetworkSubSystem>();
    manager.AddSubSystem<AdsSubsystem>();
    manager.AddSubSystem<NotificationSubsystem>();
    manager.AddSubSystem<FaceBookSubSystem>();
    manager.AddSubSystem<HeartBeatSubSystem>();
    manager.AddSubSystem<UserData>();
    manager.AddSubSystem<GameplayInfoManager>();
    manager.AddSubSystem<RoomManager>();
    manager.AddSubSystem<ReRenderRoomRequester>();
    manager.AddSubSystem<PromotionPackSubSystem>();
    manager.AddSubSystem<DiscountSystem>();
    manager.AddSubSystem<UISubSystem>();
    // MyMain reaches this one through GlobalSystem to postpone the rating popup, and skips the
    // postponement when no instance exists.
    manager.AddSubSystem<PopupSubSystem>();
    manager.AddSubSystem<GuideSyetem>();
    manager.AddSubSystem<RedSpotSystem>();
    manager.AddSubSystem<GameStartWarmer>();
}
