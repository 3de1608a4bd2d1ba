#pragma once

#include "net/api/APIConfig.h"

// The home game's endpoints, added to the SDK's table.
class HomeAPIConfig : public MirelSDK::APIConfig {
public:
    void Load(EntryMap& entries) const override;
};
