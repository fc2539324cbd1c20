#pragma once
// JVSpeechControllerService: the example phrases voice control teaches,
// kept in the cloud: a short guide ("jarvo.m.voice.dic.guidelist" 1.0 ->
// {"voiceList": [text, ...]}) and the help list in groups
// ("jarvo.m.voice.dic.list" 1.0 -> [{"url": icon, "dics": [text, ...]}, ...]).
// Answers pass on as they come; no cache, no retry.
//
// Thread-safety: main thread; at most one block runs, on the main queue,
// and only a block that was given.

#include <functional>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JVSpeechControllerService {
public:
    using Success = std::function<void(const Value& result)>;
    using Failure = std::function<void(const NSError& error)>;

    void fetchGuideInfo(Success success, Failure failure);
    void fetchHelpInfo(Success success, Failure failure);

private:
    void call(const char* api, Success success, Failure failure);
};
