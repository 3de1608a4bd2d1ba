/*
 * Keeps the installed offers in a function-local static; installing null makes Get answer with the
 * recording instance again.
 */
#include "screens/roomlist/RoomListOffers.h"

namespace {

std::shared_ptr<RoomListOffers>& Installed() {
    static std::shared_ptr<RoomListOffers> offers;
    return offers;
}

}  // namespace

RoomListOffers& RoomListOffers::Get() {
    static RecordingRoomListOffers recording;
    return Installed() ? *Installed() : recording;
}

void RoomListOffers::Install(std::shared_ptr<RoomListOffers> offers) {
    Installed() = std::move(offers);
}
