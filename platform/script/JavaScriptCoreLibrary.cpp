/*
 * Fills the table of engine function pointers and hands it out. shared(), loadError() and
 * javaScriptCore() all go through loaded(), so whichever runs first starts the load.
 */
#include "platform/script/JavaScriptCoreLibrary.h"

#include "platform/script/ScriptCompilerTiers.h"

namespace {

// The last lookup is spelled out because a C++ function is exported under its mangled name, which
// the macro cannot derive from the plain one.
void fill(JavaScriptCoreLibrary& library, LazyLibrary& files)
{
#define JV_JAVASCRIPTCORE_FIND(name) JV_LAZY_FIND(library, files, name)
    JV_JAVASCRIPTCORE_FUNCTIONS(JV_JAVASCRIPTCORE_FIND)
#undef JV_JAVASCRIPTCORE_FIND
    library.jscContextGetJSContext
        = files.find<decltype(&::jscContextGetJSContext)>("_Z22jscContextGetJSContextP11_JSCContext");
}

const LazyTable<JavaScriptCoreLibrary>& loaded()
{
    return LazyTable<JavaScriptCoreLibrary>::load({ "libjavascriptcoregtk-4.1.so.0" }, fill,
        turnOffScriptCompilerTiers<JavaScriptCoreLibrary>);
}

} // namespace

const JavaScriptCoreLibrary* JavaScriptCoreLibrary::shared() { return loaded().table.get(); }

const std::string& JavaScriptCoreLibrary::loadError() { return loaded().error; }

const JavaScriptCoreLibrary& javaScriptCore()
{
    return requireLazyTable(JavaScriptCoreLibrary::shared(), "the script engine", JavaScriptCoreLibrary::loadError());
}
