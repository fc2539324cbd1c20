/*
 * Posts the interruption notice with the type as its one user info entry, so no resume option goes
 * with an end.
 */
#include "platform/audio/JVAudioInterruption.h"

#include "platform/foundation/NSNotificationCenter.h"

void JVPostAudioSessionInterruption(std::int64_t type)
{
    NSNotificationCenter::defaultCenter().postOnMain(kJVAudioSessionInterruptionNotificationName, nullptr,
        Value::dict({ { kJVAudioSessionInterruptionTypeKey, type } }));
}
