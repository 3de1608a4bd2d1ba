#include "ui/GuideSyetem.h"

void GuideSyetem::Init() {}

void GuideSyetem::Release() {}

void GuideSyetem::OnGameResReady() {}

void GuideSyetem::OnLogin() {}

void GuideSyetem::OnLogout() {}
