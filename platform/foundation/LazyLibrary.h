#pragma once
// LazyLibrary: system libraries loaded the first time a screen needs them,
// not with the program. The web engine, the script engine and FFmpeg each
// bring tens of libraries of their own, whose loading and relocation every
// launch paid for (most of the time before main) and whose pages stayed
// resident, in sessions that never showed a web page or a video.
//
//   auto library = LazyLibrary::open({ "libfoo.so.1" }, error);
//   table.foo_new = library->find<decltype(&::foo_new)>("foo_new");
//   if (!library->complete()) { error = library->error(); ... }
//
// Handles are closed with the object, but the code stays in place (what it
// set up may be referenced from anywhere once used): a loader keeps its
// object for the life of the process. Thread-safety: one thread per object.

#include <dlfcn.h>

#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class LazyLibrary {
public:
    // Opens every file in order; null, with `error` naming the file that
    // could not be loaded, when one is missing.
    static std::unique_ptr<LazyLibrary> open(std::initializer_list<const char*> files, std::string& error);
    ~LazyLibrary();
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // The named symbol from the first file that has it (a file's lookup
    // also searches the libraries it links); null when none has it, and
    // then complete() is false and error() names the first such symbol.
    void* findSymbol(const char* name);
    template<class T> T find(const char* name) { return reinterpret_cast<T>(findSymbol(name)); }
    bool complete() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }

    // True the first time it is asked for `what` in this process: set-up
    // of a library that two loaders share (the script engine's options,
    // which freeze once it runs), done by whichever loads first.
    static bool firstTime(const std::string& what);

private:
    LazyLibrary() = default;
    std::vector<void*> m_handles;
    std::string m_files;
    std::string m_error;
};

// One table of a library's functions per process, loaded the first time it
// is asked for. `fill` finds the table's functions; `ready`, when given,
// runs once the table is complete, before any caller sees it (set-up the
// library needs before first use). Keyed by the table's type: a table has
// one set of files.
//
//   const auto& loaded = LazyTable<FooLibrary>::load({ "libfoo.so.1" }, fillFoo);
//   loaded.table.get();   // null when loaded.error says what is missing
template<class Table>
struct LazyTable {
    std::unique_ptr<LazyLibrary> files;
    std::unique_ptr<Table> table;
    std::string error;

    static const LazyTable& load(std::initializer_list<const char*> names, void (*fill)(Table&, LazyLibrary&),
        void (*ready)(const Table&) = nullptr)
    {
        static LazyTable& s = *new LazyTable();
        static std::once_flag once;
        std::call_once(once, [&] {
            s.files = LazyLibrary::open(names, s.error);
            if (!s.files)
                return;
            auto table = std::make_unique<Table>();
            fill(*table, *s.files);
            if (!s.files->complete()) {
                s.error = s.files->error();
                return;
            }
            if (ready)
                ready(*table);
            s.table = std::move(table);
        });
        return s;
    }
};

// The loaded table, for code that runs only once its shared() gave one: a
// missing library there is a broken install, and the process ends naming
// `what` and why.
[[noreturn]] void lazyLibraryMissing(const char* what, const std::string& error);

template<class Table>
const Table& requireLazyTable(const Table* table, const char* what, const std::string& error)
{
    if (!table)
        lazyLibraryMissing(what, error);
    return *table;
}

// Declares a function pointer member named and typed as the function.
#define JV_LAZY_MEMBER(name) decltype(&::name) name {};
// Fills that member of `table` from `library`.
#define JV_LAZY_FIND(table, library, name) (table).name = (library).find<decltype(&::name)>(#name);
