#pragma once
// ReusableViewPool: the reuse queue behind table and collection views.
// Views are registered per key as factories; a view that scrolls away is
// enqueued under its key and handed out again (after prepareForReuse)
// before the factory makes a new one.
//
//   ReusableViewPool<UITableViewCell> cells;
//   cells.registerFactory("row", [] { return std::make_shared<UITableViewCell>(); });
//   auto cell = cells.dequeue("row", "row");   // new, reuse identifier "row"
//   cells.enqueue("row", cell);
//   cells.dequeue("row", "row");               // the same cell, prepared for reuse
//
// View needs prepareForReuse() and setReuseIdentifier(std::string).
// Thread-safety: main thread only, like the views it holds.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/NSObject.h"

template<class View, class Key = std::string>
class ReusableViewPool {
public:
    using Factory = std::function<std::shared_ptr<View>()>;

    // A factory for a registered class that is View or derives from it; none
    // for any other name.
    static std::optional<Factory> factoryForClass(std::string_view className)
    {
        if (className != View::kClassName && !ClassRegistry::shared().isSubclass(className, View::kClassName))
            return std::nullopt;
        return Factory([name = std::string(className)] { return ClassRegistry::shared().createAs<View>(name); });
    }

    void registerFactory(Key key, Factory factory) { m_factories[std::move(key)] = std::move(factory); }
    bool hasFactory(const Key& key) const { return m_factories.contains(key); }

    // A pooled view of `key` prepared for reuse, else a new one from the
    // key's factory carrying `identifier`; nullptr when none is registered.
    std::shared_ptr<View> dequeue(const Key& key, const std::string& identifier)
    {
        auto pool = m_pool.find(key);
        if (pool != m_pool.end() && !pool->second.empty()) {
            auto view = std::move(pool->second.back());
            pool->second.pop_back();
            view->prepareForReuse();
            return view;
        }
        auto factory = m_factories.find(key);
        if (factory == m_factories.end())
            return nullptr;
        auto view = factory->second();
        if (view) {
            view->setReuseIdentifier(identifier);
            ++m_created;
        }
        return view;
    }

    void enqueue(const Key& key, std::shared_ptr<View> view) { m_pool[key].push_back(std::move(view)); }

    std::size_t pooledCount() const
    {
        std::size_t n = 0;
        for (auto& [key, views] : m_pool)
            n += views.size();
        return n;
    }
    // How many views the factories have made (not reused).
    std::size_t createdCount() const { return m_created; }

private:
    std::map<Key, Factory> m_factories;
    std::map<Key, std::vector<std::shared_ptr<View>>> m_pool;
    std::size_t m_created { 0 };
};
