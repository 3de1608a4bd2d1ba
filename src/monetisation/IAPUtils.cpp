/*
 * Turns a price in US dollars into display text in the device currency. GetLocalizedPriceString
 * takes the number from GetLocalizedPrice, which multiplies by the rate of the table row matching
 * the static currency code, and then puts the static symbol in front. Code and symbol are read on
 * each call, so the store's currency has to be set beforehand; until then the defaults give plain
 * dollars.
 */
#include "monetisation/IAPUtils.h"

#include <algorithm>

#include "framework/DebugUtil.h"
#include "framework/text/Culture.h"
#include "framework/text/DotNetFormat.h"
#include "platform/engine/Log.h"

namespace MirelSDK {

namespace {

// Each value is how many units of the currency one US dollar buys, so USD is 1. The lookup scans
// from the top and stops at the first match, so a second row with the same code would have no
// effect.
constexpr IAPUtils::ExchangeRate kExchangeRates[] = {
    {"USD", 1},
    {"EUR", 0.749625187},
    {"GBP", 0.639617691},
    {"CAD", 1.032308846},
    {"AUD", 1.089955022},
    {"JPY", 97.473763118},
    {"NZD", 1.236956522},
    {"CHF", 0.926086957},
    {"ZAR", 10.002848576},
    {"BRL", 2.347001499},
    {"INR", 61.713643178},
    {"MXN", 12.849475262},
    {"CYP", 0.438736132},
    {"CZK", 19.340329835},
    {"DKK", 5.590329835},
    {"EEK", 11.729085457},
    {"HUF", 225.142428786},
    {"LTL", 2.588305847},
    {"LVL", 0.526761619},
    {"MTL", 0.321814093},
    {"PLN", 3.169490255},
    {"SEK", 6.526986507},
    {"SIT", 179.64017991},
    {"SKK", 22.583208396},
    {"NOK", 5.923163418},
    {"BGN", 1.466116942},
    {"HRK", 5.652773613},
    {"RON", 3.332833583},
    {"RUB", 32.898050975},
    {"TRY", 1.937331334},
    {"CNY", 6.114992504},
    {"HKD", 7.754122939},
    {"IDR", 10505.397301349},
    {"KRW", 1113.290854573},
    {"MYR", 3.277211394},
    {"PHP", 43.712893553},
    {"SGD", 1.270914543},
    {"THB", 31.28035982},
    {"DZD", 119.7},
    {"AED", 3.67},
    {"EGP", 16.07},
    {"PKR", 154.6},
    {"PYG", 6456.06},
    {"BOB", 6.93},
    {"COP", 3332.5},
    {"CRC", 568.98},
    {"GEL", 2.86},
    {"KZT", 383.98},
    {"GHS", 5.72},
    {"QAR", 3.64},
    {"KES", 100.6},
    {"LBP", 1514.87},
    {"BDT", 85.06},
    {"PEN", 3.34},
    {"MMK", 1501.18},
    {"MAD", 9.64},
    {"NGN", 362.5},
    {"RSD", 106.03},
    {"SAR", 3.75},
    {"LKR", 181.46},
    {"TWD", 30.13},
    {"TZS", 2299.5},
    {"UAH", 23.36},
    {"IQD", 1190.4994},
    {"ILS", 3.47},
    {"JOD", 0.71},
    {"VND", 23172.5},
    {"CLP", 759.2},
    {"MOP", 8.05},
};

}  // namespace

std::span<const IAPUtils::ExchangeRate> IAPUtils::ExchangeRateTable() {
    return kExchangeRates;
}

double IAPUtils::GetLocalizedPrice(double priceInUSD) {
    // The comparison is exact and case-sensitive: "usd" finds no row.
    const auto row =
        std::ranges::find(kExchangeRates, std::string_view(DeviceCurrencyCode), &ExchangeRate::code);
    if (row == std::end(kExchangeRates)) {
        engine::Log::Warning("IAPUtils: no exchange rate for the currency " + DeviceCurrencyCode);
        return priceInUSD;
    }
    // With CNY, 4.99 becomes 4.99 * 6.114992504, about 30.5138; rounding is left to the formatting
    // step.
    return priceInUSD * row->perUSD;
}

std::string IAPUtils::GetLocalizedPriceString(double priceInUSD) {
    DebugUtil::Log("IAPUtils: DeviceCurrencyCode = {0}", DeviceCurrencyCode);
    const double price = GetLocalizedPrice(priceInUSD);
    DebugUtil::Log("IAPUtils: localized price = {0}", price);
    // N2 rounds to two decimals and groups the digits by culture, so 1234.5 reads 1,234.50 in US
    // English.
    const std::string text = DeviceCurrencySymbol + DotNetFormat::Format(Culture::Current(), "{0:N2}", price);
    DebugUtil::Log("IAPUtils: localized price string = {0}", text);
    return text;
}

}  // namespace MirelSDK
