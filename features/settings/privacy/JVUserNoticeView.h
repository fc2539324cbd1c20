#pragma once
// JVUserNoticeView: the alert that shows a user notice: its title, its
// page in a web view and its buttons. A notice that must be agreed has
// "jv_disagree" and "jv_agree"; any other has one button titled by the
// notice, which confirms it. The page loads only from an https address;
// where no web engine can start (no display), a line says the page cannot
// be shown.
//
//   auto view = JVUserNoticeView::initWithEntity(notice);
//   view->setAgreeCallback(confirm);
//   view->show();
//
// The buttons reach the view weakly: whoever shows it keeps it.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "features/settings/privacy/JVUserNoticeEntity.h"
#include "uikit/core/alert/JVAlertView.h"

class UIView;
class WKWebView;

class JVUserNoticeView : public std::enable_shared_from_this<JVUserNoticeView> {
public:
    static std::shared_ptr<JVUserNoticeView> initWithEntity(const JVUserNoticeEntity& entity);

    void setAgreeCallback(std::function<void()> block) { m_agreeCallback = std::move(block); }
    void setDisagreeCallback(std::function<void()> block) { m_disagreeCallback = std::move(block); }
    void confirmCompletion(std::function<void()> block) { m_completion = std::move(block); }
    void confirmUserNotice();
    void show();

    const JVUserNoticeEntity& noticeEntity() const { return m_entity; }
    JVAlertView::Ptr alert() const { return m_alert; }
    std::shared_ptr<UIView> contentView() const { return m_contentView; }

private:
    void build();
    void watchLoading(const std::shared_ptr<WKWebView>& web);

    JVUserNoticeEntity m_entity;
    JVAlertView::Ptr m_alert;
    std::shared_ptr<UIView> m_contentView;
    std::function<void()> m_agreeCallback, m_disagreeCallback, m_completion;
};
