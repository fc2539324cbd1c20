#pragma once
// UIInstanceNames: the names responders give the objects they hold, as the
// design names its instance variables (C++ keeps no such names at run
// time). A screen or view that wants UI-test tools to tell its parts apart
// names them once it has made them:
//
//   UIInstanceNames::set(*this, m_titleLabel, "titleLabel");
//   UIInstanceNames::findNameWithInstance(*superview, *label);   // "titleLabel"
//
// Owners and objects are held weakly: a name goes with either. A later
// name for the same object under the same owner replaces the earlier one.
//
// Thread-safety: main thread (as views are).

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/view/UIResponder.h"

namespace UIInstanceNames {

void set(UIResponder& owner, const std::shared_ptr<NSObject>& instance, std::string name);
// The name `owner` itself gave `instance`, if any.
std::optional<std::string> nameWithInstance(const UIResponder& owner, const NSObject& instance);
// The first name met from `start` up its responder chain, without one
// leading "_".
std::optional<std::string> findNameWithInstance(const UIResponder& start, const NSObject& instance);

} // namespace UIInstanceNames
