#include "platform/script/JavaScriptCoreLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

// Set once, by whichever of the two engines loads first: a second setting
// would write options the running engine has frozen.
constexpr const char* kScriptEngineOptions = "javascriptcore options";

constexpr const char* kJavaScriptCoreFile = "libjavascriptcoregtk-4.1.so.0";

struct Shared {
    std::unique_ptr<LazyLibrary> files;
    std::unique_ptr<JavaScriptCoreLibrary> library;
    std::string error;
};

Shared& shared()
{
    static Shared& s = *new Shared();
    static std::once_flag once;
    std::call_once(once, [] {
        s.files = LazyLibrary::open({ kJavaScriptCoreFile }, s.error);
        if (!s.files)
            return;
        auto library = std::make_unique<JavaScriptCoreLibrary>();
#define JV_JAVASCRIPTCORE_FIND(name) JV_LAZY_FIND(*library, *s.files, name)
        JV_JAVASCRIPTCORE_FUNCTIONS(JV_JAVASCRIPTCORE_FIND)
#undef JV_JAVASCRIPTCORE_FIND
        library->jscContextGetJSContext
            = s.files->find<decltype(&::jscContextGetJSContext)>("_Z22jscContextGetJSContextP11_JSCContext");
        if (!s.files->complete()) {
            s.error = s.files->error();
            return;
        }
        // Panel scripts are short UI glue: no tier compiles them, the
        // interpreter runs them at speeds no user sees. The baseline
        // compiler alone keeps a pool of compiled code and touches some 4 MB
        // of its own code and data, and the optimising tiers another 3 MB of
        // their compiler's code, the first time a script runs hot. Set as
        // the library loads, before an engine starts and its options freeze
        // (the web engine's loader sets the same, for its values in this
        // process). This process only: the web pages' process keeps every
        // tier.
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

const JavaScriptCoreLibrary* JavaScriptCoreLibrary::shared() { return ::shared().library.get(); }

const std::string& JavaScriptCoreLibrary::loadError() { return ::shared().error; }

const JavaScriptCoreLibrary& javaScriptCore()
{
    const JavaScriptCoreLibrary* library = JavaScriptCoreLibrary::shared();
    if (!library) {
        std::fprintf(stderr, "the script engine is missing: %s\n", JavaScriptCoreLibrary::loadError().c_str());
        std::abort();
    }
    return *library;
}
