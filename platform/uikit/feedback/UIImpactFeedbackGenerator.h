/*
 * Playing an impact appends one Impact event, with the weight as its style, to the record shared
 * by the generators.
 */
#pragma once
// UIImpactFeedbackGenerator: a physical tap of a given weight.

#include "platform/uikit/feedback/UIFeedbackGenerator.h"

// These numbers are what the record stores: a Heavy impact reads back as style 2.
enum class UIImpactFeedbackStyle { Light = 0, Medium = 1, Heavy = 2 };

class UIImpactFeedbackGenerator : public UIFeedbackGenerator {
    JV_CLASS(UIImpactFeedbackGenerator, UIFeedbackGenerator)
public:
    UIImpactFeedbackGenerator() = default;
    explicit UIImpactFeedbackGenerator(UIImpactFeedbackStyle style) : m_style(style) {}

    UIImpactFeedbackStyle style() const { return m_style; }
    void impactOccurred() { record(UIFeedbackEvent::Kind::Impact, static_cast<int>(m_style)); }

private:
    UIImpactFeedbackStyle m_style { UIImpactFeedbackStyle::Medium };
};
