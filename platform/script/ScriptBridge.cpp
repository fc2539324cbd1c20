#include "platform/script/ScriptBridge.h"

#include <fstream>
#include <map>
#include <sstream>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/script/ScriptCallState.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/ScriptModule.h"
#include "platform/script/ScriptPrelude.h"
#include "platform/script/ScriptRootView.h"

struct ScriptBridge::Engine {
    std::unique_ptr<ScriptEngine> engine;
    // Timers of scripts by their id; touched only on the bridge's queue.
    std::map<std::int64_t, std::shared_ptr<NSTimer>> timers;

    ~Engine()
    {
        for (auto& [id, timer] : timers)
            timer->invalidate();
    }
};

namespace {

std::atomic<int> bridgeCounter { 0 };

std::string jsonOf(const Value& value)
{
    return value.isNil() ? std::string() : value.toJSON();
}

NSError errorOf(const ScriptException& exception)
{
    std::string where = exception.sourceURL.empty()
        ? std::string()
        : " (" + exception.sourceURL + ":" + std::to_string(exception.line) + ")";
    int code = exception.ending == ScriptException::Ending::TimeLimit ? kScriptTimeLimitErrorCode : 1;
    return NSError(kScriptErrorDomain, code, exception.message + where);
}

Result<std::string> readBundle(const std::string& url)
{
    std::string path = url;
    if (path.starts_with("file://"))
        path = path.substr(7);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::unexpected(NSError(kScriptErrorDomain, 2, "cannot read the bundle at " + path));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::shared_ptr<ScriptBridge> ScriptBridge::make(std::string bundleURL)
{
    auto bridge = std::make_shared<ScriptBridge>();
    bridge->setBundleURL(std::move(bundleURL));
    bridge->setUp();
    return bridge;
}

std::shared_ptr<ScriptBridge> ScriptBridge::make(std::shared_ptr<ScriptBridgeDelegate> delegate)
{
    auto bridge = std::make_shared<ScriptBridge>();
    bridge->setDelegate(std::move(delegate));
    bridge->setUp();
    return bridge;
}

ScriptBridge::ScriptBridge()
    : m_queue(DispatchQueue::serial("jv.script.bridge." + std::to_string(++bridgeCounter)))
{
}

ScriptBridge::~ScriptBridge()
{
    // The context goes away on its own queue, once whatever runs there now
    // has been stopped.
    if (m_engine) {
        m_engine->engine->stop();
        m_queue->async([engine = std::move(m_engine)]() mutable { engine.reset(); });
    }
}

std::string ScriptBridge::bundleURL()
{
    if (m_delegate)
        return m_delegate->bundleURLForBridge(*this);
    return m_bundleURL;
}

void ScriptBridge::setUp()
{
    if (m_valid.load())
        return;
    auto self = std::static_pointer_cast<ScriptBridge>(shared_from_this());
    std::uint64_t generation = ++m_generation;
    m_valid = true;
    m_loaded = false;
    ScriptRuntime::setCurrentBridge(self);
    m_performance.markStart("BridgeStartup");

    std::vector<std::shared_ptr<ScriptModule>> modules;
    for (const auto& [name, factory] : ScriptModuleRegistry::modules()) {
        auto module = factory();
        module->setBridge(self);
        modules.push_back(module);
    }
    {
        std::lock_guard lock(m_lock);
        m_modules = modules;
    }
    for (const auto& module : modules)
        NSNotificationCenter::defaultCenter().post(kScriptModuleDidInitializeNotification, self,
            Value::dict({ { "module", Value(module) }, { "bridge", Value(self) } }));

    std::weak_ptr<ScriptBridge> weak = self;
    if (m_delegate) {
        m_delegate->loadSourceForBridge(*this, [weak, generation](std::optional<NSError> error, ScriptSource source) {
            if (auto bridge = weak.lock())
                bridge->m_queue->async([weak, generation, error, source = std::move(source)] {
                    if (auto b = weak.lock())
                        b->startOnQueue(generation, error, source);
                });
        });
        return;
    }
    m_queue->async([weak, generation, url = m_bundleURL] {
        auto bridge = weak.lock();
        if (!bridge)
            return;
        auto code = readBundle(url);
        if (!code)
            bridge->startOnQueue(generation, code.error(), {});
        else
            bridge->startOnQueue(generation, std::nullopt, ScriptSource { url, std::move(*code) });
    });
}

void ScriptBridge::startOnQueue(std::uint64_t generation, std::optional<NSError> loadError, ScriptSource source)
{
    if (generation != m_generation.load())
        return;
    auto engine = std::make_shared<Engine>();
    engine->engine = std::make_unique<ScriptEngine>();
    if (double limit = m_callTimeLimit.load(); limit > 0)
        engine->engine->setCallTimeLimit(limit);
    installHostFunctions(*engine->engine);
    if (auto failure = engine->engine->evaluate(scriptPreludeSource(), "jv-prelude.js")) {
        failed(*failure, true);
        return;
    }
    Value config = Value::array();
    for (const auto& module : modules()) {
        Value methods = Value::array();
        for (const auto& name : module->methodNames())
            methods.append(name);
        Value promises = Value::array();
        for (const auto& name : module->promiseMethodNames())
            promises.append(name);
        config.append(Value::dict({ { "name", module->moduleName() }, { "methods", methods }, { "promises", promises } }));
    }
    engine->engine->callGlobal("__jvInstallModules", { config.toJSON() });
    {
        std::lock_guard lock(m_lock);
        m_engine = engine;
    }
    if (loadError) {
        postLoadNotification(false, loadError, {});
        ScriptRuntime::reportFatalError(*loadError, {});
        return;
    }
    if (auto failure = engine->engine->evaluate(source.code, source.url)) {
        failed(*failure, true);
        return;
    }
    m_performance.markStop("BridgeStartup");
    std::vector<std::function<void(ScriptEngine&)>> waiting;
    {
        std::lock_guard lock(m_lock);
        m_loaded = true;
        waiting.swap(m_waiting);
    }
    postLoadNotification(true, std::nullopt, {});
    for (const auto& task : waiting)
        runTask(generation, task);
}

void ScriptBridge::installHostFunctions(ScriptEngine& engine)
{
    std::weak_ptr<ScriptBridge> weak = std::static_pointer_cast<ScriptBridge>(shared_from_this());
    ScriptEngine* raw = &engine;

    engine.defineFunction("__jvHostCall", [weak, raw](const std::vector<std::string>& a) -> std::optional<std::string> {
        auto bridge = weak.lock();
        if (!bridge || a.size() < 3)
            return std::nullopt;
        auto module = bridge->moduleForName(a[0]);
        auto methods = module ? module->methodNames() : std::vector<std::string>();
        if (std::find(methods.begin(), methods.end(), a[1]) == methods.end()) {
            raw->throwError("unknown native method " + a[0] + "." + a[1]);
            return std::nullopt;
        }
        auto args = Value::fromJSON(a[2]);
        auto state = std::make_shared<ScriptCallState>();
        state->bridge = bridge;
        if (args)
            for (const auto& arg : args->arrayValue())
                if (arg.isDictionary() && arg.contains("__jvCallback"))
                    state->ids.push_back(arg["__jvCallback"].intValue());
        ScriptCall call(args ? std::move(*args) : Value::array(), std::move(state));
        auto queue = module->methodQueue();
        if (!queue)
            module->invoke(a[1], call);
        else
            queue->async([module, name = a[1], call = std::move(call)] { module->invoke(name, call); });
        return std::nullopt;
    });

    engine.defineFunction("__jvHostConstants", [weak](const std::vector<std::string>& a) -> std::optional<std::string> {
        auto bridge = weak.lock();
        auto module = bridge && !a.empty() ? bridge->moduleForName(a[0]) : nullptr;
        Value constants = module ? module->constantsToExport() : Value();
        return constants.isDictionary() ? constants.toJSON() : std::string("{}");
    });

    engine.defineFunction("__jvHostRender", [weak](const std::vector<std::string>& a) -> std::optional<std::string> {
        auto bridge = weak.lock();
        if (!bridge || a.size() < 2)
            return std::nullopt;
        auto tree = Value::fromJSON(a[1]);
        if (!tree)
            return std::nullopt;
        int tag = std::atoi(a[0].c_str());
        std::string frame = a.size() > 2 ? a[2] : std::string();
        DispatchQueue::main()->async([weak, tag, frame, tree = std::move(*tree)] {
            auto b = weak.lock();
            if (!b)
                return;
            std::shared_ptr<ScriptRootView> root;
            {
                std::lock_guard lock(b->m_lock);
                auto found = b->m_roots.find(tag);
                if (found != b->m_roots.end())
                    root = found->second.lock();
            }
            if (!root)
                return;
            root->applyTree(tree);
            // Touches from here on name this frame's handlers: the script may
            // let go of older frames'. Queued behind any touch sent before.
            if (!frame.empty())
                b->enqueue([tag, frame](ScriptEngine& e) { e.callGlobal("__jvHostMounted", { std::to_string(tag), frame }); });
        });
        return std::nullopt;
    });

    engine.defineFunction("__jvHostSetTimer", [weak](const std::vector<std::string>& a) -> std::optional<std::string> {
        auto bridge = weak.lock();
        if (!bridge || a.size() < 3)
            return std::nullopt;
        std::int64_t id = std::atoll(a[0].c_str());
        double seconds = std::atof(a[1].c_str()) / 1000.0;
        bool repeats = a[2] == "true";
        std::uint64_t generation = bridge->m_generation.load();
        auto timer = NSTimer::scheduledTimer(seconds, repeats, bridge->m_queue, [weak, generation, id, repeats] {
            auto b = weak.lock();
            if (!b)
                return;
            b->runTask(generation, [b, id, repeats](ScriptEngine& e) {
                if (!repeats) {
                    std::lock_guard lock(b->m_lock);
                    if (b->m_engine)
                        b->m_engine->timers.erase(id);
                }
                if (auto failure = e.callGlobal("__jvFireTimer", { std::to_string(id) }))
                    b->failed(*failure, false);
            });
        });
        std::lock_guard lock(bridge->m_lock);
        if (bridge->m_engine)
            bridge->m_engine->timers[id] = timer;
        else
            timer->invalidate();
        return std::nullopt;
    });

    engine.defineFunction("__jvHostClearTimer", [weak](const std::vector<std::string>& a) -> std::optional<std::string> {
        auto bridge = weak.lock();
        if (!bridge || a.empty())
            return std::nullopt;
        std::int64_t id = std::atoll(a[0].c_str());
        std::lock_guard lock(bridge->m_lock);
        if (!bridge->m_engine)
            return std::nullopt;
        auto& timers = bridge->m_engine->timers;
        if (auto found = timers.find(id); found != timers.end()) {
            found->second->invalidate();
            timers.erase(found);
        }
        return std::nullopt;
    });

    engine.defineFunction("__jvHostFetch", [weak](const std::vector<std::string>& a) -> std::optional<std::string> {
        auto bridge = weak.lock();
        if (!bridge || a.size() < 2)
            return std::nullopt;
        std::string id = a[0];
        std::uint64_t generation = bridge->m_generation.load();
        scriptFetchStart(bridge->m_fetchPolicy, a[1], [weak, generation, id](const Value& outcome) {
            auto b = weak.lock();
            if (!b)
                return;
            b->m_queue->async([b, generation, id, json = outcome.toJSON()] {
                b->runTask(generation, [b, id, json](ScriptEngine& e) {
                    if (auto failure = e.callGlobal("__jvFetchDone", { id, json }))
                        b->failed(*failure, false);
                });
            });
        });
        return std::nullopt;
    });

    engine.defineFunction("__jvHostLog", [](const std::vector<std::string>& a) -> std::optional<std::string> {
        if (a.size() >= 2)
            ScriptRuntime::log(a[0], a[1]);
        return std::nullopt;
    });
}

void ScriptBridge::invalidate()
{
    if (!m_valid.exchange(false))
        return;
    ++m_generation;
    m_loaded = false;
    std::shared_ptr<Engine> engine;
    std::vector<std::shared_ptr<ScriptModule>> modules;
    // Dropped outside the lock: their captures may hold the last references.
    std::vector<std::function<void(ScriptEngine&)>> waiting;
    {
        std::lock_guard lock(m_lock);
        engine = std::move(m_engine);
        modules.swap(m_modules);
        waiting.swap(m_waiting);
    }
    if (engine) {
        // A script that never returns would hold the queue's thread and the
        // engine's own threads for good.
        engine->engine->stop();
        m_queue->async([engine = std::move(engine)]() mutable { engine.reset(); });
    }
}

void ScriptBridge::setCallTimeLimit(double seconds)
{
    m_callTimeLimit = seconds;
    std::lock_guard lock(m_lock);
    if (m_engine)
        m_engine->engine->setCallTimeLimit(seconds);
}

void ScriptBridge::enqueue(std::function<void(ScriptEngine&)> task)
{
    std::uint64_t generation = m_generation.load();
    {
        std::lock_guard lock(m_lock);
        if (!m_valid.load())
            return;
        if (!m_loaded.load()) {
            m_waiting.push_back(std::move(task));
            return;
        }
    }
    std::weak_ptr<ScriptBridge> weak = std::static_pointer_cast<ScriptBridge>(shared_from_this());
    m_queue->async([weak, generation, task = std::move(task)] {
        if (auto bridge = weak.lock())
            bridge->runTask(generation, task);
    });
}

void ScriptBridge::runTask(std::uint64_t generation, const std::function<void(ScriptEngine&)>& task)
{
    if (generation != m_generation.load() || !m_valid.load())
        return;
    std::shared_ptr<Engine> engine;
    {
        std::lock_guard lock(m_lock);
        engine = m_engine;
    }
    if (engine)
        task(*engine->engine);
}

void ScriptBridge::performWithEngine(std::function<void(ScriptEngine&)> task)
{
    enqueue(std::move(task));
}

void ScriptBridge::enqueueApplicationScript(std::string code, std::string url,
    std::function<void(std::optional<NSError>)> completion)
{
    auto self = std::static_pointer_cast<ScriptBridge>(shared_from_this());
    enqueue([self, code = std::move(code), url = std::move(url), completion = std::move(completion)](ScriptEngine& e) {
        self->m_performance.markStart("ScriptExecution");
        auto failure = e.evaluate(code, url);
        self->m_performance.markStop("ScriptExecution");
        if (completion) {
            completion(failure ? std::optional<NSError>(errorOf(*failure)) : std::nullopt);
            return;
        }
        if (failure)
            self->failed(*failure, true);
        else
            self->postLoadNotification(true, std::nullopt, {});
    });
}

void ScriptBridge::failed(const ScriptException& exception, bool isLoad)
{
    // Ended because the bridge went away: nobody is left to tell.
    if (exception.ending == ScriptException::Ending::Stopped)
        return;
    NSError error = errorOf(exception);
    if (isLoad)
        postLoadNotification(false, error, exception.stack);
    ScriptRuntime::reportFatalError(error, exception.stack);
}

void ScriptBridge::postLoadNotification(bool ok, const std::optional<NSError>& error, const std::string& stack)
{
    std::weak_ptr<ScriptBridge> weak = std::static_pointer_cast<ScriptBridge>(shared_from_this());
    DispatchQueue::main()->async([weak, ok, error, stack] {
        auto bridge = weak.lock();
        if (!bridge)
            return;
        Value info = Value::dict({ { "bridge", Value(bridge) } });
        if (!ok && error)
            info.set("error", Value::dict({ { "domain", error->domain() }, { "code", Value(error->code()) },
                                  { "message", error->message() }, { "stack", stack } }));
        NSNotificationCenter::defaultCenter().post(ok ? kScriptDidLoadNotification : kScriptDidFailToLoadNotification,
            bridge, info);
    });
}

void ScriptBridge::sendAppEvent(const std::string& name, const Value& body)
{
    sendModuleEvent({}, name, body);
}

void ScriptBridge::sendModuleEvent(const std::string& moduleName, const std::string& name, const Value& body)
{
    std::weak_ptr<ScriptBridge> weak = std::static_pointer_cast<ScriptBridge>(shared_from_this());
    enqueue([weak, moduleName, name, body = jsonOf(body)](ScriptEngine& e) {
        if (auto failure = e.callGlobal("__jvEmit", { moduleName, name, body }))
            if (auto bridge = weak.lock())
                bridge->failed(*failure, false);
    });
}

std::vector<std::shared_ptr<ScriptModule>> ScriptBridge::modules() const
{
    std::lock_guard lock(m_lock);
    return m_modules;
}

std::shared_ptr<ScriptModule> ScriptBridge::moduleForName(const std::string& name) const
{
    for (const auto& module : modules())
        if (module->moduleName() == name)
            return module;
    return nullptr;
}

int ScriptBridge::registerRootView(const std::shared_ptr<ScriptRootView>& root)
{
    std::lock_guard lock(m_lock);
    int tag = m_nextRootTag++;
    m_roots[tag] = root;
    return tag;
}

void ScriptBridge::unregisterRootView(int rootTag)
{
    {
        std::lock_guard lock(m_lock);
        m_roots.erase(rootTag);
    }
    enqueue([rootTag](ScriptEngine& e) { e.callGlobal("__jvStopApplication", { std::to_string(rootTag) }); });
}

void ScriptBridge::runApplication(const std::string& moduleName, int rootTag, const Value& initialProperties)
{
    std::weak_ptr<ScriptBridge> weak = std::static_pointer_cast<ScriptBridge>(shared_from_this());
    std::string props = initialProperties.isNil() ? "{}" : initialProperties.toJSON();
    enqueue([weak, moduleName, rootTag, props](ScriptEngine& e) {
        if (auto failure = e.callGlobal("__jvRunApplication", { moduleName, std::to_string(rootTag), props }))
            if (auto bridge = weak.lock())
                bridge->failed(*failure, false);
    });
}

void ScriptBridge::dispatchViewEvent(int rootTag, std::int64_t handlerId, const Value& body)
{
    std::weak_ptr<ScriptBridge> weak = std::static_pointer_cast<ScriptBridge>(shared_from_this());
    enqueue([weak, rootTag, handlerId, body = jsonOf(body)](ScriptEngine& e) {
        if (auto failure = e.callGlobal("__jvHostEvent", { std::to_string(rootTag), std::to_string(handlerId), body }))
            if (auto bridge = weak.lock())
                bridge->failed(*failure, false);
    });
}

void ScriptBridge::invokeCallback(std::int64_t id, const Value::Array& args, const std::vector<std::int64_t>& release)
{
    Value releaseList = Value::array();
    for (auto r : release)
        releaseList.append(Value(r));
    std::weak_ptr<ScriptBridge> weak = std::static_pointer_cast<ScriptBridge>(shared_from_this());
    enqueue([weak, id, args = Value(args).toJSON(), release = releaseList.toJSON()](ScriptEngine& e) {
        if (auto failure = e.callGlobal("__jvInvokeCallback", { std::to_string(id), args, release }))
            if (auto bridge = weak.lock())
                bridge->failed(*failure, false);
    });
}

void ScriptBridge::invokeCallbackWithBytes(std::int64_t id, Bytes bytes, const Value::Array& more,
    const std::vector<std::int64_t>& release)
{
    Value releaseList = Value::array();
    for (auto r : release)
        releaseList.append(Value(r));
    std::weak_ptr<ScriptBridge> weak = std::static_pointer_cast<ScriptBridge>(shared_from_this());
    enqueue([weak, id, bytes = std::move(bytes), more = Value(more).toJSON(), release = releaseList.toJSON()](
                ScriptEngine& e) {
        if (auto failure = e.callGlobalWithBytes("__jvInvokeBytesCallback", { std::to_string(id), more, release },
                bytes))
            if (auto bridge = weak.lock())
                bridge->failed(*failure, false);
    });
}

void ScriptBridge::releaseCallbacks(const std::vector<std::int64_t>& release)
{
    Value releaseList = Value::array();
    for (auto r : release)
        releaseList.append(Value(r));
    enqueue([release = releaseList.toJSON()](ScriptEngine& e) { e.callGlobal("__jvReleaseCallbacks", { release }); });
}

void ScriptBridge::waitForIdle()
{
    for (int round = 0; round < 10000; ++round) {
        m_queue->sync([] {});
        if (NSRunLoop::runUntilIdle() == 0)
            return;
    }
}
