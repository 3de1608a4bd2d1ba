#pragma once

#include <string>

// The number and date conventions of one culture, as the formatter and the shown texts use them.
// Patterns use the formatter's custom date-time syntax; currency patterns follow the .NET numbering
// (positive 0 "$n", 1 "n$", 2 "$ n", 3 "n $"; negative 0 "($n)", 1 "-$n", 2 "$-n", 5 "-n$", 8 "-n $", 9 "-$
// n").
class Culture {
public:
    std::string name;

    std::string numberDecimalSeparator = ".";
    std::string numberGroupSeparator = ",";
    int numberGroupSize = 3;
    std::string negativeSign = "-";
    std::string positiveSign = "+";
    std::string nanSymbol = "NaN";
    std::string positiveInfinitySymbol = "Infinity";
    std::string negativeInfinitySymbol = "-Infinity";

    std::string currencySymbol = "\u00a4";
    std::string currencyDecimalSeparator = ".";
    std::string currencyGroupSeparator = ",";
    int currencyPositivePattern = 0;
    int currencyNegativePattern = 0;

    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    std::string amDesignator = "AM";
    std::string pmDesignator = "PM";
    std::string shortDatePattern = "MM/dd/yyyy";
    std::string longTimePattern = "HH:mm:ss";

    static const Culture& EnUS();
    static const Culture& Invariant();

    // The current culture: en-US until the start-up sets the device's (DeviceHelper::ApplyDeviceCulture);
    // nothing else changes it on the side. Main thread only.
    static const Culture& Current();
    static void SetCurrent(const Culture& culture);

    // The general date and time pattern ("G"): short date, a blank, long time.
    std::string GeneralDateTimePattern() const { return shortDatePattern + " " + longTimePattern; }
};
