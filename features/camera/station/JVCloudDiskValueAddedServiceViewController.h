#pragma once
// JVCloudDiskValueAddedServiceViewController: a recorder station's cloud
// disk plan as a service: its name, state and end date, and the way to
// subscribe (never bought), or to its orders and a renewal. It asks the
// plan's state each time it shows, so a return from the shop shows what
// was bought.
//
//   auto page = std::make_shared<JVCloudDiskValueAddedServiceViewController>();
//   page->setDevId(stationId);
//
// Thread-safety: main thread only.

#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"
#include "platform/foundation/Value.h"

class JVCloudDiskValueAddedServiceViewController : public JarvoSmartCameraBaseSettingViewController {
    JV_CLASS(JVCloudDiskValueAddedServiceViewController, JarvoSmartCameraBaseSettingViewController)
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void requestCloudDiskState();
    void buyCloud();
    void gotoCloudOrder();

    const Value& serviceInfoDic() const { return m_serviceInfoDic; }
    // The state call is under way (the page shows its progress).
    bool isLoading() const { return m_loading; }

private:
    void initData();
    SectionPtr serviceInfoSectionModel() const;
    SectionPtr serviceOrderSectionModel();

    Value m_serviceInfoDic;
    bool m_loading { false };
};
