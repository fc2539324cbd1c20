#pragma once
// UIControl: a view that turns touches into control events (touch down,
// touch up inside, value changed, editing...) sent to target-actions, and
// keeps a state (highlighted while pressed, selected, disabled).
//
//   button->addTarget([weak](UIControl&) { if (auto s = weak.lock()) s->handleLogin(); },
//       UIControlEventTouchUpInside);
//   // or, holding the target weakly for you:
//   button->addTarget(self, [](LoginScreen& s, UIControl&) { s.handleLogin(); }, UIControlEventTouchUpInside);
//
// Touch-up counts as inside within 70 points of the bounds, as on the
// platform. Taps of an ancestor's tap recognizer do not steal touches
// from a control.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/uikit/view/UIView.h"

enum UIControlState : unsigned {
    UIControlStateNormal = 0,
    UIControlStateHighlighted = 1 << 0,
    UIControlStateDisabled = 1 << 1,
    UIControlStateSelected = 1 << 2,
    UIControlStateFocused = 1 << 3,
};

enum UIControlEvents : unsigned {
    UIControlEventTouchDown = 1 << 0,
    UIControlEventTouchDownRepeat = 1 << 1,
    UIControlEventTouchDragInside = 1 << 2,
    UIControlEventTouchDragOutside = 1 << 3,
    UIControlEventTouchDragEnter = 1 << 4,
    UIControlEventTouchDragExit = 1 << 5,
    UIControlEventTouchUpInside = 1 << 6,
    UIControlEventTouchUpOutside = 1 << 7,
    UIControlEventTouchCancel = 1 << 8,
    UIControlEventValueChanged = 1 << 12,
    UIControlEventPrimaryActionTriggered = 1 << 13,
    UIControlEventEditingDidBegin = 1 << 16,
    UIControlEventEditingChanged = 1 << 17,
    UIControlEventEditingDidEnd = 1 << 18,
    UIControlEventEditingDidEndOnExit = 1 << 19,
    UIControlEventAllTouchEvents = 0x00000FFF,
    UIControlEventAllEditingEvents = 0x000F0000,
    UIControlEventAllEvents = 0xFFFFFFFF,
};

enum class UIControlContentHorizontalAlignment { Center = 0, Left = 1, Right = 2, Fill = 3 };
enum class UIControlContentVerticalAlignment { Center = 0, Top = 1, Bottom = 2, Fill = 3 };

class UIControl : public UIView {
    JV_CLASS(UIControl, UIView)
public:
    using Action = std::function<void(UIControl& sender)>;
    using Token = std::uint64_t;

    UIControl();
    explicit UIControl(const CGRect& frame);

    Token addTarget(Action action, unsigned events);
    template<class Owner, class Fn> Token addTarget(const std::shared_ptr<Owner>& owner, Fn fn, unsigned events)
    {
        std::weak_ptr<Owner> weak = owner;
        return addTarget([weak, fn](UIControl& sender) {
            if (auto o = weak.lock())
                fn(*o, sender);
        }, events);
    }
    void removeTarget(Token token);
    void removeAllTargets() { m_targets.clear(); }
    // Events that have at least one action.
    unsigned allControlEvents() const;
    virtual void sendActionsForControlEvents(unsigned events);

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);
    unsigned state() const;
    UIControlContentHorizontalAlignment contentHorizontalAlignment() const { return m_hAlign; }
    void setContentHorizontalAlignment(UIControlContentHorizontalAlignment a) { m_hAlign = a; setNeedsLayout(); }
    UIControlContentVerticalAlignment contentVerticalAlignment() const { return m_vAlign; }
    void setContentVerticalAlignment(UIControlContentVerticalAlignment a) { m_vAlign = a; setNeedsLayout(); }
    bool isTracking() const { return m_tracking; }
    bool isTouchInside() const { return m_touchInside; }

    // Tracking hooks for subclasses (sliders, switches).
    virtual bool beginTrackingWithTouch(UITouch& touch, const UIEvent* event);
    virtual bool continueTrackingWithTouch(UITouch& touch, const UIEvent* event);
    virtual void endTrackingWithTouch(UITouch& touch, const UIEvent* event);
    virtual void cancelTrackingWithEvent(const UIEvent* event);

    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    void touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    void touchesCancelled(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    bool excludesAncestorGesture(const UIGestureRecognizer& recognizer) const override;

protected:
    // Called when enabled, selected or highlighted changes.
    virtual void stateDidChange() { setNeedsDisplay(); setNeedsLayout(); }
    bool isInsideForTracking(CGPoint point) const;

private:
    struct Target {
        Token token;
        unsigned events;
        Action action;
    };
    std::vector<Target> m_targets;
    Token m_nextToken { 1 };
    bool m_enabled { true };
    bool m_selected { false };
    bool m_highlighted { false };
    bool m_tracking { false };
    bool m_touchInside { false };
    UIControlContentHorizontalAlignment m_hAlign { UIControlContentHorizontalAlignment::Center };
    UIControlContentVerticalAlignment m_vAlign { UIControlContentVerticalAlignment::Center };
};
