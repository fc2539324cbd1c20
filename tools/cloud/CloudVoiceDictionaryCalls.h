#pragma once
// CloudVoiceDictionaryCalls: the example phrases of voice control, made
// from what the account has (docs/protocols.md, section 39.7). Both 1.0,
// with a session, no parameters:
//
//   "jarvo.m.voice.dic.guidelist" -> {"voiceList": up to kGuideSize phrases
//       naming the account's own devices ("Turn off the Living room lamp"),
//       then general ones}
//   "jarvo.m.voice.dic.list" -> [{"url": icon, "dics": [phrase, ...]}, ...]:
//       switches, brightness, scenes
//
// Thread-safety: handlers run on server threads; the store locks.

#include <cstddef>

class LocalCloud;

class CloudVoiceDictionaryCalls {
public:
    static constexpr std::size_t kGuideSize = 4;
    static void registerInto(LocalCloud& cloud);
};
