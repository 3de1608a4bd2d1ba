/*
 * Opens the start-up loading screen, chosen by its controller's type name.
 */
#include "ui/GameStartWarmer.h"

#include "platform/engine/TypeName.h"
#include "ui/loading/UIGameLoadController.h"
#include "ui/loading/UILoadBase.h"

void GameStartWarmer::Start() { UILoadBase::CreateScreen(engine::TypeName<UIGameLoadController>()); }
