#pragma once
// JVMessageForwarding: an object that hands messages it does not answer to
// another object, the C++ form of the platform's forwarding target.
//
// Messages here are calls by name (JVSelectorTable). A class that wants its
// own forwarding derives from this and answers the target for a selector;
// the module framework asks it first, before a mix partner (see
// JVModuleMixBridge::performSelector).

#include <memory>
#include <string_view>

class NSObject;

class JVMessageForwarding {
public:
    virtual ~JVMessageForwarding() = default;
    // The object that should receive `selector`, or nullptr for none.
    virtual std::shared_ptr<NSObject> forwardingTargetForSelector(std::string_view selector) = 0;
    // A proxy answers nothing itself: every message goes to its target, and
    // one without a target yields nil instead of failing (the object it
    // stands in for may be gone).
    virtual bool isProxy() const { return false; }
};
