/*
 * Gives UserData login and logout handlers that do nothing.
 */
#include "game/UserData.h"

void UserData::OnLogin() {}

void UserData::OnLogout() {}
