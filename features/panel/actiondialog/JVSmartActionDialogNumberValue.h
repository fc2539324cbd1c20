#pragma once
// The arithmetic of the number page: a model's raw range in the units the
// page shows (divided by 10^scale), the snapped value a report carries, its
// text, and the minus and plus steps held at the ends.
//
// A zero or negative step, or a minimum equal to the maximum, turns
// stepping off: the value is only held in range, never divided by the step,
// so no NaN or infinity reaches the text or an integer.
//
//   JVSmartActionDialogNumberValue v(160, 300, 5, 225, 1);   // 16.0 ... 30.0 by 0.5
//   v.text(v.snapped(22.4f));                                 // "22.5"
//
// Thread-safety: a plain value.

#include <cstdint>
#include <string>

class JVSmartActionDialogNumberModelProtocol;

class JVSmartActionDialogNumberValue {
public:
    JVSmartActionDialogNumberValue() = default;
    JVSmartActionDialogNumberValue(double rawMin, double rawMax, double rawStep, double rawStart, std::int64_t scale);
    static JVSmartActionDialogNumberValue fromModel(const JVSmartActionDialogNumberModelProtocol& model);

    float minimum() const { return m_min; }
    float maximum() const { return m_max; }
    float start() const { return m_start; }
    float step() const { return m_step; }
    std::int64_t scale() const { return m_scale; }
    bool steps() const;

    // The value on the step grid from the minimum (halves away from zero), in range.
    float snapped(float value) const;
    // One step up (+1) or down (-1) from value, held at the ends.
    float stepped(float value, int direction) const;
    // "%d" of the value cut toward zero for scale < 1, else scale decimals.
    std::string text(float value) const;

private:
    float clamp(float value) const;

    float m_min { 0 }, m_max { 0 }, m_start { 0 }, m_step { 0 };
    std::int64_t m_scale { 0 };
};
