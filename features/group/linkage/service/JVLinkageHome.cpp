/*
 * Finds the current home's id and builds the errors and the parameter dictionary for a call made
 * in that home.
 */
#include "features/group/linkage/service/JVLinkageHome.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"

namespace JVLinkageHome {

std::optional<std::int64_t> currentHomeId()
{
    auto home = JVSmartHomeDataProtocolImpl::sharedInstance()->getCurrentHome();
    // A null home and an id of zero or below both come back as no value, so callers have one case
    // to test.
    if (!home || home->homeId() <= 0)
        return std::nullopt;
    return home->homeId();
}

NSError noHomeError()
{
    return NSError(kErrorDomain, kNoCurrentHome, jv_localized("jv_linkage_no_current_home"));
}

NSError refusedError()
{
    return NSError(kErrorDomain, kCloudRefused, jv_localized("jv_linkage_cloud_refused"));
}

void failLater(std::function<void(const NSError&)> failure, NSError error)
{
    if (!failure)
        return;
    // The block owns both objects, since the caller's frame is gone when it runs.
    DispatchQueue::main()->async([failure = std::move(failure), error = std::move(error)] { failure(error); });
}

Value getData(std::int64_t homeId)
{
    return Value::dict({ { "gid", homeId } });
}

} // namespace JVLinkageHome
