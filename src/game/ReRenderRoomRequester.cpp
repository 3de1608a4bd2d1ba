#include "game/ReRenderRoomRequester.h"

void ReRenderRoomRequester::Update(float) {}
