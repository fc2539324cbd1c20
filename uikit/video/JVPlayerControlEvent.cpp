/*
 * Maps a single event bit to the name its targets receive; zero, an unknown bit or a combined mask
 * such as 48 matches no case and gives an empty string.
 */
#include "uikit/video/JVPlayerControlEvent.h"

std::string playerControlEventString(unsigned event)
{
    switch (event) {
    case JVPlayerControlEventPlay: return "play";
    case JVPlayerControlEventPause: return "pause";
    case JVPlayerControlEventSeek: return "seek";
    case JVPlayerControlEventRepeat: return "repeat";
    case JVPlayerControlEventFull: return "full";
    case JVPlayerControlEventShrink: return "shrink";
    case JVPlayerControlEventBack: return "back";
    case JVPlayerControlEventShow: return "show";
    case JVPlayerControlEventHide: return "hide";
    default: return "";
    }
}
