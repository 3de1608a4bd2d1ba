#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// What the attribution service reports of one tracked or failed event.
struct AttributionEventReport {
    std::optional<std::string> message;
    std::optional<std::string> timestamp;
    std::optional<std::string> adid;
    std::optional<std::string> eventToken;
    std::optional<std::string> callbackId;
    std::optional<std::string> jsonResponse;
    bool willRetry = false;  // failures only
};

// What the attribution service reports of one tracked or failed session.
struct AttributionSessionReport {
    std::optional<std::string> message;
    std::optional<std::string> timestamp;
    std::optional<std::string> adid;
    std::optional<std::string> jsonResponse;
    bool willRetry = false;  // failures only
};

// The install's attribution as the service knows it; absent values are unknown.
struct AttributionInfo {
    std::optional<std::string> trackerName;
    std::optional<std::string> trackerToken;
    std::optional<std::string> network;
    std::optional<std::string> campaign;
    std::optional<std::string> adgroup;
    std::optional<std::string> creative;
    std::optional<std::string> clickLabel;
    std::optional<std::string> adid;
};

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

// How the service starts, with the callbacks it reports through (each may be unset).
struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    bool sendInBackground = false;
    bool eventBufferingEnabled = false;
    bool launchDeferredDeeplink = false;
    double delayStartSeconds = 0;
    std::function<void(const std::string&)> logDelegate;
    std::function<void(const AttributionEventReport&)> eventSuccess;
    std::function<void(const AttributionEventReport&)> eventFailure;
    std::function<void(const AttributionSessionReport&)> sessionSuccess;
    std::function<void(const AttributionSessionReport&)> sessionFailure;
    // The deferred deep link's address, absent when the service got none.
    std::function<void(const std::optional<std::string>&)> deferredDeeplink;
    std::function<void(const AttributionInfo&)> attributionChanged;
};

// One event to send: its token, partner parameters in order, and the revenue of a purchase.
struct AttributionEvent {
    struct Revenue {
        double amount = 0;
        std::string currency;
    };

    explicit AttributionEvent(std::string token) : eventToken(std::move(token)) {}

    void AddPartnerParameter(std::string key, std::string value) {
        partnerParameters.emplace_back(std::move(key), std::move(value));
    }
    void SetRevenue(double amount, std::string currency) { revenue = Revenue{amount, std::move(currency)}; }
    void SetTransactionId(std::string id) { transactionId = std::move(id); }

    std::string eventToken;
    std::vector<std::pair<std::string, std::string>> partnerParameters;
    std::optional<Revenue> revenue;
    std::optional<std::string> transactionId;
};

}  // namespace engine
