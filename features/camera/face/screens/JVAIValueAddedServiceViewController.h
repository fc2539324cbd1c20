#pragma once
// JVAIValueAddedServiceViewController: the camera's paid face service: one
// row with the bought instance (name, state, end date) or only its state,
// and a button that opens the purchase page in the web container, "subscribe
// now" while nothing runs and "renew" while it runs or after it expired. The
// state is asked on every appearance, so coming back from the purchase page
// shows what was bought.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/camera/face/JVAIServiceDetailModel.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/lists/UITableView.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVAIValueAddedServiceViewController : public UIViewController,
                                            public JVNavigationBarScreenProtocol,
                                            public UITableViewDataSource,
                                            public UITableViewDelegate {
    JV_CLASS(JVAIValueAddedServiceViewController, UIViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    JVAIValueAddedServiceViewController() = default;
    void setDevId(const std::string& devId) { m_devId = devId; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    std::int64_t serviceState() const { return m_serviceState; }
    const std::string& purchaseUrl() const { return m_purchaseUrl; }
    const std::vector<std::shared_ptr<JVAIServiceDetailModel>>& modelArr() const { return m_models; }
    const std::shared_ptr<UITableView>& tableView() const { return m_table; }
    std::shared_ptr<UIButton> btn() const { return m_btn.lock(); }
    std::shared_ptr<JarvoSmartDevice> device();

    void requestAIState();
    void jumpToBuyVC();

    long tableView_numberOfRowsInSection(UITableView&, long) override { return 1; }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView&, const NSIndexPath&) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override;
    void tableView_didSelectRowAtIndexPath(UITableView&, const NSIndexPath&) override;

private:
    void setUpCurrentCenterItem();
    void setUpUI();

    std::string m_devId;
    std::int64_t m_serviceState { 0 };
    std::string m_purchaseUrl;
    std::shared_ptr<JarvoSmartDevice> m_device;
    std::shared_ptr<UITableView> m_table;
    std::vector<std::shared_ptr<JVAIServiceDetailModel>> m_models;
    std::weak_ptr<UIButton> m_btn;
};
