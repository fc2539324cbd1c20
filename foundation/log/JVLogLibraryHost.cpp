#include "foundation/log/JVLogLibraryHost.h"

#include <mutex>

namespace {

std::mutex& lock()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<JVLogLibraryHost>& slot()
{
    static std::shared_ptr<JVLogLibraryHost>& host = *new std::shared_ptr<JVLogLibraryHost>();
    return host;
}

} // namespace

void JVLogLibraryHost::install(std::shared_ptr<JVLogLibraryHost> host)
{
    std::lock_guard guard(lock());
    slot() = std::move(host);
}

std::shared_ptr<JVLogLibraryHost> JVLogLibraryHost::installed()
{
    std::lock_guard guard(lock());
    return slot();
}
