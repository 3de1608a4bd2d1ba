#pragma once

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace engine {

// A value between a minimum and a maximum, optionally whole numbers.
class Slider : public Selectable {
public:
    Slider() = default;
    Slider(const Slider& other)
        : Selectable(other),
          value_(other.value_),
          minValue_(other.minValue_),
          maxValue_(other.maxValue_),
          wholeNumbers_(other.wholeNumbers_) {}

    Event<float> onValueChanged;

    float Value() const { return value_; }
    // Clamps (and rounds for whole numbers); raises onValueChanged when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float MinValue() const { return minValue_; }
    void SetMinValue(float value);
    float MaxValue() const { return maxValue_; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    // The value mapped to 0..1 over the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    std::shared_ptr<Component> Clone() const override { return std::make_shared<Slider>(*this); }

private:
    float Constrain(float value) const;

    float value_ = 0;
    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
};

ENGINE_REGISTER_COMPONENT(Slider, "engine.UI.Slider")

}  // namespace engine
