/*
 * Keeps each component class's operations in one table keyed by name, behind a lock, and judges
 * whether data fits a protocol by its class name in the protocol table.
 */
#include "features/home/skeleton/JVTSComponent.h"

#include <map>
#include <mutex>

#include "features/home/skeleton/JVTSProtocolTable.h"

namespace {

std::mutex g_lock;
std::map<std::string, JVTSComponentClass>& classes()
{
    static std::map<std::string, JVTSComponentClass> table;
    return table;
}

} // namespace

void JVTSComponentClasses::registerComponent(const std::string& className, JVTSComponentClass operations)
{
    std::lock_guard lock(g_lock);
    // Registering a name again replaces its earlier operations.
    classes()[className] = std::move(operations);
}

std::optional<JVTSComponentClass> JVTSComponentClasses::find(const std::string& className)
{
    std::lock_guard lock(g_lock);
    auto it = classes().find(className);
    if (it == classes().end())
        return std::nullopt;
    // Returned as a copy, so callers run the operations outside the lock.
    return it->second;
}

bool JVTSComponentClasses::dataAdopts(const JVTSViewDataPtr& data, const std::string& dataProtocol)
{
    return data && JVTSProtocolTable::shared().classDeclares(data->dataClassName(), dataProtocol);
}
