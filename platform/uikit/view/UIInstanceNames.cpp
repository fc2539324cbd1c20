#include "platform/uikit/view/UIInstanceNames.h"

#include <vector>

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
    std::erase_if(list, [&](const Entry& e) {
        auto held = e.instance.lock();
        return e.owner.expired() || !held || (owns(e, owner) && held == instance);
    });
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
