/*
 * Checks how a dollar price becomes an amount and a text in the device's currency. The price calls
 * take only the dollars and read the currency's code and symbol from two statics, so each case
 * sets those first. Culture and currency outlive a test, which is why the fixture puts both back.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/text/Culture.h"
#include "monetisation/IAPUtils.h"
#include "support/EngineFixture.h"

namespace {

using MirelSDK::IAPUtils;

// Prices in the invariant culture; the device currency put back after each test.
class IAPUtilsTest : public EngineFixture {
protected:
    // The member is initialised before the body runs, so it holds the culture from before the
    // switch to the invariant one.
    IAPUtilsTest() : previousCulture_(Culture::Current()) { Culture::SetCurrent(Culture::Invariant()); }
    ~IAPUtilsTest() override {
        Culture::SetCurrent(previousCulture_);
        UseCurrency("USD", "US$");
    }

    static void UseCurrency(const std::string& code, const std::string& symbol) {
        IAPUtils::DeviceCurrencyCode = code;
        IAPUtils::DeviceCurrencySymbol = symbol;
    }

private:
    const Culture previousCulture_;
};

TEST_F(IAPUtilsTest, PricesAreConvertedByTheDeviceCurrencysRate) {
    struct Case {
        std::string code, symbol;
        double usd;
        std::string expected;
    };
    // The amount is dollars times the rate, rounded to two decimals with grouped thousands: 10
    // dollars at 23,172.5 dong each give 231,725.00.
    const Case cases[] = {
        {"USD", "US$", 1.99, "US$1.99"}, {"JOD", "JD", 1.99, "JD1.41"}, {"IDR", "Rp", 1.99, "Rp20,905.74"},
        {"VND", "₫", 10, "₫231,725.00"}, {"JPY", "¥", 0.99, "¥96.50"},  {"KRW", "₩", 1, "₩1,113.29"},
    };
    for (const Case& c : cases) {
        UseCurrency(c.code, c.symbol);
        EXPECT_EQ(IAPUtils::GetLocalizedPriceString(c.usd), c.expected) << c.code;
    }
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Warning), 0);
}

TEST_F(IAPUtilsTest, ACurrencyOutsideTheTableKeepsTheDollarAmountAndWarns) {
    // The lower-case code shows that the lookup respects case: "jpy" misses the JPY row and keeps
    // 1.99.
    for (const std::string code : {"XYZ", "jpy"}) {
        UseCurrency(code, "$$");
        CapturedLog().Clear();
        EXPECT_DOUBLE_EQ(IAPUtils::GetLocalizedPrice(1.99), 1.99) << code;
        EXPECT_EQ(IAPUtils::GetLocalizedPriceString(1.99), "$$1.99") << code;
        EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Warning, code)) << code;
    }
}

TEST_F(IAPUtilsTest, TheTableKeepsItsSixtyNineRowsInOrder) {
    const auto table = IAPUtils::ExchangeRateTable();
    ASSERT_EQ(table.size(), 69u);
    EXPECT_EQ(table.front().code, "USD");
    EXPECT_EQ(table[12].code, "CYP");
    EXPECT_DOUBLE_EQ(table[12].perUSD, 0.438736132);
    EXPECT_EQ(table[38].code, "DZD");
    EXPECT_EQ(table.back().code, "MOP");
    EXPECT_DOUBLE_EQ(table.back().perUSD, 8.05);
}

}  // namespace
