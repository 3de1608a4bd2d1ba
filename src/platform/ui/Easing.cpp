/*
 * Computes eased progress from a few base curves. Most families define only the "in" shape, from
 * which the "out" and "in-out" shapes are derived by mirroring; bounce is defined by its "out"
 * shape instead. Evaluate settles both ends first, so the curve formulas see only progress
 * strictly between 0 and 1. FromName looks names up in a table kept in step with the enumeration
 * by hand.
 */
#include "platform/ui/Easing.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

// Four parabolas that meet at 1, each later one shallower. The first ends at t = 1 / 2.75 with
// 7.5625 / 2.75² = 1; the next dips to its floor of 0.75 at t = 1.5 / 2.75 and climbs back to 1 at
// 2 / 2.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    const auto arc = [&](float centre, float floor) {
        const float x = t - centre / d;
        return n * x * x + floor;
    };
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return arc(1.5f, 0.75f);
    if (t < 2.5f / d) return arc(2.25f, 0.9375f);
    return arc(2.625f, 0.984375f);
}

// Symmetric in-out from an "in" curve.
template <class In>
float InOut(float t, In in) {
    // Each half runs the curve at double speed and half height. For a square, t = 0.25 gives 0.5²
    // / 2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float Power(float t, int power) {
    return std::pow(t, static_cast<float>(power));
}
float InExpo(float t) {
    // The power alone would give 2^-10 at 0, not 0.
    return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
}
float InBack(float t) {
    // Dips below zero before rising: t = 0.5 gives about -0.088, so callers must accept eased
    // values outside 0 to 1.
    return (kBack + 1) * t * t * t - kBack * t * t;
}
float InSine(float t) {
    return 1 - std::cos(t * kPi / 2);
}

// A new ease needs an entry here, a larger array size and a case in Evaluate. The comparison is
// exact, including case.
constexpr std::array<std::pair<std::string_view, Ease>, 22> kNames{{
    {"Linear", Ease::Linear},           {"InSine", Ease::InSine},     {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},     {"InQuad", Ease::InQuad},     {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},     {"InCubic", Ease::InCubic},   {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic},   {"InQuart", Ease::InQuart},   {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},   {"InExpo", Ease::InExpo},     {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},     {"InBack", Ease::InBack},     {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},     {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
}};

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    // Out-of-range progress is clamped, and the ends are exact whatever the rounding in the
    // formulas.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Turns an "in" curve by half a turn: for a square, t = 0.25 gives 1 - 0.75² = 0.4375.
    const auto out = [t](auto in) { return 1 - in(1 - t); };
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return InSine(t);
        case Ease::OutSine:
            return out(InSine);
        case Ease::InOutSine:
            return InOut(t, InSine);
        case Ease::InQuad:
            return Power(t, 2);
        case Ease::OutQuad:
            return out([](float x) { return Power(x, 2); });
        case Ease::InOutQuad:
            return InOut(t, [](float x) { return Power(x, 2); });
        case Ease::InCubic:
            return Power(t, 3);
        case Ease::OutCubic:
            return out([](float x) { return Power(x, 3); });
        case Ease::InOutCubic:
            return InOut(t, [](float x) { return Power(x, 3); });
        case Ease::InQuart:
            return Power(t, 4);
        case Ease::OutQuart:
            return out([](float x) { return Power(x, 4); });
        case Ease::InOutQuart:
            return InOut(t, [](float x) { return Power(x, 4); });
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return out(InExpo);
        case Ease::InOutExpo:
            return InOut(t, InExpo);
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return out(InBack);
        case Ease::InOutBack:
            return InOut(t, InBack);
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(t, [](float x) { return 1 - OutBounce(1 - x); });
    }
    // Reached only by a value that is not one of the enumerators; it then acts as linear.
    return t;
}

std::optional<Ease> Easing::FromName(std::string_view name) {
    for (const auto& [text, ease] : kNames) {
        if (text == name) return ease;
    }
    return std::nullopt;
}

}  // namespace engine
