#include "platform/webkit/WebKitLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

// Set once, by whichever of the two engines loads first: a second setting
// would write options the running engine has frozen.
constexpr const char* kScriptEngineOptions = "javascriptcore options";

// Its soname; the engine's own libraries come with it.
constexpr const char* kWebKitFile = "libwebkit2gtk-4.1.so.0";

struct Shared {
    std::unique_ptr<LazyLibrary> files;
    std::unique_ptr<WebKitLibrary> library;
    std::string error;
};

Shared& shared()
{
    static Shared& s = *new Shared();
    static std::once_flag once;
    std::call_once(once, [] {
        s.files = LazyLibrary::open({ kWebKitFile }, s.error);
        if (!s.files)
            return;
        auto library = std::make_unique<WebKitLibrary>();
#define JV_WEBKIT_FIND(name) JV_LAZY_FIND(*library, *s.files, name)
        JV_WEBKIT_FUNCTIONS(JV_WEBKIT_FIND)
#undef JV_WEBKIT_FIND
        if (!s.files->complete()) {
            s.error = s.files->error();
            return;
        }
        // Its values in this process run on the script engine the panels
        // use, whose compiling tiers stay off (as the script engine's loader
        // sets them, whichever loads first): before any engine starts.
        if (LazyLibrary::firstTime(kScriptEngineOptions)) {
            library->jsc_options_set_boolean(JSC_OPTIONS_USE_JIT, FALSE);
            library->jsc_options_set_boolean(JSC_OPTIONS_USE_DFG, FALSE);
            library->jsc_options_set_boolean(JSC_OPTIONS_USE_FTL, FALSE);
        }
        s.library = std::move(library);
    });
    return s;
}

} // namespace

const WebKitLibrary* WebKitLibrary::shared() { return ::shared().library.get(); }

const std::string& WebKitLibrary::loadError() { return ::shared().error; }

const WebKitLibrary& webKit()
{
    const WebKitLibrary* library = WebKitLibrary::shared();
    if (!library) {
        std::fprintf(stderr, "the web engine is missing: %s\n", WebKitLibrary::loadError().c_str());
        std::abort();
    }
    return *library;
}
