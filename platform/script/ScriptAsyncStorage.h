#pragma once
// ScriptAsyncStorage: the runtime's asynchronous local storage, the
// key-value store panel scripts keep their own settings in, reached as
// NativeModules.AsyncLocalStorage. Keys and values are strings; one file
// under Library holds them all, shared by every bridge and replaced
// atomically on each change.
//
//   M.multiSet([["k", "v"]], function (errors) {});
//   M.multiGet(["k"], function (errors, pairs) {});   // [["k", "v"]]
//   M.multiRemove(["k"], cb); M.getAllKeys(cb); M.clear(cb);
//
// Every method answers its one callback with null or a list of errors
// ({"message"}), then its result. clearAllData() empties the store (the
// panel cache's clearing does).
//
// Thread-safety: any thread; one lock guards the store.
#include <string>

#include "platform/script/ScriptModule.h"

class ScriptAsyncStorage : public ScriptModule {
    JV_CLASS(ScriptAsyncStorage, ScriptModule)
public:
    ScriptAsyncStorage();
    std::string moduleName() const override { return "AsyncLocalStorage"; }
    // Touches nothing but its file: the bridge's own queue.
    std::shared_ptr<DispatchQueue> methodQueue() const override { return nullptr; }

    static void clearAllData();
    // The store's file, under the data root's Library.
    static std::string storagePath();
};
