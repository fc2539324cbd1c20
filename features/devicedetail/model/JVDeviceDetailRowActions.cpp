/*
 * Keeps one process-wide table from row id to tap action, which set, find and reset share without
 * a lock.
 */
#include "features/devicedetail/model/JVDeviceDetailRowActions.h"

#include <map>

namespace JVDeviceDetailRowActions {

namespace {

std::map<int, Action>& actions()
{
    static auto* table = new std::map<int, Action>();
    return *table;
}

} // namespace

void set(int itemId, Action action)
{
    if (action)
        actions()[itemId] = std::move(action);
    else
        actions().erase(itemId);
}

Action find(int itemId)
{
    auto it = actions().find(itemId);
    // Returns a copy, so the action stays callable even if the table changes meanwhile.
    return it == actions().end() ? Action() : it->second;
}

void reset()
{
    actions().clear();
}

} // namespace JVDeviceDetailRowActions
