#pragma once
// ScriptEngine: one JavaScript context on JavaScriptCore, reduced to what
// the script runtime needs: evaluate source, define global host functions
// that trade text, and call a global function with text arguments.
//
// Values cross as text (JSON or plain strings) so that no engine type leaks
// out of this file pair; the runtime's prelude parses and stringifies on the
// script side. Large binary data may cross the other way as bytes, which
// the script sees as a Uint8Array.
//
//   ScriptEngine engine;
//   engine.defineFunction("hostAdd", [](const std::vector<std::string>& a) {
//       return std::optional<std::string>(std::to_string(std::stoi(a[0]) + std::stoi(a[1]))); });
//   auto failure = engine.evaluate("var x = hostAdd(1, 2);", "test.js");
//
// Every call into the engine (evaluate, callGlobal) may run for at most the
// call time limit; a call past it, by its own running time and by the
// platform clock, ends with an exception whose `ending` says so, and the
// engine stays usable. stop() ends the running call and every later one,
// so a context whose owner is going away never holds its thread.
//
// Thread rule: one thread at a time (the owning bridge's queue), except
// setCallTimeLimit() and stop(), which are safe from any thread; the
// engine does no other locking.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Bytes.h"

struct ScriptException {
    // Why the call ended early, when the script did not throw.
    enum class Ending { Thrown, TimeLimit, Stopped };
    std::string message;
    std::string stack;
    std::string sourceURL;
    unsigned line { 0 };
    Ending ending { Ending::Thrown };
};

class ScriptEngine {
public:
    // Arguments arrive as the script's String(arg); a result of nullopt is
    // undefined on the script side. A host function may throw by returning
    // through throwError().
    using HostFunction = std::function<std::optional<std::string>(const std::vector<std::string>& args)>;

    // What a panel's call may take: far more than any handler or bundle
    // needs, far less than a user waits for a frozen panel.
    static constexpr double kDefaultCallTimeLimit = 10.0;

    ScriptEngine();
    ~ScriptEngine();
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    // Runs `code`; an uncaught exception comes back. `result` receives
    // String(completion value).
    std::optional<ScriptException> evaluate(std::string_view code, const std::string& sourceURL,
        std::string* result = nullptr);
    void defineFunction(const std::string& name, HostFunction function);
    // Calls the global function `name`. Fails with an exception when it is
    // missing or throws; `result` receives String(return value).
    std::optional<ScriptException> callGlobal(const std::string& name, const std::vector<std::string>& args,
        std::string* result = nullptr);
    // The same with `bytes` after the texts, as one Uint8Array (copied): large
    // binary data reaches the script without a text form to parse or walk.
    std::optional<ScriptException> callGlobalWithBytes(const std::string& name, const std::vector<std::string>& args,
        const Bytes& bytes);
    // Makes the host function now running throw `message` once it returns.
    void throwError(const std::string& message);

    // Seconds one call may run; 0 for no limit.
    void setCallTimeLimit(double seconds);
    double callTimeLimit() const;
    // Ends the running call soon and refuses every later one. Any thread.
    void stop();

    struct Impl;

private:
    std::optional<ScriptException> call(const std::string& name, const std::vector<std::string>& args,
        const Bytes* bytes, std::string* result);

    std::unique_ptr<Impl> m_impl;
};
