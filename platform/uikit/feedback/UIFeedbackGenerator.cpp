/*
 * Keeps one process-wide list of played feedback, which generators append to and readers copy or
 * clear under its lock.
 */
#include "platform/uikit/feedback/UIFeedbackGenerator.h"

#include <mutex>

JV_REGISTER_CLASS(UIFeedbackGenerator);

namespace {

struct Record {
    std::mutex lock;
    std::vector<UIFeedbackEvent> events;
};

Record& playedRecord()
{
    // Deliberately never freed, so the record stays usable while other statics are being destroyed
    // at exit.
    static Record& r = *new Record();
    return r;
}

} // namespace

std::vector<UIFeedbackEvent> UIFeedbackGenerator::playedFeedback()
{
    std::lock_guard guard(playedRecord().lock);
    // The copy is made while the lock is held.
    return playedRecord().events;
}

void UIFeedbackGenerator::clearPlayedFeedback()
{
    std::lock_guard guard(playedRecord().lock);
    playedRecord().events.clear();
}

void UIFeedbackGenerator::record(UIFeedbackEvent::Kind kind, int style) const
{
    std::lock_guard guard(::playedRecord().lock);
    ::playedRecord().events.push_back({ kind, style, this });
}
