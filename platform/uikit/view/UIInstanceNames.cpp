/*
 * Finds the name a responder gives an object it holds, from two sources: a global list filled by
 * set and setAll, and the member list a class reports when asked. Recorded names are tried first,
 * then the class's own list, read afresh at each query. The search by chain repeats this for each
 * next responder until one knows the object.
 */
#include "platform/uikit/view/UIInstanceNames.h"

#include <vector>

// Pairs names with objects by position, so both must be in the same order; the shorter of the two
// ends the pairing.
void UIInstanceVariables::declare(const char* declaringClass, std::string_view names, const std::vector<const NSObject*>& objects)
{
    m_class = declaringClass;
    m_variables.clear();
    std::size_t i = 0;
    while (!names.empty() && i < objects.size()) {
        std::size_t comma = names.find(',');
        std::string_view name = names.substr(0, comma);
        names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
        while (!name.empty() && (name.front() == ' ' || name.front() == '\n' || name.front() == '\t'))
            name.remove_prefix(1);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\n' || name.back() == '\t'))
            name.remove_suffix(1);
        if (name.starts_with("m_"))
            name.remove_prefix(2);
        // The index moves on for a null member too, which keeps later names in step: "m_icon,
        // m_label" with a null icon yields just "label" for the second object.
        if (const NSObject* object = objects[i++])
            m_variables.push_back(Variable { object, std::string(name) });
    }
}

namespace UIInstanceNames {

namespace {

struct Entry {
    std::weak_ptr<NSObject> owner;
    const UIResponder* ownerPointer;
    std::weak_ptr<NSObject> instance;
    std::string name;
};

std::vector<Entry>& entries()
{
    // Allocated once and not deleted, so the list can still be used while other statics are
    // destroyed at exit.
    static auto* list = new std::vector<Entry>();
    return *list;
}

// A pointer alone may name a new object at a freed one's address.
bool owns(const Entry& entry, const UIResponder& owner)
{
    if (entry.ownerPointer != &owner)
        return false;
    auto alive = entry.owner.lock();
    return alive && alive.get() == static_cast<const NSObject*>(&owner);
}

} // namespace

void set(UIResponder& owner, const std::shared_ptr<NSObject>& instance, std::string name)
{
    if (!instance)
        return;
    auto& list = entries();
    // Each call also sweeps out entries whose owner or instance has died, and drops this owner's
    // earlier name for the instance so that the new one replaces it.
    std::erase_if(list, [&](const Entry& e) {
        auto held = e.instance.lock();
        return e.owner.expired() || !held || (owns(e, owner) && held == instance);
    });
    // Empty until a shared_ptr owns the owner, so a call from its constructor records nothing.
    std::weak_ptr<NSObject> weakOwner = owner.weak_from_this();
    if (weakOwner.expired())
        return; // only shared owners can be told apart from their successors
    list.push_back(Entry { weakOwner, &owner, instance, std::move(name) });
}

void setAll(UIResponder& owner, std::initializer_list<Named> named)
{
    for (const auto& [instance, member] : named) {
        std::string_view name = member;
        if (name.starts_with("m_"))
            name.remove_prefix(2);
        set(owner, instance, std::string(name));
    }
}

std::optional<std::string> nameWithInstance(const UIResponder& owner, const NSObject& instance)
{
    for (const auto& e : entries())
        if (owns(e, owner))
            if (auto held = e.instance.lock(); held.get() == &instance)
                return e.name;
    UIInstanceVariables own;
    owner.jv_instanceVariables(own);
    // The call above is virtual, so a subclass object may run an inherited list; comparing class
    // names rejects it.
    if (!own.declaringClass() || std::string_view(own.declaringClass()) != owner.className())
        return std::nullopt;
    for (const auto& variable : own.variables())
        if (variable.object == &instance)
            return variable.name;
    return std::nullopt;
}

std::optional<std::string> findNameWithInstance(const UIResponder& start, const NSObject& instance)
{
    for (const UIResponder* r = &start; r; r = r->nextResponder())
        if (auto name = nameWithInstance(*r, instance)) {
            if (name->starts_with('_'))
                name->erase(0, 1);
            return name;
        }
    return std::nullopt;
}

} // namespace UIInstanceNames
