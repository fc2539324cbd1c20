/*
 * Two notifications drive the rating prompt. Each app activation is handed to a global queue,
 * where the stored streak of days is brought up to date and the in-memory flag is set; each check
 * notification waits on the main queue and then weighs that flag against the stored date of the
 * last prompt. If both allow it, the satisfaction alert opens, and the index of the tapped button
 * leads to the review request or the feedback alert. The flag starts false in a new process, so
 * nothing is asked until a count has run.
 */
#include "features/settings/JVAppCommentUtil.h"

#include <cmath>
#include <mutex>

#include "features/settings/JVSettingsKeys.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/SKStoreReviewController.h"
#include "platform/uikit/app/UIApplication.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

double commentNow() { return Clock::current().wallNow(); }

} // namespace

std::shared_ptr<JVAppCommentUtil> JVAppCommentUtil::sharedInstance()
{
    static std::once_flag once;
    // The pointer itself lives on the heap and is never freed, so no static destructor takes the
    // object away from callbacks that run late at exit.
    static std::shared_ptr<JVAppCommentUtil>& shared = *new std::shared_ptr<JVAppCommentUtil>();
    std::call_once(once, [] {
        shared = std::make_shared<JVAppCommentUtil>();
        // Registration has to wait until a shared_ptr owns the object: weak_from_this inside the
        // constructor would give an empty pointer, and the handlers would then do nothing.
        shared->observe();
    });
    return shared;
}

void JVAppCommentUtil::observe()
{
    auto& center = NSNotificationCenter::defaultCenter();
    // The handlers hold the object weakly, so being registered does not keep it alive.
    std::weak_ptr<JVAppCommentUtil> weak = weak_from_this();
    center.addObserver(m_observerOwner, UIApplicationDidBecomeActiveNotification, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->receiveApplicationBecomeActiveNotification();
    });
    center.addObserver(m_observerOwner, JVSettingsKeys::kAppCommentCheckNotification, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->receiveAppCommentCheckNotification();
    });
}

void JVAppCommentUtil::receiveApplicationBecomeActiveNotification()
{
    std::weak_ptr<JVAppCommentUtil> weak = weak_from_this();
    DispatchQueue::global()->async([weak] {
        if (auto self = weak.lock())
            self->countContinusOpened();
    });
}

void JVAppCommentUtil::receiveAppCommentCheckNotification()
{
    std::weak_ptr<JVAppCommentUtil> weak = weak_from_this();
    DispatchQueue::main()->after(kTriggerDelay, [weak] {
        if (auto self = weak.lock())
            self->alertCommentDialogIfNeed();
    });
}

// Rounds down to a multiple of 86400 seconds: 100000 gives 86400, the start of the second UTC day.
// With floor, times before 1970 also go to the start of their own day.
double JVAppCommentUtil::originalDateByDate(double seconds) { return std::floor(seconds / 86400.0) * 86400.0; }

// Counts day boundaries, not elapsed time: from 86399 to 86400 is one second but gives 1, while 0
// to 86399 gives 0. The result is negative when `to` lies on an earlier day.
long JVAppCommentUtil::dayDiffFromDate(double from, double to)
{
    return long(std::llround((originalDateByDate(to) - originalDateByDate(from)) / 86400.0));
}

void JVAppCommentUtil::countContinusOpened()
{
    m_conformDailyOpen = false;
    double now = commentNow();
    double lastOpened = JVSLKVOperator::doubleValueForKey(JVSettingsKeys::kCommentLastOpenedDate).doubleValue();
    // A stored 0 is taken as the first opening. The last prompt date is set as well, so the 75
    // days start here and a new user is not asked at once.
    if (lastOpened == 0) {
        JVSLKVOperator::setNumberValue(Value(1), JVSettingsKeys::kCommentContinuous);
        JVSLKVOperator::setNumberValue(Value(now), JVSettingsKeys::kCommentLastAlertDate);
    } else {
        long days = dayDiffFromDate(lastOpened, now);
        std::int64_t count = JVSLKVOperator::integerValueForKey(JVSettingsKeys::kCommentContinuous).intValue();
        if (count > 1)
            m_conformDailyOpen = true;
        // The same day (0) leaves the streak alone, so several activations in one day count once.
        // Exactly one day extends it, and a gap of two or more starts again at 1.
        if (days == 1)
            JVSLKVOperator::setNumberValue(Value(count + 1), JVSettingsKeys::kCommentContinuous);
        else if (days >= 2)
            JVSLKVOperator::setNumberValue(Value(1), JVSettingsKeys::kCommentContinuous);
    }
    // Must come after the difference is taken; written earlier, it would make every activation
    // look like the same day.
    JVSLKVOperator::setNumberValue(Value(originalDateByDate(now)), JVSettingsKeys::kCommentLastOpenedDate);
}

void JVAppCommentUtil::alertCommentDialogIfNeed()
{
    if (!m_conformDailyOpen)
        return;
    double now = commentNow();
    double last = JVSLKVOperator::doubleValueForKey(JVSettingsKeys::kCommentLastAlertDate).doubleValue();
    // Without a stored date the interval starts now, so the test below sees 0 seconds and this
    // call does not prompt.
    if (last == 0) {
        JVSLKVOperator::setNumberValue(Value(now), JVSettingsKeys::kCommentLastAlertDate);
        last = now;
    }
    // Compared in seconds, not in whole days as the streak is; exactly 6480000 seconds is still
    // too early.
    if (now - last > kPromptInterval)
        showSatisfactionAlert();
}

void JVAppCommentUtil::showSatisfactionAlert()
{
    // Recorded before the alert is built, so a second trigger while it is open finds a fresh date
    // and stays quiet, whatever the user answers.
    JVSLKVOperator::setNumberValue(Value(commentNow()), JVSettingsKeys::kCommentLastAlertDate);
    std::weak_ptr<JVAppCommentUtil> weak = weak_from_this();
    JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(jv_localized("app_guide_satis_title"),
        jv_localized("app_guide_satis_content"), jv_localized("app_guide_satis_ok"), { jv_localized("app_guide_satis_bad") },
        [weak](const JVAlertView::Ptr&, long index) {
            auto self = weak.lock();
            if (!self)
                return;
            // The satisfied answer was passed in the cancel position and arrives as index 0; the
            // first of the other titles is index 1. Swapping the titles above means swapping these
            // branches too.
            if (index == 0)
                self->showCommentAlert();
            else if (index == 1)
                self->showFeedbackAlert();
        });
}

void JVAppCommentUtil::showCommentAlert()
{
    // The platform decides whether a sheet shows; nothing is recorded here.
    SKStoreReviewController::requestReview();
}

void JVAppCommentUtil::showFeedbackAlert()
{
    // Here too the confirming button sits in the cancel position, so index 0 opens the help route
    // and the button labelled cancel does nothing.
    JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(jv_localized("app_guide_feedback_title"),
        jv_localized("app_guide_feedback_content"), jv_localized("app_guide_feedback_ok"), { jv_localized("action_cancel") },
        [](const JVAlertView::Ptr&, long index) {
            if (index != 0)
                return;
            if (auto routes = JVModule::routeService())
                routes->openRoute(kFeedbackRoute, Value());
        });
}
