#pragma once
// JVNaviGestureProxy: the delegate the kit gives a plain navigation
// controller's back-swipe gesture. It keeps the delegate an app had set
// (its answer comes first) and asks the kit otherwise, so a screen can
// veto the swipe (jv_naviPopGestureShouldBegin). The platform's own checks
// (something to pop, no transition running) always hold.
//
// Main thread only.

#include <memory>

#include "platform/uikit/gestures/UIGestureRecognizer.h"

class UINavigationController;

class JVNaviGestureProxy : public UIGestureRecognizerDelegate {
public:
    explicit JVNaviGestureProxy(std::weak_ptr<UINavigationController> navi) : m_navi(std::move(navi)) {}

    std::shared_ptr<UIGestureRecognizerDelegate> target() const { return m_target.lock(); }
    void setTarget(std::weak_ptr<UIGestureRecognizerDelegate> target) { m_target = std::move(target); }
    std::shared_ptr<UINavigationController> navi() const { return m_navi.lock(); }

    std::optional<bool> gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;
    std::optional<bool> gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(
        UIGestureRecognizer& recognizer, UIGestureRecognizer& other) override;
    std::optional<bool> gestureRecognizer_shouldReceiveTouch(UIGestureRecognizer& recognizer, UITouch& touch) override;

private:
    std::weak_ptr<UIGestureRecognizerDelegate> m_target;
    std::weak_ptr<UINavigationController> m_navi;
};
