/*
 * Includes the headers of windows opened by name, which registers their controllers. An include
 * that looks unused here must stay, and so must the empty Link: a call to it makes the linker take
 * this object file out of a static library.
 */
#include "app/WindowControllers.h"

#include "devtools/debug/UICameraDebugController.h"
#include "devtools/debug/UIDebugPanelController.h"
#include "monetisation/packs/ui/UIPromotionPackLevelPanelController.h"
#include "monetisation/packs/ui/UIPromotionPackMsgController.h"
#include "monetisation/packs/ui/UIPromotionPackPublicRewardPanelController.h"
#include "monetisation/packs/ui/UIPromotionPackTimePanelController.h"
#include "screens/congrats/UICongratsPanelController.h"
#include "screens/levels/UILevelShowController.h"
#include "screens/levels/UILevelUpController.h"
#include "screens/mail/UIPersonalEmailController.h"
#include "screens/pastroom/UIPastRoomDetailedMsgPageController.h"
#include "screens/personal/UIPersonalController.h"
#include "screens/store/UIGoodsMsgController.h"

void WindowControllers::Link() {}
