#pragma once
// JVAppCommentUtil: when to ask for a rating. Every activation of the app
// counts consecutive days of use (off the main queue); once the app was
// used on three days in a row, a trigger (the tabs' screens loading, or
// "JVAPPCommentCheckNotification" two seconds after it is posted) asks
// whether the user is satisfied, at most once every 75 days. Satisfied
// leads to the platform's review request, dissatisfied to the help centre.
//
// Days are UTC days; times come from the platform clock. The counters live
// in the key-value store; the "daily open" flag in memory.
//
//   JVAppCommentUtil::sharedInstance()->alertCommentDialogIfNeed();
//
// Thread-safety: counting runs on a global queue, deciding and every prompt
// on the main queue; the flag between them is atomic.

#include <atomic>
#include <functional>
#include <memory>

class JVAppCommentUtil : public std::enable_shared_from_this<JVAppCommentUtil> {
public:
    static constexpr double kPromptInterval = 6480000; // 75 days
    static constexpr double kTriggerDelay = 2.0;
    static constexpr const char* kFeedbackRoute
        = "jarvoSmart://helpCenter?bizCode=help_center&key=categorie&type=DEVICE_FAULT&hdId=OTHER_HDID&hdType=7";

    // Made once, with its observers in place.
    static std::shared_ptr<JVAppCommentUtil> sharedInstance();

    void receiveApplicationBecomeActiveNotification();
    void receiveAppCommentCheckNotification();

    void countContinusOpened();
    void alertCommentDialogIfNeed();
    void showSatisfactionAlert();
    void showCommentAlert();
    void showFeedbackAlert();

    // 00:00:00 UTC of the day of `seconds` (since 1970).
    static double originalDateByDate(double seconds);
    // Whole days between the two days.
    static long dayDiffFromDate(double from, double to);

    bool isConformDailyOpen() const { return m_conformDailyOpen.load(); }
    // Forgets the flag (the counters are the store's).
    void reset() { m_conformDailyOpen = false; }

private:
    void observe();

    std::atomic<bool> m_conformDailyOpen { false };
    std::shared_ptr<int> m_observerOwner { std::make_shared<int>(0) };
};
