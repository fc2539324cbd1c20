#include "sdk/mesh/blemesh/JVBLEMeshLink.h"

#include <mutex>

namespace {

std::mutex g_lock;
std::shared_ptr<JVBLEMeshLink>& g_link()
{
    static auto& held = *new std::shared_ptr<JVBLEMeshLink>();
    return held;
}

} // namespace

void JVBLEMeshLink::install(std::shared_ptr<JVBLEMeshLink> link)
{
    std::lock_guard l(g_lock);
    g_link() = std::move(link);
}

std::shared_ptr<JVBLEMeshLink> JVBLEMeshLink::current()
{
    std::lock_guard l(g_lock);
    return g_link();
}

bool JVBLEMeshLink::loggedIn()
{
    auto link = current();
    return link && link->isLogin();
}
