#pragma once
// JVNavigationBarScreenProtocol: what a screen may answer about its bar's
// taps and back swipe. A view controller that wants a say derives from it
// too; the rendering side asks the top screen through the free functions
// below, which give the kit's defaults for every other screen.
//
//   class DeviceEditViewController : public UIViewController, public JVNavigationBarScreenProtocol {
//       void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override
//       {
//           confirmDiscard([weak = weakFromThis<DeviceEditViewController>(), item] {
//               if (auto self = weak.lock()) jv_naviDefaultBackItemAction(*self);
//           });
//       }
//   };
//
// Main thread only.

#include <optional>

#include "modulekit/navigation/JVNavigationBarItem.h"

class UIViewController;

class JVNavigationBarScreenProtocol {
public:
    virtual ~JVNavigationBarScreenProtocol() = default;

    // A tap on the back item that has no action of its own. The default
    // leaves the screen (jv_naviDefaultBackItemAction).
    virtual void jv_naviBackItemAction(const JVNavigationBarItemPtr& item);

    // Taps on left, centre and right items; answered only when the
    // matching respondsTo… says so.
    virtual bool respondsToNaviLeftItemAction() const { return false; }
    virtual void jv_naviLeftItemAction(const JVNavigationBarItemPtr& item) { (void)item; }
    virtual bool respondsToNaviCenterItemAction() const { return false; }
    virtual void jv_naviCenterItemAction(const JVNavigationBarItemPtr& item) { (void)item; }
    virtual bool respondsToNaviRightItemAction() const { return false; }
    virtual void jv_naviRightItemAction(const JVNavigationBarItemPtr& item) { (void)item; }

    // Whether the interactive pop may begin; nullopt: not answered.
    virtual std::optional<bool> jv_naviPopGestureShouldBegin() { return std::nullopt; }
};

// The screen's protocol side, or null when it has none.
JVNavigationBarScreenProtocol* jv_naviScreenProtocol(UIViewController& controller);

// The screen's back reaction: its own override, else the default.
void jv_naviBackItemAction(UIViewController& controller, const JVNavigationBarItemPtr& item);
// Leaves the screen: pops it when its stack holds more than one screen,
// else dismisses a presented stack of one, else dismisses the screen when
// it is presented; otherwise nothing. Animated.
void jv_naviDefaultBackItemAction(UIViewController& controller);

// Whether the screen answers the left/centre/right tap hooks, and sending them.
bool jv_respondsToNaviLeftItemAction(UIViewController& controller);
bool jv_respondsToNaviCenterItemAction(UIViewController& controller);
bool jv_respondsToNaviRightItemAction(UIViewController& controller);
void jv_naviLeftItemAction(UIViewController& controller, const JVNavigationBarItemPtr& item);
void jv_naviCenterItemAction(UIViewController& controller, const JVNavigationBarItemPtr& item);
void jv_naviRightItemAction(UIViewController& controller, const JVNavigationBarItemPtr& item);
std::optional<bool> jv_naviPopGestureShouldBegin(UIViewController& controller);
