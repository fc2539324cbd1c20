#pragma once
// UIInstanceNames: the names responders give the objects they hold, as the
// design names its instance variables (C++ keeps no such names at run
// time). A screen or view that wants UI-test tools to tell its parts apart
// names them once it has made them:
//
//   UIInstanceNames::set(*this, m_titleLabel, "titleLabel");
//   UIInstanceNames::findNameWithInstance(*superview, *label);   // "titleLabel"
//   // or each member after its own name, without the "m_":
//   UIInstanceNames::setAll(*this, { JV_INSTANCE_NAME(m_titleLabel), JV_INSTANCE_NAME(m_icon) });
//
// Owners and objects are held weakly: a name goes with either. A later
// name for the same object under the same owner replaces the earlier one.
//
// Thread-safety: main thread (as views are).

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/uikit/view/UIResponder.h"

namespace UIInstanceNames {

void set(UIResponder& owner, const std::shared_ptr<NSObject>& instance, std::string name);

struct Named {
    std::shared_ptr<NSObject> instance;
    std::string_view member; // as written in the source: "m_titleLabel"
};
// Names each instance after its member, without a leading "m_"; members
// still empty are skipped.
void setAll(UIResponder& owner, std::initializer_list<Named> named);
// The name `owner` itself gave `instance`, if any.
std::optional<std::string> nameWithInstance(const UIResponder& owner, const NSObject& instance);
// The first name met from `start` up its responder chain, without one
// leading "_".
std::optional<std::string> findNameWithInstance(const UIResponder& start, const NSObject& instance);

} // namespace UIInstanceNames

#define JV_INSTANCE_NAME(member) ::UIInstanceNames::Named { (member), #member }
