#pragma once
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

// A value between minValue and maxValue, set by pressing or dragging along the slider from left
// (min) to right (max). fillRect's right anchor and handleRect's anchors follow the value.
class Slider : public Selectable {
  public:
    UIEvent<float> onValueChanged;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;

    float value() const { return value_; }
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Clamped to the range; onValueChanged only when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // A new bound re-clamps the value (and notifies when that changes it).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Start() override;
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

  private:
    void Apply(float v, bool notify);
    void UpdateVisuals();
    void FromPointer(const PointerEventData& e);

    float value_ = 0.0f;
    float min_ = 0.0f;
    float max_ = 1.0f;
};

}  // namespace engine
