#pragma once
// JVDebugAlertViewController: the launch warning of internal test builds:
// a large title ("For internal testing only, prohibited for
// demonstration"), a content text and Disagree / Agree on a toolbar. Agree
// runs the stored block; Disagree does nothing. The release debugger never
// asks for it (needShowLaunchDebugAlert() is always false), so a shipped
// app never shows it.
//
//   auto alert = std::make_shared<JVDebugAlertViewController>();
//   alert->agreeCallBack([] { startApp(); });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVLabel;
class UIButton;
class UILabel;
class UIScrollView;

class JVDebugAlertViewController : public JXBaseViewController {
    JV_CLASS(JVDebugAlertViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void agreeCallBack(std::function<void()> block) { m_callBack = std::move(block); }
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void agreeTapped();
    void disagreeTapped() { }

    std::shared_ptr<UIScrollView> scrollView();
    std::shared_ptr<UIView> contentView();
    std::shared_ptr<UILabel> titleLabel();
    std::shared_ptr<JVLabel> contentLabel();
    std::shared_ptr<UIView> toolbar();
    std::shared_ptr<UIView> lineView();
    std::shared_ptr<UIButton> disagreeBtn();
    std::shared_ptr<UIButton> agreeBtn();

private:
    std::shared_ptr<UIScrollView> m_scrollView;
    std::shared_ptr<UIView> m_contentView, m_toolbar, m_lineView;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<JVLabel> m_contentLabel;
    std::shared_ptr<UIButton> m_disagreeBtn, m_agreeBtn;
    std::function<void()> m_callBack;
};
