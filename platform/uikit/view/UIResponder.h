#pragma once
// UIResponder: the chain that touches and editing travel along (view →
// its controller, if any → superview → ... → window) and the first
// responder, which receives typed text.

#include <memory>
#include <vector>

#include "platform/foundation/NSObject.h"
#include "platform/uikit/geometry/UIEdgeInsets.h"

class UITouch;
class UIEvent;
class UIInstanceVariables;

class UIResponder : public NSObject {
    JV_CLASS(UIResponder, NSObject)
public:
    virtual UIResponder* nextResponder() const { return nullptr; }

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    // Becomes the window's first responder when it can and is in a window.
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;

    // Touch delivery; the default passes the touches up the chain.
    virtual void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event);
    virtual void touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event);
    virtual void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event);
    virtual void touchesCancelled(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event);

    // Keyboard input for the first responder (text fields and views).
    virtual void insertText(const std::string& text) { (void)text; }
    virtual void deleteBackward() {}
    // The return key; true when the responder used it.
    virtual bool handleReturnKey() { return false; }

    // A view controller hears of its view's layout passes through these,
    // and adds its extra safe-area insets (bars it shows over the view).
    virtual void managedViewWillLayoutSubviews() {}
    virtual void managedViewDidLayoutSubviews() {}
    virtual UIEdgeInsets managedViewAdditionalSafeAreaInsets() const { return {}; }

    // The objects this responder's own class holds in its members, for
    // tools that name views after them (UIInstanceNames); a class lists
    // only what it declares itself (JV_INSTANCE_VARIABLES).
    virtual void jv_instanceVariables(UIInstanceVariables& variables) const { (void)variables; }

protected:
    // Where this responder's first-responder status is kept (its window).
    virtual class UIWindow* responderWindow() const { return nullptr; }
};
