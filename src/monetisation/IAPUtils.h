#pragma once

#include <span>
#include <string>
#include <string_view>

namespace MirelSDK {

// The device's currency as the store reports it, and prices in US dollars turned into that currency by a
// fixed table of rates. The store purchase manager sets the currency once per run; each conversion reads
// the current state. Main thread only.
class IAPUtils {
public:
    struct ExchangeRate {
        std::string_view code;  // ISO 4217, matched exactly
        double perUSD;
    };

    static inline std::string DeviceCurrencyCode = "USD";
    static inline std::string DeviceCurrencySymbol = "US$";
    // The store has reported a currency; the code and symbol are set only while it is false.
    static inline bool Has_Inited = false;

    // The rows, in table order (currencies since replaced included).
    static std::span<const ExchangeRate> ExchangeRateTable();

    // The price times the device currency's rate; unchanged, with a warning, when the table lacks it.
    static double GetLocalizedPrice(double priceInUSD);
    // The device symbol directly followed by the localised price formatted "{0:N2}" in the device culture.
    static std::string GetLocalizedPriceString(double priceInUSD);
};

}  // namespace MirelSDK
