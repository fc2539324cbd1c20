#include "modulekit/JVModuleTaskManager.h"

#include <algorithm>

#include "modulekit/JVClassMethodTable.h"
#include "modulekit/JVLaunchTaskProtocol.h"
#include "modulekit/JVModuleDebugLog.h"
#include "modulekit/JVModuleSingleton.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSUserDefaults.h"

namespace {

const char kParentArrKey = 0;
const char kChildArrKey = 0;

std::shared_ptr<std::vector<Value>> attachedList(NSObject& object, const void* key)
{
    using List = std::shared_ptr<std::vector<Value>>;
    if (auto existing = object.attached<List>(key))
        return *existing;
    auto list = std::make_shared<std::vector<Value>>();
    object.setAttached(key, list);
    return list;
}

} // namespace

std::shared_ptr<std::vector<Value>> parentArr(NSObject& object)
{
    return attachedList(object, &kParentArrKey);
}

std::shared_ptr<std::vector<Value>> childArr(NSObject& object)
{
    return attachedList(object, &kChildArrKey);
}

std::shared_ptr<JVModuleTaskManager> JVModuleTaskManager::oneInstance()
{
    return JVModuleSingleton<JVModuleTaskManager>::get();
}

void JVModuleTaskManager::resetSharedInstance()
{
    JVModuleSingleton<JVModuleTaskManager>::reset();
}

JVModuleTaskManager::JVModuleTaskManager()
    : m_useDebugMode(JVModuleDebugEnabled())
{
}

unsigned long long JVModuleTaskManager::runModeOfClass(const std::string& taskClass)
{
    auto mode = JVClassMethodTable::shared().invoke(taskClass, JVLaunchTaskProtocol::kRunModeSelector);
    // Not answered counts as the background group.
    return mode ? static_cast<unsigned long long>(mode->intValue()) : 0;
}

unsigned long long JVModuleTaskManager::priorityOfClass(const std::string& taskClass)
{
    auto priority = JVClassMethodTable::shared().invoke(taskClass, JVLaunchTaskProtocol::kPrioritySelector);
    return priority ? static_cast<unsigned long long>(priority->intValue()) : JVLaunchTaskProtocol::kDefaultPriority;
}

void JVModuleTaskManager::registLaunchTask(const std::string& taskClass)
{
    if (taskClass.empty() || !ClassRegistry::shared().hasClass(taskClass)) {
        JVModuleDebugLog("launch task " + taskClass + " names no class; skipped");
        return;
    }
    auto mode = runModeOfClass(taskClass);
    std::lock_guard lock(m_lock);
    if (mode == JVLaunchTaskProtocol::kRunModeMainSync)
        m_serialMainTaskArr.push_back(taskClass);
    else if (mode == JVLaunchTaskProtocol::kRunModeMainAsync)
        m_asyncMainTaskArr.push_back(taskClass);
    else
        m_asyncGlobalTaskArr.push_back(taskClass);
}

void JVModuleTaskManager::registLaunchTaskFromArray(const std::vector<std::string>& taskClasses)
{
    for (const auto& cls : taskClasses)
        registLaunchTask(cls);
}

bool JVModuleTaskManager::enableCircleCheck() const
{
    std::lock_guard lock(m_lock);
    return m_enableCircleCheck;
}

void JVModuleTaskManager::setEnableCircleCheck(bool enable)
{
    std::lock_guard lock(m_lock);
    m_enableCircleCheck = enable;
}

std::vector<std::string> JVModuleTaskManager::serialMainTaskArr() const
{
    std::lock_guard lock(m_lock);
    return m_serialMainTaskArr;
}

std::vector<std::string> JVModuleTaskManager::asyncMainTaskArr() const
{
    std::lock_guard lock(m_lock);
    return m_asyncMainTaskArr;
}

std::vector<std::string> JVModuleTaskManager::asyncGlobalTaskArr() const
{
    std::lock_guard lock(m_lock);
    return m_asyncGlobalTaskArr;
}

std::vector<std::string> JVModuleTaskManager::sortedByPriority(std::vector<std::string> classes)
{
    std::vector<std::pair<unsigned long long, std::string>> keyed;
    keyed.reserve(classes.size());
    for (auto& cls : classes)
        keyed.emplace_back(priorityOfClass(cls), std::move(cls));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> sorted;
    sorted.reserve(keyed.size());
    for (auto& [priority, cls] : keyed)
        sorted.push_back(std::move(cls));
    return sorted;
}

std::shared_ptr<NSObject> JVModuleTaskManager::taskInstance(const std::string& taskClass)
{
    {
        std::lock_guard lock(m_lock);
        if (auto it = m_taskInstanceCache.find(taskClass); it != m_taskInstanceCache.end())
            return it->second;
    }
    auto instance = ClassRegistry::shared().create(taskClass);
    std::lock_guard lock(m_lock);
    auto [it, inserted] = m_taskInstanceCache.try_emplace(taskClass, instance);
    return it->second;
}

void JVModuleTaskManager::runGroup(const std::vector<std::string>& classes)
{
    auto sorted = sortedByPriority(classes);
    std::vector<std::shared_ptr<NSObject>> instances;
    instances.reserve(sorted.size());
    for (const auto& cls : sorted)
        instances.push_back(taskInstance(cls));

    for (std::size_t i = 0; i < sorted.size(); ++i) {
        TimeInterval begin = Clock::current().monotonicNow();
        if (auto* task = dynamic_cast<JVLaunchTaskProtocol*>(instances[i].get()))
            task->start();
        if (m_useDebugMode) {
            double elapsed = Clock::current().monotonicNow() - begin;
            std::lock_guard lock(m_lock);
            m_taskTimeLogDic.set(sorted[i], Value(static_cast<double>(static_cast<float>(elapsed))));
        }
    }
}

void JVModuleTaskManager::executeLaunchTasks()
{
    std::vector<std::string> serial, mainQueue, background;
    {
        std::lock_guard lock(m_lock);
        m_taskInstanceCache.clear();
        m_taskTimeLogDic = Value::dict();
        serial = m_serialMainTaskArr;
        mainQueue = m_asyncMainTaskArr;
        background = m_asyncGlobalTaskArr;
    }
    // A write to disk costs more than the rest of the launch; skip it when
    // there is no earlier record to remove.
    if (auto defaults = NSUserDefaults::standardUserDefaults(); defaults && !defaults->objectForKey(kDebugTaskTimeKey).isNil()) {
        defaults->removeObjectForKey(kDebugTaskTimeKey);
        defaults->synchronize();
    }

    runGroup(serial);

    auto weak = weakFromThis<JVModuleTaskManager>();
    DispatchQueue::main()->async([weak, mainQueue] {
        if (auto self = weak.lock())
            self->runGroup(mainQueue);
    });
    DispatchQueue::global()->async([weak, background] {
        auto self = weak.lock();
        if (!self)
            return;
        self->runGroup(background);
        if (!self->m_useDebugMode)
            return;
        Value record;
        {
            std::lock_guard lock(self->m_lock);
            record = self->m_taskTimeLogDic;
        }
        if (record.count() == 0)
            return;
        if (auto defaults = NSUserDefaults::standardUserDefaults()) {
            defaults->setObject(record, kDebugTaskTimeKey);
            defaults->synchronize();
        }
    });
}
