#pragma once
// What the search controller talks to besides its subclass: the "ready"
// overlay shown while the field is active and empty, and the object that
// makes and feeds its table (JVSearchNoResultAppearanceController by
// default). Optional methods answer "not implemented" by default.

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/lists/UITableView.h"

class JVSearchController;

class JVSearchReadyControllerProtocol {
public:
    virtual ~JVSearchReadyControllerProtocol() = default;
    virtual std::shared_ptr<JVSearchController> searchController() const = 0;
    virtual void setSearchController(std::weak_ptr<JVSearchController> controller) = 0;
    virtual void viewControllerWillAppearWithAnimation(bool animated) { (void)animated; }
    virtual void viewControllerWillDisappearWithAnimation(bool animated) { (void)animated; }
    virtual void viewControllerDidAppear() {}
    virtual void viewControllerDidDisappear() {}
};

class JVSearchTableCustomProtocol {
public:
    virtual ~JVSearchTableCustomProtocol() = default;
    virtual std::shared_ptr<UITableView> tableViewWithFrame_style(const CGRect& frame, UITableViewStyle style) = 0;
    virtual bool respondsToStatusDidChanged() const { return false; }
    virtual void searchControllerStatusDidChanged(JVSearchController& controller) { (void)controller; }
    virtual bool respondsToTextDidChange() const { return false; }
    virtual void searchController_textDidChange(JVSearchController& controller, const std::string& text) { (void)controller, (void)text; }
    virtual void setSearchController(std::weak_ptr<JVSearchController> controller) { (void)controller; }
};
