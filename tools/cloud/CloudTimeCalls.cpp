/*
 * Registers the time call, which answers with the call's clock reading rounded down to whole
 * seconds.
 */
#include "tools/cloud/CloudTimeCalls.h"

#include <cmath>

#include "tools/cloud/LocalCloud.h"

void CloudTimeCalls::registerInto(LocalCloud& cloud)
{
    cloud.registerApi("jarvo.p.time.get", CloudApiEntry { { "1.0" }, false, [](CloudCallContext& call) {
        return CloudReply::ok(Value::dict({ { "time", std::int64_t(std::floor(call.now)) } }));
    } });
}
