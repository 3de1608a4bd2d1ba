#pragma once

#include <memory>
#include <string>

#include "plugins/ads/AdsUnitDefine.h"

namespace Mirelkit {

enum class AdUnitProgress { Inited, Loading, Loaded, Watching, Watched };

// Base of a unit that manages itself; every operation does nothing here.
class AdUnit {
public:
    virtual ~AdUnit() = default;

    virtual void Cache() {}
    virtual void Play() {}
    virtual bool IsReady() { return false; }
    virtual void Dispose() {}
    virtual std::string GetPlacement() { return ""; }

    AdUnitProgress m_Progress = AdUnitProgress::Inited;
    AdsUnitPtr m_AdsUnitDefine = std::make_shared<AdsUnitDefine>();
    bool disposed = false;
};

}  // namespace Mirelkit
