/*
 * Passes the question straight to the home module's helper and returns its answer unchanged.
 */
#include "features/home/switcher/JVHomeManagerUtil.h"

#include "features/home/JarvoSmartHomeUtil.h"

bool JVHomeManagerUtil::checkHomeIsPending(const std::shared_ptr<JarvoSmartHomeModel>& home)
{
    return JarvoSmartHomeUtil::checkHomeIsPending(home);
}
