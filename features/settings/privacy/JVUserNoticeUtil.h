#pragma once
// JVUserNoticeUtil: after every sign-in (and the automatic one at launch)
// it asks the cloud for a notice waiting for the user and shows it. A
// notice that must be agreed and is refused leads to a second
// confirmation: read it again, leave the app, or close the account (the
// cloud's termination page). Leaving the app first writes the user
// defaults and the key-value store to disk. A log-out closes the second
// confirmation.
//
//   JVUserNoticeUtil::sharedInstance()->loadUserNoticeWhenAppLaunched();
//
// Thread-safety: main thread only; cloud answers arrive there.

#include <functional>
#include <memory>

#include "features/settings/privacy/JVUserNoticeEntity.h"
#include "features/settings/privacy/JVUserNoticeService.h"
#include "uikit/core/alert/JVAlertView.h"

class JVUserNoticeView;

class JVUserNoticeUtil : public std::enable_shared_from_this<JVUserNoticeUtil> {
public:
    static std::shared_ptr<JVUserNoticeUtil> sharedInstance();

    void loadUserNoticeWhenAppLaunched();
    void showUserNoticeView();
    void confirmNotice();
    void showTipsView();
    void gotoLogoff();
    void userDidLogOut();
    // Writes what the app keeps to disk, then ends the process (status 0).
    void exitApp();

    const JVUserNoticeEntity& noticeEntity() const { return m_noticeEntity; }
    JVAlertView::Ptr tipsAlertView() const { return m_tipsAlertView; }
    std::shared_ptr<JVUserNoticeView> noticeView() const { return m_noticeView; }

    // Tests replace the end of the process; it runs after the flush.
    void setTerminatorForTesting(std::function<void()> terminator) { m_terminator = std::move(terminator); }
    void reset();

private:
    JVUserNoticeService m_service;
    JVUserNoticeEntity m_noticeEntity;
    JVAlertView::Ptr m_tipsAlertView;
    // The notice on screen (its buttons reach it weakly).
    std::shared_ptr<JVUserNoticeView> m_noticeView;
    std::function<void()> m_terminator;
};
