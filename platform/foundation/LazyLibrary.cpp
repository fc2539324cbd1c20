#include "platform/foundation/LazyLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

std::unique_ptr<LazyLibrary> LazyLibrary::open(std::initializer_list<const char*> files, std::string& error)
{
    // Never unloaded: the loaded code may be referenced by callbacks and
    // objects that outlive any one caller, and the libraries keep blocks of
    // their own set up at load that an unload would only lose.
    constexpr int kMode = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
    std::unique_ptr<LazyLibrary> library(new LazyLibrary());
    for (const char* file : files) {
        void* handle = dlopen(file, kMode);
        if (!handle) {
            const char* why = dlerror();
            error = std::string("cannot load ") + file + (why ? std::string(": ") + why : "");
            return nullptr;
        }
        library->m_handles.push_back(handle);
        library->m_files += (library->m_files.empty() ? "" : " or ") + std::string(file);
    }
    return library;
}

LazyLibrary::~LazyLibrary()
{
    for (auto it = m_handles.rbegin(); it != m_handles.rend(); ++it)
        dlclose(*it);
}

void* LazyLibrary::findSymbol(const char* name)
{
    for (void* handle : m_handles)
        if (void* symbol = dlsym(handle, name))
            return symbol;
    if (m_error.empty())
        m_error = std::string("no ") + name + " in " + m_files;
    return nullptr;
}

bool LazyLibrary::firstTime(const std::string& what)
{
    static std::mutex& lock = *new std::mutex();
    static std::set<std::string>& done = *new std::set<std::string>();
    std::lock_guard guard(lock);
    return done.insert(what).second;
}

void lazyLibraryMissing(const char* what, const std::string& error)
{
    std::fprintf(stderr, "%s is missing: %s\n", what, error.c_str());
    std::abort();
}
