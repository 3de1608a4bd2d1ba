/*
 * Keeps a value within a range, and on whole numbers if asked. Every write passes through
 * Constrain, and a change of limits or rounding feeds the current value through SetValue again, so
 * listeners hear of it when the value has to give way.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::SetValue(float value) {
    const float constrained = Constrain(value);
    // Compared after constraining: at a maximum of 1, setting 5 twice raises at most one event.
    if (constrained == value_) return;
    value_ = constrained;
    onValueChanged.Raise(value_);
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Constrain(value);
}

void Slider::SetMinValue(float value) {
    minValue_ = value;
    SetValue(value_);
}

void Slider::SetMaxValue(float value) {
    maxValue_ = value;
    SetValue(value_);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    SetValue(value_);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue_ == minValue_) return 0;
    return (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(normalized, 0.0f, 1.0f));
}

float Slider::Constrain(float value) const {
    // The limits are sorted because std::clamp requires low <= high, while the minimum may be set
    // above the maximum.
    float constrained = std::clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    if (wholeNumbers_) constrained = std::round(constrained);
    return constrained;
}

}  // namespace engine
