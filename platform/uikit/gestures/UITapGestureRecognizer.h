/*
 * Holds the tap requirements and the running counts of one attempt. An attempt can span several
 * touch sequences, so m_taps and m_timer carry over between taps, while m_start and m_maxTouches
 * belong to the current one. It reports only Ended or Failed.
 */
#pragma once
// Taps: numberOfTapsRequired quick taps of numberOfTouchesRequired
// fingers, each moving less than 10 points; the next tap must start
// within 0.35 s of the last one ending (platform clock).

#include <memory>

#include "platform/uikit/gestures/UIGestureRecognizer.h"

class NSTimer;

class UITapGestureRecognizer : public UIGestureRecognizer {
    JV_CLASS(UITapGestureRecognizer, UIGestureRecognizer)
public:
    using UIGestureRecognizer::UIGestureRecognizer;
    ~UITapGestureRecognizer() override;

    static constexpr double kMaximumTapGap = 0.35;
    static constexpr double kAllowableMovement = 10;

    int numberOfTapsRequired() const { return m_tapsRequired; }
    // Values below 1 become 1, so at least one tap is needed.
    void setNumberOfTapsRequired(int n) { m_tapsRequired = n > 0 ? n : 1; }
    int numberOfTouchesRequired() const { return m_touchesRequired; }
    void setNumberOfTouchesRequired(int n) { m_touchesRequired = n > 0 ? n : 1; }

    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event) override;
    void touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event) override;
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event) override;
    void reset() override;
    bool isDiscrete() const override { return true; }

private:
    // Can be called with no timer pending; leaves m_timer null.
    void stopTimer();

    int m_tapsRequired { 1 };
    int m_touchesRequired { 1 };
    int m_taps { 0 };
    // Most fingers down at once during the current tap.
    std::size_t m_maxTouches { 0 };
    CGPoint m_start;
    // Armed only after a tap that leaves more to come.
    std::shared_ptr<NSTimer> m_timer;
};
