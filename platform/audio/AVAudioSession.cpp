/*
 * Keeps the audio session's category, options, mode, port override and active flag behind one
 * lock, so they can be read and set from different threads. Setting a category checks the options
 * before anything is stored, and a refused call leaves the session as it was. The speaker override
 * depends on the category, so play-and-record has to be set first. Deactivating can announce to
 * observers that an interruption has ended.
 */
#include "platform/audio/AVAudioSession.h"

#include "platform/audio/JVAudioInterruption.h"
#include "platform/foundation/NSNotificationCenter.h"

namespace {

NSError refusal(const char* what) { return NSError(kAVAudioSessionErrorDomain, kAVAudioSessionErrorCodeBadParam, what); }

bool records(AVAudioSessionCategory c)
{
    return c == AVAudioSessionCategory::Record || c == AVAudioSessionCategory::PlayAndRecord;
}

// Solo ambient and record are not listed, so they accept neither mixing nor ducking.
bool playsAlongside(AVAudioSessionCategory c)
{
    return c == AVAudioSessionCategory::Ambient || c == AVAudioSessionCategory::Playback
        || c == AVAudioSessionCategory::PlayAndRecord || c == AVAudioSessionCategory::MultiRoute;
}

} // namespace

AVAudioSession& AVAudioSession::sharedInstance()
{
    static AVAudioSession session;
    return session;
}

AVAudioSessionCategory AVAudioSession::category() const
{
    std::lock_guard guard(m_lock);
    return m_category;
}

AVAudioSessionCategoryOptions AVAudioSession::categoryOptions() const
{
    std::lock_guard guard(m_lock);
    return m_options;
}

AVAudioSessionMode AVAudioSession::mode() const
{
    std::lock_guard guard(m_lock);
    return m_mode;
}

bool AVAudioSession::isActive() const
{
    std::lock_guard guard(m_lock);
    return m_active;
}

AVAudioSessionPortOverride AVAudioSession::outputPortOverride() const
{
    std::lock_guard guard(m_lock);
    return m_override;
}

Status AVAudioSession::setCategory_withOptions(AVAudioSessionCategory category, AVAudioSessionCategoryOptions options)
{
    constexpr AVAudioSessionCategoryOptions known = AVAudioSessionCategoryOptionMixWithOthers
        | AVAudioSessionCategoryOptionDuckOthers | AVAudioSessionCategoryOptionAllowBluetooth
        | AVAudioSessionCategoryOptionDefaultToSpeaker;
    if (options & ~known)
        return std::unexpected(refusal("unknown category option"));
    if ((options & AVAudioSessionCategoryOptionDefaultToSpeaker) && category != AVAudioSessionCategory::PlayAndRecord)
        return std::unexpected(refusal("the speaker default needs play-and-record"));
    if ((options & AVAudioSessionCategoryOptionAllowBluetooth) && !records(category))
        return std::unexpected(refusal("Bluetooth input needs a recording category"));
    if ((options & (AVAudioSessionCategoryOptionMixWithOthers | AVAudioSessionCategoryOptionDuckOthers))
        && !playsAlongside(category))
        return std::unexpected(refusal("mixing needs a playing category"));
    // The checks above use only the arguments, so the lock is needed just for the change of state.
    // Setting play-and-record again keeps a speaker override; switching to playback drops it.
    std::lock_guard guard(m_lock);
    // A new category routes afresh: an override does not outlive it.
    if (category != m_category)
        m_override = AVAudioSessionPortOverride::None;
    m_category = category;
    m_options = options;
    return {};
}

Status AVAudioSession::setMode(AVAudioSessionMode mode)
{
    std::lock_guard guard(m_lock);
    m_mode = mode;
    return {};
}

Status AVAudioSession::overrideOutputAudioPort(AVAudioSessionPortOverride port)
{
    // The category is tested under the same lock as the write, so it cannot change in between.
    // None is accepted in any category.
    std::lock_guard guard(m_lock);
    if (port == AVAudioSessionPortOverride::Speaker && m_category != AVAudioSessionCategory::PlayAndRecord)
        return std::unexpected(refusal("the speaker override needs play-and-record"));
    m_override = port;
    return {};
}

Status AVAudioSession::setActive(bool active, AVAudioSessionSetActiveOptions options)
{
    // Carried out of the locked block so that the notification is posted with the lock released,
    // and an observer can call the session again without deadlock.
    bool ended = false;
    {
        std::lock_guard guard(m_lock);
        // Worked out before m_active is overwritten: true only for a change from active to
        // inactive with the notify option, so a second deactivation posts nothing.
        ended = m_active && !active && (options & AVAudioSessionSetActiveOptionNotifyOthersOnDeactivation);
        m_active = active;
    }
    // Only a session that was active interrupted anyone.
    if (ended)
        NSNotificationCenter::defaultCenter().postOnMain(kJVAudioSessionInterruptionNotificationName, nullptr,
            Value::dict({ { kJVAudioSessionInterruptionTypeKey, kJVAudioSessionInterruptionTypeEnded },
                { kJVAudioSessionInterruptionOptionKey, kJVAudioSessionInterruptionOptionShouldResume } }));
    return {};
}

void AVAudioSession::reset()
{
    // Ends an active session without the notification that setActive can post.
    std::lock_guard guard(m_lock);
    m_category = AVAudioSessionCategory::SoloAmbient;
    m_options = 0;
    m_mode = AVAudioSessionMode::Default;
    m_override = AVAudioSessionPortOverride::None;
    m_active = false;
}
