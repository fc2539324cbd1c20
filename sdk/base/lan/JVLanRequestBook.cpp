/*
 * Keeps waiting requests in a map by gateway and then by index, each with its timer and a running
 * order number. A reply, a time-out, a displacement or a takeAll removes the entry under m_lock,
 * and whichever gets there first owns the request. Timers are stopped and handlers called after
 * the lock is released. A request needs its index set before add and unchanged while it waits,
 * since the time-out looks it up by that index.
 */
#include "sdk/base/lan/JVLanRequestBook.h"

#include <optional>

namespace {

constexpr std::int32_t kIndexModulus = 65535;

} // namespace

JVLanRequestBook::~JVLanRequestBook()
{
    clear();
}

std::int32_t JVLanRequestBook::nextIndex()
{
    std::lock_guard lock(m_lock);
    m_tag += 1;
    // Tag 65533 gives 65534, the next call gives 65535 mod 65535 = 0, and the one after gives 1.
    return std::int32_t(m_tag % kIndexModulus);
}

std::int64_t JVLanRequestBook::tag() const
{
    std::lock_guard lock(m_lock);
    return m_tag;
}

void JVLanRequestBook::setTag(std::int64_t tag)
{
    std::lock_guard lock(m_lock);
    m_tag = tag;
}

JVLanRequestBook::Model JVLanRequestBook::add(const std::string& gwId, const Model& model, TimeInterval timeout,
    TimeoutHandler onTimeout)
{
    std::weak_ptr<JVLanRequestBook> weak = weak_from_this();
    // The timer holds the request weakly, so a request that has left the book is not kept alive by
    // it.
    std::weak_ptr<JarvoSmartSocketWriteModel> weakModel = model;
    auto timer = NSTimer::scheduledTimer(timeout, false, DispatchQueue::main(),
        [weak, weakModel, gwId, onTimeout = std::move(onTimeout)] {
            auto self = weak.lock();
            auto model = weakModel.lock();
            // Taking the request is the claim to it: if a reply took it a moment earlier, this
            // fails and the handler is not called.
            if (self && model && self->takeIfWaiting(gwId, model) && onTimeout)
                onTimeout(gwId, model);
        });
    std::optional<Pending> displaced;
    {
        std::lock_guard lock(m_lock);
        auto& requests = m_requests[gwId];
        auto it = requests.find(model->index());
        // Moved out before the assignment below overwrites the slot, so its timer can still be
        // stopped and its model returned.
        if (it != requests.end())
            displaced = std::move(it->second);
        requests[model->index()] = Pending { model, ++m_order, timer };
    }
    if (!displaced)
        return nullptr;
    if (displaced->timer)
        displaced->timer->invalidate();
    return displaced->model;
}

bool JVLanRequestBook::takeIfWaiting(const std::string& gwId, const Model& model)
{
    std::lock_guard lock(m_lock);
    auto list = m_requests.find(gwId);
    if (list == m_requests.end())
        return false;
    auto it = list->second.find(model->index());
    // The same index may by now belong to a newer request. Comparing the model keeps an old timer
    // from removing that one.
    if (it == list->second.end() || it->second.model != model)
        return false;
    list->second.erase(it);
    return true;
}

JVLanRequestBook::Model JVLanRequestBook::takeMatching(const std::string& gwId,
    const JarvoSmartSocketReadModel& reply, bool newEncryption)
{
    Pending pending;
    {
        std::lock_guard lock(m_lock);
        auto list = m_requests.find(gwId);
        if (list == m_requests.end())
            return nullptr;
        auto& requests = list->second;
        auto match = requests.end();
        if (!newEncryption && reply.index() != 0) {
            // An index match does not look at the type.
            match = requests.find(reply.index());
        } else {
            // By type: the one waiting longest.
            for (auto it = requests.begin(); it != requests.end(); ++it)
                if (it->second.model->type() == reply.type()
                    && (match == requests.end() || it->second.order < match->second.order))
                    match = it;
        }
        if (match == requests.end())
            return nullptr;
        pending = std::move(match->second);
        requests.erase(match);
    }
    if (pending.timer)
        pending.timer->invalidate();
    return pending.model;
}

std::vector<JVLanRequestBook::Model> JVLanRequestBook::takeAll(const std::string& gwId)
{
    std::map<std::int32_t, Pending> taken;
    {
        std::lock_guard lock(m_lock);
        auto it = m_requests.find(gwId);
        if (it != m_requests.end()) {
            // The models come out by ascending index, so after a wrap a newer request with index 2
            // precedes an older one with 65000.
            taken = std::move(it->second);
            m_requests.erase(it);
        }
    }
    std::vector<Model> models;
    for (auto& [index, pending] : taken) {
        if (pending.timer)
            pending.timer->invalidate();
        models.push_back(std::move(pending.model));
    }
    return models;
}

void JVLanRequestBook::clear()
{
    std::map<std::string, std::map<std::int32_t, Pending>> dropped;
    {
        std::lock_guard lock(m_lock);
        // The requests are dropped without a call to their time-out handlers.
        dropped.swap(m_requests);
    }
    for (auto& [gw, requests] : dropped)
        for (auto& [index, pending] : requests)
            if (pending.timer)
                pending.timer->invalidate();
}

std::size_t JVLanRequestBook::count(const std::string& gwId) const
{
    std::lock_guard lock(m_lock);
    auto it = m_requests.find(gwId);
    return it == m_requests.end() ? 0 : it->second.size();
}
