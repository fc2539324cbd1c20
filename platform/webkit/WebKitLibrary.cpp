#include "platform/webkit/WebKitLibrary.h"

#include "platform/script/ScriptCompilerTiers.h"

namespace {

void fill(WebKitLibrary& library, LazyLibrary& files)
{
#define JV_WEBKIT_FIND(name) JV_LAZY_FIND(library, files, name)
    JV_WEBKIT_FUNCTIONS(JV_WEBKIT_FIND)
#undef JV_WEBKIT_FIND
}

// Its soname; the engine's own libraries come with it. Its values in this
// process run on the script engine the panels use, whose compiling tiers
// stay off whichever of the two loads first.
const LazyTable<WebKitLibrary>& loaded()
{
    return LazyTable<WebKitLibrary>::load({ "libwebkit2gtk-4.1.so.0" }, fill, turnOffScriptCompilerTiers<WebKitLibrary>);
}

} // namespace

const WebKitLibrary* WebKitLibrary::shared() { return loaded().table.get(); }

const std::string& WebKitLibrary::loadError() { return loaded().error; }

const WebKitLibrary& webKit()
{
    return requireLazyTable(WebKitLibrary::shared(), "the web engine", WebKitLibrary::loadError());
}
