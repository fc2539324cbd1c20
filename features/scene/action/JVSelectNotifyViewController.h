#pragma once
// JVSelectNotifyViewController: how an automation tells its home it ran:
// a push to the members' phones, and the paid phone call and SMS. A paid
// way can be picked only with a bound mobile number (else the binding
// alert) and a quota left (else the purchase card); taking one off is
// never refused. Next adds the actions of newly picked ways and removes
// those of ways no longer picked.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/scene/action/JVSelectNotifyManager.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/base/JXBaseViewController.h"

class JVNoticePurchaseCard;
class JVSceneActionRows;

class JVSelectNotifyViewController : public JXBaseViewController {
    JV_CLASS(JVSelectNotifyViewController, JXBaseViewController)
public:
    static constexpr double kRowHeight = 103;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    const std::shared_ptr<JVSelectNotifyManager>& notifyManager() const { return m_manager; }
    bool selected(unsigned type) const { return m_selected[type]; }
    void tapWay(unsigned type);
    void next();
    // The purchase card's way (1 or 2) while it shows, else 0.
    unsigned purchaseShown() const { return m_purchaseType; }
    // The card over the key window for the way (1 phone call, 2 SMS).
    void showPurchaseServiceViewWithNotifyType(unsigned type);
    void closePurchaseServiceView();
    const std::shared_ptr<JVNoticePurchaseCard>& purchaseCard() const { return m_purchaseCard; }
    void gotoBuyService();

    // The page a purchase opens: only an https address, nothing otherwise.
    static bool purchasePageAllowed(const std::string& url);
    // A row 103 high, or taller for a checked row's subtitle (14 pt, as
    // wide as the screen less 153) and its 86 points of title and margins.
    static double rowHeight(const std::string& subtitle, bool checked);
    // A purchase page with the app's language, current home (when there is
    // one) and app id; "" for an empty address.
    static std::string purchaseUrl(const std::string& origin);

private:
    void rebuild();
    void askPurchaseDomain(unsigned type);
    void nextItemAction(JVNavigationBarItem& item);

    std::shared_ptr<JVSelectNotifyManager> m_manager;
    std::shared_ptr<JVSceneActionRows> m_rows;
    bool m_selected[3] { false, false, false };
    unsigned m_purchaseType { 0 };
    bool m_hadClickedBuyButton { false };
    std::shared_ptr<JVNoticePurchaseCard> m_purchaseCard;
    JVNavigationBarItemPtr m_next;
};
