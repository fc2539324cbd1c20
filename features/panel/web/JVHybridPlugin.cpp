/*
 * Looks a called method up in the plugin's two tables, runs it and passes its answer on.
 */
#include "features/panel/web/JVHybridPlugin.h"

JV_REGISTER_ABSTRACT_CLASS(JVHybridPlugin);
JV_REGISTER_ABSTRACT_CLASS(JVBasePlugin);

bool JVHybridPlugin::invoke(const std::string& method, const Value& argument, const JVHybridCompletion& completion)
{
    if (auto found = m_sync.find(method); found != m_sync.end()) {
        Value answer = found->second(argument);
        if (completion)
            completion(answer, true);
        return true;
    }
    // Reached only when no synchronous method has the name, so a synchronous one wins over its
    // asynchronous namesake.
    if (auto found = m_async.find(method); found != m_async.end()) {
        found->second(argument, completion);
        return true;
    }
    return false;
}
