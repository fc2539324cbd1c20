/*
 * Fetches two lists of conditions over the network and keeps the last answer in one shared object.
 * Each load notes the generation number it began under and clear raises that number, so an answer
 * that arrives after a clear still reaches its caller but is not stored.
 */
#include "features/scene/condition/JVSceneConditionCatalogue.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/base/session/JarvoUser.h"

std::shared_ptr<JVSceneConditionCatalogue> JVSceneConditionCatalogue::shared()
{
    // The pointer is held by a heap object that is not deleted, so the instance outlives the
    // static destructors at exit.
    static const auto& instance = *new auto([] {
        auto made = std::make_shared<JVSceneConditionCatalogue>();
        // Another account must not see this one's catalogue.
        std::weak_ptr<JVSceneConditionCatalogue> weak = made;
        NSNotificationCenter::defaultCenter().addObserver(made->m_observerOwner, kNotificationLogout, [weak](const NSNotification&) {
            auto clear = [weak] {
                if (auto self = weak.lock())
                    self->clear();
            };
            // On the main thread the clearing runs at once, before this observer returns;
            // elsewhere it is queued, to keep the members on one thread.
            if (DispatchQueue::isMainThread())
                clear();
            else
                DispatchQueue::main()->async(clear);
        });
        return made;
    }());
    return instance;
}

void JVSceneConditionCatalogue::clear()
{
    m_last.reset();
    ++m_generation;
}

void JVSceneConditionCatalogue::load(bool fahrenheit, std::int64_t homeId, std::function<void(const Catalogue&)> success,
    std::function<void(const NSError&)> failure)
{
    auto request = std::make_shared<JarvoSmartRequest>();
    std::weak_ptr<JVSceneConditionCatalogue> weak = shared();
    // A load begun at 0 and followed by one clear finds 1 on return, so its answer is not kept.
    std::uint64_t generation = m_generation;
    request->requestWithApiName(kApi,
        Value::dict({ { "showFahrenheit", fahrenheit }, { "condAbility", 6 }, { "windSpeedUnit", "" } }),
        Value::dict({ { "gid", homeId } }), kApiVersion,
        [request, weak, success, generation](const Value& result) {
            Catalogue catalogue;
            catalogue.envConditions = JarvoSmartSceneDPModel::listFromJSON(result["envConds"]);
            catalogue.devConditions = JarvoSmartSceneDPModel::listFromJSON(result["devConds"]);
            // An answer begun before a sign-out or a close is not kept.
            if (auto self = weak.lock(); self && self->m_generation == generation)
                self->m_last = catalogue;
            if (success)
                success(catalogue);
        },
        [request, failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}
