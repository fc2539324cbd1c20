#pragma once
// UIFeedbackGenerator: the base of the haptic feedback generators. There
// is no haptic engine here, so every feedback played is written to a
// process-wide record that tests (and a debug overlay) can read.
//
//   auto g = std::make_shared<UIImpactFeedbackGenerator>(UIImpactFeedbackStyle::Medium);
//   g->prepare();
//   g->impactOccurred();
//   UIFeedbackGenerator::playedFeedback().back().kind;   // Impact
//
// Thread-safety: the record is guarded by a lock; generators are used on
// the main thread.

#include <string>
#include <vector>

#include "platform/foundation/NSObject.h"

struct UIFeedbackEvent {
    enum class Kind { Impact, Selection, Notification };
    Kind kind { Kind::Impact };
    // The impact style or notification type; 0 for selections.
    int style { 0 };
    // The generator that played it (for telling generators apart).
    const void* generator { nullptr };
};

class UIFeedbackGenerator : public NSObject {
    JV_CLASS(UIFeedbackGenerator, NSObject)
public:
    // Readies the engine for a feedback soon; counted, nothing else.
    void prepare() { ++m_prepareCount; }
    int prepareCount() const { return m_prepareCount; }

    static std::vector<UIFeedbackEvent> playedFeedback();
    static void clearPlayedFeedback();

protected:
    void record(UIFeedbackEvent::Kind kind, int style) const;

private:
    int m_prepareCount { 0 };
};
