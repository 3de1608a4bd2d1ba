/*
 * Connects the application's main object to this game: it supplies the MyGame instance, releases
 * shared state at the end and answers messages that arrive as text. OnMessage turns a method name
 * into a call, and the two "Later" calls work out a date and hand it to the popup subsystem.
 */
#include "app/MyMain.h"

#include <algorithm>
#include <chrono>

#include "app/MyGame.h"
#include "app/PluginRootFactories.h"
#include "game/cache/CachedVoteData.h"
#include "framework/text/DateTime.h"
#include "ui/PopupSubSystem.h"

namespace {

// The same wall-clock time one calendar month later; the day is clamped to the new month's length.
DateTime OneMonthLater(const DateTime& now) {
    using namespace std::chrono;
    // Adding months carries over the year: December 2023 plus one gives January 2024.
    const year_month next = year(now.Year()) / month(static_cast<unsigned>(now.Month())) + months(1);
    const unsigned lastDay = static_cast<unsigned>((next / last).day());
    // 31 January becomes 28 February, or 29 in a leap year; without the clamp the day would not
    // exist in the new month.
    const int day = static_cast<int>(std::min(static_cast<unsigned>(now.Day()), lastDay));
    const DateTime date(static_cast<int>(next.year()), static_cast<int>(static_cast<unsigned>(next.month())),
                        day, 0, 0, 0, 0, now.Kind());
    // The date was built at midnight with the same kind, so adding the time of day restores the
    // original hour and minute.
    return date + now.TimeOfDay();
}

void PostponeRateUs(const DateTime& until) {
    // Without a popup subsystem the request is dropped silently.
    if (PopupSubSystem* popups = GlobalSystem<PopupSubSystem>::Instance) {
        popups->SetNextPopupTime(PopupSubSystem::PopupType::RateUs, until);
    }
}

}  // namespace

std::unique_ptr<::Game> MyMain::_CreateGame() {
    return std::make_unique<MyGame>();
}

// The base class goes first, so the plugin roots and the vote cache are still there while it shuts
// down.
void MyMain::OnDestroy() {
    Main::OnDestroy();
    PluginRootFactories::Shutdown();
    CachedVoteData::Instance().Release();
}

void MyMain::OnPrivacyAccepted(const std::string&) {}

void MyMain::OnPrivacyRefused(const std::string&) {}

void MyMain::LaterOneDay() {
    PostponeRateUs(DateTime::Now().AddDays(1));
}

void MyMain::LaterOneMonth() {
    PostponeRateUs(OneMonthLater(DateTime::Now()));
}

void MyMain::RateUsNow() {}

// Names must match exactly, including case. True means that the name was recognised; false leaves
// the message to the caller. The argument is passed on only to the two privacy methods.
bool MyMain::OnMessage(const std::string& method, const std::string& argument) {
    if (method == "LaterOneDay") {
        LaterOneDay();
    } else if (method == "LaterOneMonth") {
        LaterOneMonth();
    } else if (method == "RateUsNow") {
        RateUsNow();
    } else if (method == "OnPrivacyAccepted") {
        OnPrivacyAccepted(argument);
    } else if (method == "OnPrivacyRefused") {
        OnPrivacyRefused(argument);
    } else {
        return false;
    }
    return true;
}
