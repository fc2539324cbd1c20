#include "features/camera/module/doorbell/JVDoorbellRingTone.h"

#include "platform/foundation/NSBundle.h"
#include "platform/media/JVSystemSound.h"

void jv_playDoorbellRingTone()
{
    auto bundle = NSBundle::mainBundle();
    if (!bundle)
        return;
    if (auto path = bundle->pathForResource("jvwarning", "caf"))
        JVSystemSound::play(*path);
}
