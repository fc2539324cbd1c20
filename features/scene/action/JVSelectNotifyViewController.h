#pragma once
// JVSelectNotifyViewController: how an automation tells its home it ran:
// a push to the members' phones, and the paid phone call and SMS. A paid
// way can be picked only with a bound mobile number (else the binding
// alert) and a quota left (else the purchase card); taking one off is
// never refused. Next adds the actions of newly picked ways and removes
// those of ways no longer picked; in the guide the new ones go to the
// guide.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "features/scene/action/JVSelectNotifyManager.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/view/UIInstanceNames.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/base/JXBaseViewController.h"

class JVNoticePurchaseCard;
class UIImageView;
class UILabel;

class JVSelectNotifyViewController : public JXBaseViewController,
                                     public UITableViewDataSource,
                                     public UITableViewDelegate,
                                     public JVSelectNotifyManagerRefreshDelegate {
    JV_CLASS(JVSelectNotifyViewController, JXBaseViewController)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    using ActionPtr = std::shared_ptr<JarvoSmartSceneActionModel>;
    static constexpr double kFromViewHeight = 100, kHeaderHeight = 40;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    // The edited rule's notice actions and the ways they select.
    void initData();
    void initTopBar();
    void initTableView();
    // The package-source footer under the table (made hidden).
    void initFromView();

    const std::shared_ptr<JVSelectNotifyManager>& notifyManager();
    bool pushMessageSelected() const { return m_pushMessageSelected; }
    bool callSelected() const { return m_callSelected; }
    bool smsSelected() const { return m_smsSelected; }
    void setPushMessageSelected(bool selected);
    void setCallSelected(bool selected);
    void setSmsSelected(bool selected);
    // Whether the way of the type (0 push, 1 call, 2 SMS) is selected.
    bool selectedWay(unsigned type) const;
    const ActionPtr& messageActionModel() const { return m_messageActionModel; }
    const ActionPtr& callActionModel() const { return m_callActionModel; }
    const ActionPtr& smsActionModel() const { return m_smsActionModel; }
    bool hadClickedBuyButton() const { return m_hadClickedBuyButton; }
    unsigned perchaseType() const { return m_perchaseType; }

    // Next in the theme's colour while a way is selected, else grey.
    void setNextButtonStatus(bool unused);
    bool canClickNext() const { return m_pushMessageSelected || m_callSelected || m_smsSelected; }
    const JVNavigationBarItemPtr& nextItem() const { return m_next; }
    void jv_naviRightItemAction(JVNavigationBarItem& item);

    void gotoBindingViewController();
    // The card over the key window for the way (1 phone call, 2 SMS).
    void showPurchaseServiceViewWithNotifyType(unsigned type);
    void closePurchaseServiceView();
    void gotoBuyService();
    // The phone call's page from the domain list; the SMS has none there.
    void getDomainWithNofityType_success_failure(unsigned type, std::function<void()> success,
        std::function<void(const std::optional<NSError>&)> failure);
    const std::shared_ptr<JVNoticePurchaseCard>& dimView() const { return m_dimView; }
    std::shared_ptr<UILabel> purchaseTitleLabel() const;
    std::shared_ptr<UIImageView> purchaseBgImageView() const;

    // Who pays for the selected paid ways, under the table.
    void refreshFromText();
    const std::shared_ptr<UIView>& fromView() const { return m_fromView; }
    const std::shared_ptr<UILabel>& fromLabel() const { return m_fromLabel; }
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }

    // A purchase page with the app's language, current home (when there is
    // one) and app id; "" for an empty address.
    static std::string urlWithOriginUrl(const std::string& origin);
    // The page a purchase opens: only an https address, nothing otherwise.
    static bool purchasePageAllowed(const std::string& url);

    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& tableView, long section) override;
    std::optional<double> tableView_heightForFooterInSection(UITableView& tableView, long section) override;
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void JVSelectNotifyManager_shouldRefreshData(JVSelectNotifyManager& manager,
        const std::vector<std::shared_ptr<JVSceneNotityModel>>& list) override;

private:
    void reload();
    void selectPaidWay(unsigned type);
    void setSelected(unsigned type, bool selected);

    std::shared_ptr<JVSelectNotifyManager> m_notifyManager;
    bool m_pushMessageSelected { false }, m_callSelected { false }, m_smsSelected { false };
    ActionPtr m_messageActionModel, m_callActionModel, m_smsActionModel;
    bool m_hadClickedBuyButton { false };
    unsigned m_perchaseType { 0 };
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<UIView> m_fromView;
    std::shared_ptr<UILabel> m_fromLabel;
    std::shared_ptr<JVNoticePurchaseCard> m_dimView;
    JVNavigationBarItemPtr m_next;
};
