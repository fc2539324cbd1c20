#include "features/family/biz/JVSHDefaultRoomModel.h"

#include "foundation/sdk/NSErrorJVSDK.h"

JV_REGISTER_CLASS(JVSHDefaultRoomModel);

void JVSHDefaultRoomModel::getDefaultRoomInfo(Completion completion)
{
    // The request answers on the main queue, once.
    requestWithApiName(kApiName, Value(), "1.0",
        [completion](const Value& result) {
            if (!completion)
                return;
            if (!result.isArray())
                return completion(Value(), jvsdk_errorWithCodeString("", "the default rooms are not a list"));
            completion(result, std::nullopt);
        },
        [completion](const NSError& error) {
            if (completion)
                completion(Value(), error);
        });
}
