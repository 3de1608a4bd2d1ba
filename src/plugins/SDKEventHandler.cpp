#include "plugins/SDKEventHandler.h"

void SDKEventHandler::Init() {}

void SDKEventHandler::Release() {}

void SDKEventHandler::Start() {}
