#include "platform/foundation/ProcessEnvironment.h"

#include <dirent.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace ProcessEnvironment {

namespace {

struct Default {
    std::string name;
    std::function<std::string()> value;
};

// Filled by the static initialisers of the engines' files, before main.
std::vector<Default>& defaults()
{
    static auto& list = *new std::vector<Default>();
    return list;
}

} // namespace

bool registerDefault(std::string name, std::function<std::string()> value)
{
    defaults().push_back({ std::move(name), std::move(value) });
    return true;
}

std::size_t threadCount()
{
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return 0;
    std::size_t count = 0;
    while (const dirent* entry = ::readdir(tasks))
        if (entry->d_name[0] != '.')
            ++count;
    ::closedir(tasks);
    return count;
}

Status applyDefaults()
{
    std::size_t threads = threadCount();
    if (threads != 1)
        return std::unexpected(NSError(kErrorDomain, kThreadsRunning,
            "the environment is set before the first thread starts, and " + std::to_string(threads)
                + " threads run"));
    for (const auto& d : defaults()) {
        if (std::getenv(d.name.c_str()))
            continue;
        if (::setenv(d.name.c_str(), d.value().c_str(), 0) != 0)
            return std::unexpected(NSError(kErrorDomain, kFailed,
                "cannot set " + d.name + ": " + std::strerror(errno)));
    }
    return {};
}

} // namespace ProcessEnvironment
