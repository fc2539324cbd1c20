/*
 * Plays the command click when both the option and the sound switch allow it; the one-argument
 * form reads the switch and hands over to the other.
 */
#include "features/panel/script/JVRNSoundUtil.h"

#include "features/panel/JVPanelMediator.h"
#include "modulekit/services/JVSettingsProtocol.h"
#include "platform/media/JVSystemSound.h"
#include "platform/foundation/NSBundle.h"

bool JVRNSoundUtil::soundEnabled()
{
    auto settings = JVPanelMediator::serviceOfProtocol<JVSettingsProtocol>();
    return settings && settings->soundEnabled();
}

void JVRNSoundUtil::playSound(std::int64_t option) { playSound(option, soundEnabled()); }

void JVRNSoundUtil::playSound(std::int64_t option, bool enabled)
{
    // Tested before the bundle is searched, so an option such as 1 costs no file lookup.
    if ((option != 2 && option != 3) || !enabled)
        return;
    auto bundle = NSBundle::mainBundle();
    auto path = bundle ? bundle->pathForResource("JVPanelContext.bundle/jv_put_dp", "mp3") : std::nullopt;
    if (path)
        JVSystemSound::play(*path);
}
