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

class JVSceneActionRows;

class JVSelectNotifyViewController : public JXBaseViewController {
    JV_CLASS(JVSelectNotifyViewController, JXBaseViewController)
public:
    void viewDidLoad() override;

    const std::shared_ptr<JVSelectNotifyManager>& notifyManager() const { return m_manager; }
    bool selected(unsigned type) const { return m_selected[type]; }
    void tapWay(unsigned type);
    void next();
    // The purchase card's way (1 or 2) while it shows, else 0.
    unsigned purchaseShown() const { return m_purchaseType; }
    void gotoBuyService();

    // The page a purchase opens: only an https address, nothing otherwise.
    static bool purchasePageAllowed(const std::string& url);

private:
    void rebuild();
    void showPurchase(unsigned type);
    void nextItemAction(JVNavigationBarItem& item);

    std::shared_ptr<JVSelectNotifyManager> m_manager;
    std::shared_ptr<JVSceneActionRows> m_rows;
    bool m_selected[3] { false, false, false };
    unsigned m_purchaseType { 0 };
    JVNavigationBarItemPtr m_next;
};
