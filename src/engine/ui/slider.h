#pragma once
#include "engine/component.h"
#include "engine/event.h"

namespace citydrive {

/// A UI slider between `minValue` and `maxValue`.
class Slider : public Component {
  public:
    float minValue = 0.0f;         ///< default 0
    float maxValue = 1.0f;         ///< default 1
    bool interactable = true;      ///< default true
    EventT<float> onValueChanged;  ///< called with the new value when it changes

    float value() const { return value_; }
    /// Sets the value clamped to the range; listeners hear of a change.
    void SetValue(float v);
    /// Sets without telling listeners.
    void SetValueWithoutNotify(float v);
    /// Position of the value in the range, 0..1.
    float normalizedValue() const;

  private:
    float value_ = 0.0f;
};

}  // namespace citydrive
