#include "screens/roompage/CommitRoadOffers.h"

namespace {

std::shared_ptr<CommitRoadOffers>& Installed() {
    static std::shared_ptr<CommitRoadOffers> offers;
    return offers;
}

}  // namespace

CommitRoadOffers& CommitRoadOffers::Get() {
    static RecordingCommitRoadOffers recording;
    return Installed() ? *Installed() : recording;
}

void CommitRoadOffers::Install(std::shared_ptr<CommitRoadOffers> offers) {
    Installed() = std::move(offers);
}
