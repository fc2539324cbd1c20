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
// Or, read each time a name is asked for (so a member made or replaced
// later is named too), a class lists the members it declares:
//
//   class Card : public UIView { ... JV_INSTANCE_VARIABLES_DECLARE; ... };   // the header
//   JV_INSTANCE_VARIABLES(Card, m_titleLabel, m_icon)                        // the source file
//
// Such a list names an object only for a responder of exactly that class:
// a subclass inherits no names, as members of a superclass are not its own.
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
#include <vector>

#include "platform/uikit/view/UIResponder.h"

// What one class's jv_instanceVariables lists.
class UIInstanceVariables {
public:
    struct Variable {
        const NSObject* object;
        std::string name; // without a leading "m_"
    };
    // `names`: the members as written, separated by commas.
    void declare(const char* declaringClass, std::string_view names, const std::vector<const NSObject*>& objects);
    const char* declaringClass() const { return m_class; }
    const std::vector<Variable>& variables() const { return m_variables; }

private:
    const char* m_class { nullptr };
    std::vector<Variable> m_variables;
};

namespace UIInstanceNames {

template<class... Members> std::vector<const NSObject*> objectsOf(const Members&... members)
{
    return { static_cast<const NSObject*>(members.get())... };
}

void set(UIResponder& owner, const std::shared_ptr<NSObject>& instance, std::string name);

struct Named {
    std::shared_ptr<NSObject> instance;
    std::string_view member; // as written in the source: "m_titleLabel"
};
// Names each instance after its member, without a leading "m_"; members
// still empty are skipped.
void setAll(UIResponder& owner, std::initializer_list<Named> named);
// The name `owner` itself gave `instance`, if any: one it set, else the
// member of its own class (JV_INSTANCE_VARIABLES) holding it now.
std::optional<std::string> nameWithInstance(const UIResponder& owner, const NSObject& instance);
// The first name met from `start` up its responder chain, without one
// leading "_".
std::optional<std::string> findNameWithInstance(const UIResponder& start, const NSObject& instance);

} // namespace UIInstanceNames

#define JV_INSTANCE_NAME(member) ::UIInstanceNames::Named { (member), #member }

#define JV_INSTANCE_VARIABLES_DECLARE void jv_instanceVariables(UIInstanceVariables& variables) const override

#define JV_INSTANCE_VARIABLES(Class, ...)                                                   \
    void Class::jv_instanceVariables(UIInstanceVariables& variables) const                  \
    {                                                                                       \
        variables.declare(Class::kClassName, #__VA_ARGS__, ::UIInstanceNames::objectsOf(__VA_ARGS__)); \
    }
