#pragma once
// The template skeleton's contract between components, data and screens.
// A component view class is a UIView subclass named in ClassRegistry whose
// class operations (a new view, the size it needs for a data object) are
// registered here by name; which protocols it and a data object answer is
// read from JVTSProtocolTable by class name.
//
//   JVTSComponentClasses::registerComponent("JVHomeTopBarView",
//       { [] { return std::make_shared<JVHomeTopBarView>(); }, &JVHomeTopBarView::sizeFor });
//
// Thread-safety: registration is guarded; everything else is main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/geometry/CGSize.h"

class UIView;

class JVTSIViewData {
public:
    virtual ~JVTSIViewData() = default;
    // The name the protocol table knows this data's class by.
    virtual std::string dataClassName() const = 0;
    // Optional: data without the flag ignores it.
    virtual void setIsRefresh(bool) { }
};
using JVTSViewDataPtr = std::shared_ptr<JVTSIViewData>;

// Every operation optional.
class JVTSViewCallbackProtocol {
public:
    virtual ~JVTSViewCallbackProtocol() = default;
    virtual void viewComponentNeedsUpdateSize(UIView&) { }
    virtual void viewComponentNeedsReload(UIView&) { }
    // Where the events this object does not answer itself go (a table's
    // callback handler passes them to its screen); none by default.
    virtual std::shared_ptr<JVTSViewCallbackProtocol> forwardingTarget() const { return nullptr; }
};

// The event delegate as the callback protocol a component speaks: the
// delegate itself when it answers that protocol, else the first object
// down its forwarding chain that does; null when none does.
template <class Callback>
std::shared_ptr<Callback> JVTSCallbackAs(const std::shared_ptr<JVTSViewCallbackProtocol>& delegate)
{
    for (auto target = delegate; target; target = target->forwardingTarget())
        if (auto answered = std::dynamic_pointer_cast<Callback>(target))
            return answered;
    return nullptr;
}

template <class Callback>
std::shared_ptr<Callback> JVTSCallbackAs(const std::weak_ptr<JVTSViewCallbackProtocol>& delegate)
{
    return JVTSCallbackAs<Callback>(delegate.lock());
}

class JVTSIViewComponent {
public:
    virtual ~JVTSIViewComponent() = default;
    virtual void refreshWithData(const JVTSViewDataPtr& data) = 0;
    virtual void setData(JVTSViewDataPtr) { }
    virtual void setEventDelegate(std::weak_ptr<JVTSViewCallbackProtocol>) { }
    // Told by a component table, for a component that wants to know its row.
    virtual void setIndexPath(long /*section*/, long /*row*/) { }
    virtual void cellWillDisplayAtIndexPath(long /*section*/, long /*row*/) { }
    virtual void cellDidEndDisplayAtIndexPath(long /*section*/, long /*row*/) { }
    virtual void cellDidSelectRowAtIndexPath(long /*section*/, long /*row*/) { }
};

class JVTSIViewDataProvider {
public:
    virtual ~JVTSIViewDataProvider() = default;
    virtual JVTSViewDataPtr getViewData(const std::string& dataProtocol, const std::string& identifier) = 0;
    virtual std::vector<JVTSViewDataPtr> getGroupViewData(const std::string& dataProtocol, const std::string& identifier) = 0;
};

class JVTSViewRequestProtocol {
public:
    virtual ~JVTSViewRequestProtocol() = default;
    virtual void fetchDataByType(std::int64_t type, std::function<void()> success, std::function<void()> failure) = 0;
    virtual void onRequestbefore() { }
    virtual void onRequestAfter() { }
};

// The class operations of a component view class.
struct JVTSComponentClass {
    std::function<std::shared_ptr<UIView>()> getComponentView;
    std::function<CGSize(const JVTSViewDataPtr&, CGSize preferSize)> getViewSizeWithEntity;
};

class JVTSComponentClasses {
public:
    static void registerComponent(const std::string& className, JVTSComponentClass operations);
    static std::optional<JVTSComponentClass> find(const std::string& className);
    // `data` is present and its class declares `dataProtocol`.
    static bool dataAdopts(const JVTSViewDataPtr& data, const std::string& dataProtocol);
};
