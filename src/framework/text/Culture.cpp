/*
 * Holds the shared en-US and invariant cultures and one replaceable current culture, each built on
 * first use.
 */
#include "framework/text/Culture.h"

namespace {

Culture MakeEnUS() {
    Culture c;
    c.name = "en-US";
    c.currencySymbol = "$";
    c.currencyNegativePattern = 1;
    c.shortDatePattern = "M/d/yyyy";
    c.longTimePattern = "h:mm:ss tt";
    return c;
}

Culture& CurrentSlot() {
    static Culture current = Culture::EnUS();
    return current;
}

}  // namespace

const Culture& Culture::EnUS() {
    static const Culture enUS = MakeEnUS();
    return enUS;
}

const Culture& Culture::Invariant() {
    static const Culture invariant;
    return invariant;
}

const Culture& Culture::Current() {
    return CurrentSlot();
}

void Culture::SetCurrent(const Culture& culture) {
    // Assigns into the existing object, so references got from Current() earlier see the new
    // values.
    CurrentSlot() = culture;
}
