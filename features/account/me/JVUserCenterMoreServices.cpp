/*
 * Keeps one list under one key and refreshes it from the value-added service. A fetch normalises
 * the answer to an array, stores it, then hands the same value to the caller, so a later cached()
 * agrees with what success received.
 */
#include "features/account/me/JVUserCenterMoreServices.h"

#include <memory>
#include <utility>

#include "foundation/kv/JVSLKVOperator.h"
#include "modulekit/JVModule.h"
#include "modulekit/services/JVValueAddedServiceProtocol.h"
#include "platform/foundation/Dispatch.h"

namespace JVUserCenterMoreServices {

Value cached()
{
    // A missing or non-array entry reads as an empty array, so callers can count it without a type
    // check.
    Value list = JVSLKVOperator::arrayValueForKey(kCacheKey);
    return list.isArray() ? list : Value::array();
}

void store(const Value& list)
{
    JVSLKVOperator::setArrayValue(list.isArray() ? list : Value::array(), kCacheKey);
}

void clear()
{
    JVSLKVOperator::setObjectValue(Value::array(), kCacheKey);
}

void fetch(std::function<void(const Value& list)> success, std::function<void(const NSError&)> failure)
{
    auto service = JVModule::serviceOfProtocol<JVValueAddedServiceProtocol>();
    if (!service) {
        // Queued rather than called directly, so the failure block runs after fetch has returned.
        DispatchQueue::main()->async([failure] {
            if (failure)
                failure(NSError("JVUserCenterErrorDomain", 1501, "no value-added service"));
        });
        return;
    }
    // A service that answers twice is heard once.
    auto answered = std::make_shared<bool>(false);
    service->getThirdPartyInfoService(
        [answered, success](const Value& list) {
            // exchange returns the old flag and sets it: false lets the first answer through, true
            // stops later ones.
            if (std::exchange(*answered, true))
                return;
            Value kept = list.isArray() ? list : Value::array();
            store(kept);
            if (success)
                success(kept);
        },
        [answered, failure](const NSError& error) {
            if (std::exchange(*answered, true))
                return;
            if (failure)
                failure(error);
        });
}

} // namespace JVUserCenterMoreServices
