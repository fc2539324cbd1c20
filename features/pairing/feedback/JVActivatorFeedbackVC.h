#pragma once
// JVActivatorFeedbackVC: the page a pairing flow pushes when pairing fails.
//
// The standard page (type 0), when an EZ or AP run found no device: "No
// response" with a tip, the three likely causes of that mode, "Try again",
// the switch to AP (an EZ run of a product that also pairs by AP), the
// FAQ link, the report dialog and the reset guide. The page counts the
// EZ failure pages it has shown ("ezKey", kept across launches): from the
// second on, with AP offered, the tip says to switch and the switch button
// is the emphasised one.
//
// The error page (type 1), when a device reported why it could not join:
// the error's title and text and its two actions (the router's or the
// network's help page, then a fresh retry of the same mode).
//
// The close item goes back to the add-device root page.
//
//   auto page = std::make_shared<JVActivatorFeedbackVC>();
//   page->setLinkMode(JVLinkModeEZ);
//   page->customViewWithErrorCode(2);   // before it is shown
//
// Thread rule: main queue.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/pairing/feedback/JVAFeedbackAlertView.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVActivatorVC;
class UIButton;
class UILabel;
class UIScrollView;
class JVActivatorFeedbackQItemView;

class JVActivatorFeedbackVC : public JXBaseViewController, public JVNavigationBarScreenProtocol {
    JV_CLASS(JVActivatorFeedbackVC, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kGuideBizCode = "faq";
    static constexpr const char* kGuideKey = "indicator";
    static constexpr const char* kEzCountKey = "ezKey";
    // The help link's analytics event.
    static constexpr const char* kHelpEvent = "def0f1b5f532dabcd10e6e3600ac93ef";

    void setLinkMode(int mode) { m_linkMode = mode; }
    int linkMode() const { return m_linkMode; }
    // The mode the second button switches to on the standard page (0: none).
    void setOtherMode(int mode) { m_otherMode = mode; }
    bool showTwoBtn() const { return m_otherMode != 0 || m_type == 1; }
    void setError(std::optional<NSError> error) { m_error = std::move(error); }
    void setFlowPage(std::weak_ptr<JVActivatorVC> page) { m_flowPage = std::move(page); }
    // Over a result list the close item goes back to it, not to the root.
    void setClosesToRoot(bool toRoot) { m_closesToRoot = toRoot; }
    // Makes this the error page of a device's error type (1, 2, 4, 5, 6);
    // a type without a description keeps the default texts and no actions.
    void customViewWithErrorCode(std::uint64_t type);
    int type() const { return m_type; }
    const std::string& customTitle() const { return m_customTitle; }
    int tryAgainAction() const { return m_tryAgainAction; }
    int changeTypeAction() const { return m_changeTypeAction; }

    // The kit's reason for an error, else the generic one.
    static std::string messageForError(const std::optional<NSError>& error);
    // The causes listed for a mode (localised).
    static std::vector<std::string> causesForMode(int mode);
    // How many EZ failure pages were shown so far.
    static int ezFailureCount();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;
    // The maker's own app reports from its bar ("Send feedback"); other
    // brands keep the report link on the page.
    void jv_naviRightItemAction(const JVNavigationBarItemPtr& item) override;
    std::shared_ptr<JVAFeedbackAlertView> feedbackView() const { return m_feedback; }
    // Whether the switch (second) button is the emphasised one.
    bool steersToOtherMode() const { return m_steers; }
    std::shared_ptr<UIScrollView> scrollView() const { return m_scrollView; }
    // The report's post data: {"jsonInput": {...}} with the dialog's answers.
    static Value feedbackPostData(int linkMode, const JVAFeedbackAlertView::Answers& answers, double now);

private:
    void closeItemAction(JVNavigationBarItem& item);
    void feedbackItemAction(JVNavigationBarItem& item);
    std::shared_ptr<UIButton> makeButton(const std::string& title, const std::string& id, bool primary);
    void firstButton();
    void secondButton();
    void retry(int mode);
    void submitFeedback(const JVAFeedbackAlertView::Answers& answers);
    void openReport();
    void openGuide();

    int m_linkMode { 1 };
    int m_otherMode { 0 };
    int m_type { 0 };
    std::string m_customTitle;
    std::string m_customContext;
    int m_tryAgainAction { 0 };
    int m_changeTypeAction { 0 };
    std::string m_tryAgainTitle;
    std::string m_changeTypeTitle;
    bool m_steers { false };
    bool m_closesToRoot { true };
    std::optional<NSError> m_error;
    std::weak_ptr<JVActivatorVC> m_flowPage;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_message;
    std::shared_ptr<UIScrollView> m_scrollView;
    std::shared_ptr<UIView> m_boxView;
    std::vector<std::shared_ptr<JVActivatorFeedbackQItemView>> m_rows;
    double m_rowWidth { 0 };
    std::shared_ptr<UIButton> m_retry;
    std::shared_ptr<UIButton> m_other;
    std::shared_ptr<UIButton> m_help;
    std::shared_ptr<UIButton> m_report;
    std::shared_ptr<UIButton> m_guide;
    std::shared_ptr<JVAFeedbackAlertView> m_feedback;
};
