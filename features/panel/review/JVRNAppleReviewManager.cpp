#include "features/panel/review/JVRNAppleReviewManager.h"

#include "features/panel/review/JVRCTReviewManager.h"
#include "modulekit/JVModule.h"

void JVRNAppleReviewManager::setup()
{
    JVRCTReviewManager::addReceiverForTarget("system", "schema",
        [](const Value& payload, JVRCTReviewManager::Resolve resolve, JVRCTReviewManager::Reject) {
            std::string url = payload["url"].stringValue();
            Value params = payload["param"].isDictionary() ? payload["param"] : Value::dict();
            // Every action settles: the script learns whether the route opened.
            DispatchQueue::main()->async([url, params, resolve] {
                auto routes = JVModule::routeService();
                resolve(Value(routes && !url.empty() && routes->openRoute(url, params)));
            });
        });
}
