#pragma once
// JVAIFaceViewController: a camera's face recognition page: a hint, the
// face-recognition switch (data point 186), the paid service's state for
// cameras that sell it (capability bit 15), a row to the home's
// recognition records (every sighting by the home's cameras), the grid of the home's
// acquaintances and a policy note. Edit mode picks people to merge or
// delete; a banner leads to the confirmation cards while unconfirmed faces
// wait. Turning the switch on without an active service asks the user to
// buy it and opens the purchase page in the web container.
//
// The camera settings open it by the class name "JVAIFaceViewController"
// and give it the device id (JVPanelScreenSetters::setDevId).
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/camera/face/JVAIFacePresenter.h"
#include "features/camera/face/views/JVFaceCollectionView.h"
#include "features/camera/face/views/JVFaceStrangerTipView.h"
#include "features/panel/screens/JVPanelScreenSetters.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVAIFaceViewController : public UIViewController,
                               public JVPanelScreenSetters,
                               public JVNavigationBarScreenProtocol,
                               public JVFaceCollectionViewDataSource,
                               public JVFaceCollectionViewDelegate {
    JV_CLASS(JVAIFaceViewController, UIViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kFaceSwitchDP = "186";
    static constexpr unsigned kPaidServiceBit = 15;

    JVAIFaceViewController() = default;
    void setDevId(const std::string& devId) override { m_devId = devId; }
    const std::string& devId() const { return m_devId; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override { return UIInterfaceOrientationMaskPortrait; }

    std::shared_ptr<JVAIFacePresenter> presenter();
    std::shared_ptr<JarvoSmartDevice> device();
    std::shared_ptr<JarvoSmartCameraDPManager> manager();
    bool isFrSwitchOn() const { return m_frSwitchOn; }
    void setFrSwitchOn(bool on);
    std::int64_t serviceState() const { return m_serviceState; }
    void setServiceState(std::int64_t state);
    const std::string& purchaseUrl() const { return m_purchaseUrl; }
    bool isEditMode() const { return m_editMode; }
    bool isFullSelectMode() const { return m_fullSelectMode; }
    // Made empty with the view and left so: the people and their selection
    // are the presenter's, so the screen never holds a second copy that
    // could go stale. Null before the view loads.
    using Models = std::vector<std::shared_ptr<JVFaceAquaintanceModel>>;
    const std::shared_ptr<Models>& modelArr() const { return m_modelArr; }

    const std::shared_ptr<JVFaceCollectionView>& faceCollectionView() const { return m_grid; }
    const std::shared_ptr<JVFaceStrangerTipView>& tipView() const { return m_tip; }
    const std::shared_ptr<UISwitch>& frSwitch() const { return m_switch; }
    const std::shared_ptr<UILabel>& stateLabel() const { return m_stateLabel; }
    const std::shared_ptr<UIView>& serviceRow() const { return m_serviceRow; }
    const std::shared_ptr<UIView>& buttonContainerView() const { return m_buttons; }
    const std::shared_ptr<UIButton>& mergeBtn() const { return m_merge; }
    const std::shared_ptr<UIButton>& deleteBtn() const { return m_delete; }
    const std::shared_ptr<UIView>& bottomTitleView() const { return m_policy; }

    void switchAction();
    void mergeAction();
    void deleteAction();
    void deleteSelected();
    void openServicePage();
    void openRecordList();
    const std::shared_ptr<UIView>& recordRow() const { return m_recordRow; }
    void tipAction();

    bool respondsToNaviRightItemAction() const override { return true; }
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;
    void jv_naviRightItemAction(const JVNavigationBarItemPtr& item) override;

    long numberOfSectionsInFaceView(JVFaceCollectionView&) override { return 1; }
    long faceView_numberOfItemsInSection(JVFaceCollectionView&, long section) override;
    void faceView_presentCell_atIndexPath(JVFaceCollectionView&, JVFaceCollectionViewCell& cell, const NSIndexPath& ip) override;
    std::optional<std::string> titleOfFaceView(JVFaceCollectionView&) override;
    std::optional<bool> faceView_didSelectedItemAtIndexPath(JVFaceCollectionView&, const NSIndexPath& ip) override;

private:
    bool paidService();
    double recordRowTop() const;
    CGRect normalGridFrame() const;
    CGRect editGridFrame() const;
    void setUpNormalNav();
    void setUpEditNav();
    void buildLayout();
    void observePresenter();
    void checkStrangers();
    void readSwitch();
    void loadAquaintances();
    void queryServiceState();
    void publishSwitch();
    void showBuyDialog();
    void enterEditMode();
    void leaveEditMode();
    void reloadGrid();
    void runPeopleChange(bool merge);

    std::string m_devId;
    std::shared_ptr<JVAIFacePresenter> m_presenter;
    std::shared_ptr<JarvoSmartDevice> m_device;
    std::shared_ptr<JarvoSmartCameraDPManager> m_manager;
    bool m_frSwitchOn { false };
    std::int64_t m_serviceState { -1 };
    std::string m_purchaseUrl;
    bool m_editMode { false };
    bool m_fullSelectMode { false };
    std::shared_ptr<Models> m_modelArr;
    std::shared_ptr<JVFaceCollectionView> m_grid;
    std::shared_ptr<JVFaceStrangerTipView> m_tip;
    std::shared_ptr<UILabel> m_hint;
    std::shared_ptr<UIView> m_switchRow;
    std::shared_ptr<UILabel> m_switchTitle;
    std::shared_ptr<UISwitch> m_switch;
    std::shared_ptr<UIView> m_serviceRow;
    std::shared_ptr<UILabel> m_serviceTitle;
    std::shared_ptr<UIImageView> m_arrow;
    std::shared_ptr<UILabel> m_stateLabel;
    std::shared_ptr<UIView> m_recordRow;
    std::shared_ptr<UILabel> m_recordTitle;
    std::shared_ptr<UIImageView> m_recordArrow;
    std::shared_ptr<UIView> m_buttons;
    std::shared_ptr<UIButton> m_merge;
    std::shared_ptr<UIButton> m_delete;
    std::shared_ptr<UIView> m_policy;
    std::shared_ptr<UILabel> m_policyLabel;
};
