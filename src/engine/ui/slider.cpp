/*
 * Keeps a number inside a range whose ends may be given in either order. SetValue goes through
 * SetValueWithoutNotify, then compares the clamped result with the old value.
 */
#include "engine/ui/slider.h"

#include <algorithm>

#include "engine/type_registry.h"

namespace citydrive {

void Slider::SetValueWithoutNotify(float v) {
    // std::clamp needs its lower bound first, hence the min and max.
    value_ = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

void Slider::SetValue(float v) {
    const float before = value_;
    SetValueWithoutNotify(v);
    // At the maximum 1, SetValue(5) clamps back to 1 and stays silent.
    if (value_ != before) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

CITYDRIVE_COMPONENT(Slider) {
    type.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("interactable", &Slider::interactable)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Operation("SetValue", &Slider::SetValue);
}

}  // namespace citydrive
