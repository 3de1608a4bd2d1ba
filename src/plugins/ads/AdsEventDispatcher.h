#pragma once

namespace Mirelkit {

// The hub through which the ad providers report to the ads core. The plug-in root creates it at start-up;
// the events join it with the ads core.
class AdsEventDispatcher {};

}  // namespace Mirelkit
