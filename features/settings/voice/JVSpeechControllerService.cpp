/*
 * Fetches the two phrase lists through one shared helper that differs by api name alone, passing
 * results and errors to the caller's blocks.
 */
#include "features/settings/voice/JVSpeechControllerService.h"

#include <memory>

#include "sdk/base/api/JarvoSmartRequest.h"

void JVSpeechControllerService::call(const char* api, Success success, Failure failure)
{
    auto request = std::make_shared<JarvoSmartRequest>();
    // Both blocks hold the request, which keeps it alive while either is kept. Callers may pass an
    // empty block, hence the tests before calling.
    request->requestWithApiName(api, Value::dict(), "1.0",
        [request, success](const Value& result) {
            if (success)
                success(result);
        },
        [request, failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVSpeechControllerService::fetchGuideInfo(Success success, Failure failure)
{
    call("jarvo.m.voice.dic.guidelist", std::move(success), std::move(failure));
}

void JVSpeechControllerService::fetchHelpInfo(Success success, Failure failure)
{
    call("jarvo.m.voice.dic.list", std::move(success), std::move(failure));
}
