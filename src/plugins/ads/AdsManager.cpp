/*
 * Provider events enter through the handlers that Initialize subscribes, and the loads among them
 * fill the ready lists. A play request picks a unit, records it with its callback in a Play and
 * hands it to the provider named by the unit. The watched and finish handlers later match their
 * unit against that Play by pointer, which decides whose callback is queued. Update, called from
 * the tick that AttachToTicks registers, drains the queue. Initialize must follow Create, because
 * the handlers need the shared ownership set up there.
 */
#include "plugins/ads/AdsManager.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "analytics/BIManager.h"
#include "framework/DebugUtil.h"
#include "framework/audio/AudioManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/sdkevents/AdsLoadFailEvent.h"
#include "framework/text/Culture.h"
#include "framework/text/DotNetFormat.h"
#include "net/account/Constants.h"
#include "net/account/SDK.h"
#include "platform/services/AdsMediationSdk.h"
#include "platform/services/DeviceInfo.h"
#include "plugins/ads/AdConfig.h"
#include "plugins/ads/AdDispatcher.h"
#include "plugins/ads/AdNetworkPlugin.h"

namespace Mirelkit {

namespace {

std::shared_ptr<IAdsProvider> MakeAdNetworkPlugin(std::shared_ptr<AdsEventDispatcher> dispatcher) {
    return std::make_shared<AdNetworkPlugin>(std::move(dispatcher), PluginsInfoManager::Instance(),
                                             engine::AdsMediationSdk::Shared(),
                                             MirelSDK::DelayActionManager::Instance());
}

// A delayed code counts as loaded, so its unit enters a ready list like one that came without an
// error.
bool IsLoadSuccess(const std::optional<SDKError>& error) {
    return !error || error->err == Constants::kErrorSuccess || error->err == Constants::kErrorDelayed;
}

struct ProcessCore {
    std::mutex lock;
    std::shared_ptr<AdsManager> core;
};

// A function-local static is built on first use, and the language makes that first use
// thread-safe.
ProcessCore& TheProcessCore() {
    static ProcessCore process;
    return process;
}

}  // namespace

// A new core has no providers and no subscriptions until Initialize is called on it. The lock is
// held through Create, so two threads cannot build two cores.
std::shared_ptr<AdsManager> AdsManager::Instance() {
    ProcessCore& process = TheProcessCore();
    std::lock_guard guard(process.lock);
    if (!process.core) {
        process.core = Create({SDK::GetInstance().m_AdsDispather, &AdConfig::Instance, &MakeAdNetworkPlugin});
    } else {
        // A core first made off the main thread or before the engine existed has no tick yet; this
        // call attaches it once both conditions hold.
        process.core->AttachToTicks();
    }
    return process.core;
}

void AdsManager::ForgetInstance() {
    // The core is destroyed once the lock is released.
    std::shared_ptr<AdsManager> core;
    ProcessCore& process = TheProcessCore();
    std::lock_guard guard(process.lock);
    // Destroying the core under this non-recursive mutex would deadlock if anything in its
    // teardown called Instance. Callers that still hold the pointer keep the old core alive.
    core.swap(process.core);
}

std::shared_ptr<AdsManager> AdsManager::Create(Sources sources) {
    // The constructor is private, which rules out make_shared. The tick is attached afterwards
    // because weak_from_this is empty until a shared pointer owns the object.
    std::shared_ptr<AdsManager> core(new AdsManager(std::move(sources)));
    core->AttachToTicks();
    return core;
}

AdsManager::AdsManager(Sources sources) : _sources(std::move(sources)) {}

AdsManager::~AdsManager() {
    Clear();
}

void AdsManager::AttachToTicks() {
    if (_ticks || !engine::Engine::HasCurrent() || !engine::Engine::IsMainThread()) return;
    _ticks = MirelSDK::Manager<MirelSDK::TimerManager>::Instance();
    // The tick holds the core weakly, so it does not keep it alive and does nothing once the core
    // is gone. The locked pointer keeps the core alive while Update runs.
    _ticks->AddDelegate([weak = weak_from_this()](float dt) {
        if (const auto self = weak.lock()) self->Update(dt);
    });
}

// Run this once per core: a second call would add a second set of handlers, and each loaded unit
// would then enter its ready list twice.
void AdsManager::Initialize(bool isLowPowerDevice) {
    const std::shared_ptr<AdsEventDispatcher> dispatcher = _sources.dispatcher;
    if (!dispatcher) throw std::logic_error("AdsManager: no ad event dispatcher");
    const AdConfig& config = _sources.adConfig();
    for (const auto& [network, weight] : config.GetAdWeight())
        MirelSDK::DebugUtil::Log("AdsManager: reward weight {0} {1}, low power {2}", network, weight,
                                 isLowPowerDevice);
    for (const auto& [network, weight] : config.GetInterstitialWeight())
        MirelSDK::DebugUtil::Log("AdsManager: interstitial weight {0} {1}", network, weight);

    const std::shared_ptr<IAdsProvider> adapter = _sources.makeProvider(dispatcher);
    // The adapter starts before it is registered, so if this throws both maps stay as they were.
    // Events it raises during its start reach no handler here.
    adapter->Initialize();
    m_PluginsMap[Constants::AdNetwork] = adapter;
    m_ProviderWeightMap[adapter] = kAdapterWeight;

    const std::weak_ptr<AdsManager> weak = weak_from_this();
    // The handler holds the core weakly, so the dispatcher does not keep it alive. The removal
    // closure holds the dispatcher strongly, which keeps the captured event reference valid until
    // Clear has run.
    const auto subscribe = [&](auto& event, auto handler) {
        const auto token = event.Add([weak, handler](const auto&... args) {
            if (const auto self = weak.lock()) ((*self).*handler)(args...);
        });
        _unsubscribe.push_back([dispatcher, &event, token] { event.Remove(token); });
    };
    subscribe(dispatcher->onAdsLoadFinish, &AdsManager::OnAdsLoadFinish);
    subscribe(dispatcher->onAdsPlayFinish, &AdsManager::OnAdsPlayFinish);
    subscribe(dispatcher->onAdsAvailabilityChanged, &AdsManager::OnAdsAvailabilityChanged);
    subscribe(dispatcher->onAdsWatched, &AdsManager::OnAdsWatched);
    subscribe(dispatcher->onAdsClick, &AdsManager::OnAdsClick);
    subscribe(dispatcher->onAdsImpression, &AdsManager::OnAdsImpression);
    // Loading comes last, so a unit reported from inside PreloadAds already finds its handler.
    LoadAllAds();
}

void AdsManager::LoadAllAds() {
    // The lists are emptied before the providers are asked, or units reported during PreloadAds
    // would be lost. The Play records are left alone, so an ad on screen can still finish.
    m_InterstitialReady.clear();
    m_RewardReady.clear();
    for (const auto& [name, provider] : m_PluginsMap) provider->PreloadAds();
}

bool AdsManager::IsInterstitialReady() const {
    return Online() && !m_InterstitialReady.empty();
}

bool AdsManager::IsRewardReady() const {
    return Online() && !m_RewardReady.empty();
}

void AdsManager::PlayInterstitial(Action callback) {
    Start(m_InterstitialReady, m_InterstitialPlay, std::move(callback));
}

void AdsManager::PlayReward(Action callback) {
    if (!IsRewardReady()) return;
    Start(m_RewardReady, m_RewardPlay, std::move(callback));
}

// If an ad of this kind is on screen or no unit is picked, it returns without keeping or running
// the callback.
void AdsManager::Start(std::vector<AdsUnitPtr>& ready, Play& play, Action callback) {
    // A second play while one is on screen would take the first one's callback.
    if (play.onScreen) return;
    const AdsUnitPtr unit = AdDispatcher::PickAdsUnitDefine(ready, true);
    if (!unit) return;
    // The record is filled before PlayAds, so a provider that finishes inside that call already
    // matches it. It also replaces the callback of an earlier rewarded play that closed without a
    // reward.
    play = {unit, std::move(callback), true};
    const auto provider = m_PluginsMap.find(unit->m_PluginName);
    // A provider name missing from the map is treated like a provider that refuses the unit. A
    // refused rewarded unit does not run its callback, since that waits for the watched event.
    if (provider == m_PluginsMap.end() || !provider->second->PlayAds(unit)) {
        // Not shown: it counts as closed at once, so the game goes on and nothing waits for it.
        FinishEffects(unit);
        return;
    }
    LogAdEvent(unit->m_Type, AD_Event_Type::Impression);
    sendAdEvent(unit, AdEventKind::PlayStart);
}

std::string AdsManager::InterstitialStatus() const {
    return Status(m_InterstitialReady);
}

std::string AdsManager::RewardVideoStatus() const {
    return Status(m_RewardReady);
}

std::string AdsManager::Status(const std::vector<AdsUnitPtr>& list) {
    std::string lines;
    // The invariant culture keeps the number format the same whatever the device's language.
    for (const AdsUnitPtr& unit : list)
        lines += DotNetFormat::Format(Culture::Invariant(), "{0} | {1} | {2}\n", unit->m_PluginName,
                                      unit->m_EcpmFloor, unit->m_Weight);
    return lines;
}

// Only the event handlers go; providers, ready lists and queued actions stay. The list is emptied
// too, so a second call does nothing.
void AdsManager::Clear() {
    for (const auto& unsubscribe : _unsubscribe) unsubscribe();
    _unsubscribe.clear();
}

void AdsManager::Update(float) {
    callbackActionQueue.Drain();
}

void AdsManager::OnAdsLoadFinish(const AdsUnitPtr& unit, const std::optional<SDKError>& error) {
    if (!IsLoadSuccess(error)) {
        MirelSDK::EventManager::Instance().Trigger<MirelSDK::SDKEvents::AdsLoadFailEvent>()->Trigger();
        return;
    }
    if (!unit) {
        MirelSDK::DebugUtil::Log("the coming unit is nulllllllllllll");
        return;
    }
    // The list is sorted again after each insertion to keep the best unit first. Units of other
    // types enter no list but still send a fill event.
    if (unit->m_Type == AD_Type::RewardVideo) {
        m_RewardReady.push_back(unit);
        AdDispatcher::SortAdUnits(m_RewardReady);
    } else if (unit->m_Type == AD_Type::Interstitial) {
        m_InterstitialReady.push_back(unit);
        AdDispatcher::SortAdUnits(m_InterstitialReady);
    }
    sendAdEvent(unit, AdEventKind::Fill);
}

void AdsManager::OnAdsPlayFinish(const AdsUnitPtr& unit, const std::optional<SDKError>& error) {
    if (!unit) return;
    if (error) MirelSDK::DebugUtil::Log("AdsManager: play finished with {0}", error->ToString());
    // Queued before FinishEffects, so the analytics event goes out ahead of the interstitial's
    // callback. A finish with an error still counts as a close.
    sendAdEvent(unit, AdEventKind::PlayFinish);
    FinishEffects(unit);
}

void AdsManager::FinishEffects(const AdsUnitPtr& unit) {
    if (!unit->m_DestorySelf) return;
    if (unit->m_Type == AD_Type::RewardVideo) {
        Remove(m_RewardReady, unit);
        // The slot is freed only by the unit it holds, so a late finish of an earlier unit does
        // not allow a second ad over the current one.
        if (unit == m_RewardPlay.unit) m_RewardPlay.onScreen = false;
        callbackActionQueue.Push([] { MirelSDK::Audio::AudioManager::ResumeAllMusic(); });
    } else if (unit->m_Type == AD_Type::Interstitial) {
        if (unit == m_InterstitialPlay.unit) {
            m_InterstitialPlay.onScreen = false;
            // The exchange leaves the stored callback null, and the queue ignores a null action,
            // so a repeated finish cannot run it twice.
            callbackActionQueue.Push(std::exchange(m_InterstitialPlay.callback, nullptr));
        }
        Remove(m_InterstitialReady, unit);
    }
}

// The reward is paid from here, not from the close. FinishEffects leaves the rewarded unit and
// callback in place, so a reward reported after the close still counts until another rewarded play
// replaces the record. A watched interstitial only leaves its list; its callback waits for the
// finish.
void AdsManager::OnAdsWatched(const AdsUnitPtr& unit) {
    if (!unit) return;
    if (unit->m_Type == AD_Type::RewardVideo && unit == m_RewardPlay.unit)
        callbackActionQueue.Push(std::exchange(m_RewardPlay.callback, nullptr));
    if (!unit->m_DestorySelf) return;
    if (unit->m_Type == AD_Type::RewardVideo) Remove(m_RewardReady, unit);
    if (unit->m_Type == AD_Type::Interstitial) Remove(m_InterstitialReady, unit);
}

void AdsManager::OnAdsAvailabilityChanged(const AdsUnitPtr& unit, bool newState) {
    MirelSDK::DebugUtil::Log("AdsManager: availability {0}", newState);
}

void AdsManager::OnAdsClick(const AdsUnitPtr& unit) {
    if (unit) LogAdEvent(unit->m_Type, AD_Event_Type::Click);
}

void AdsManager::OnAdsImpression(const AdsUnitPtr& unit) {
    if (unit) LogAdEvent(unit->m_Type, AD_Event_Type::Impression);
}

void AdsManager::LogAdEvent(AD_Type adType, AD_Event_Type eventType) {
    const std::shared_ptr<IUserLogin> login = SDK::GetInstance().loginService;
    if (login) login->LogAdEvent(adType, eventType);
}

void AdsManager::sendAdEvent(const AdsUnitPtr& unit, AdEventKind type) {
    // The closure shares ownership of the unit, which may have left its list by the time this
    // runs. The unit's fields are read at the drain, not when the event is queued.
    callbackActionQueue.Push([unit, type] {
        BiEventCommon::AdEvent event;
        // The enumerator's number is passed on unchanged, so Fill goes out as 2; renumbering
        // AdEventKind changes what is reported.
        event.set_ad_event_type(static_cast<BiEventCommon::AdEventType>(type));
        event.set_partner(unit->m_PluginName);
        event.set_ad_unit_id(unit->GetKey());
        event.set_ad_unit_type(AdTypeName(unit->m_Type));
        event.set_predicted_ecpm(unit->m_EcpmFloor);
        event.set_place("TODO");
        MirelSDK::BIManager::Instance()->SendCommonEvent(event);
    });
}

void AdsManager::Remove(std::vector<AdsUnitPtr>& list, const AdsUnitPtr& unit) {
    // Removes every entry that points to this same unit, and does nothing when there is none.
    std::erase(list, unit);
}

bool AdsManager::Online() {
    return engine::DeviceInfo::Get().internetReachability != engine::NetworkReachability::NotReachable;
}

}  // namespace Mirelkit
