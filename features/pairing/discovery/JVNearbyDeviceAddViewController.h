#pragma once
// JVNearbyDeviceAddViewController: the last page of nearby pairing. It
// lists the devices just added (a refused one with its reason instead),
// lets the user rename each and pick a room of the current home, and on
// done sends every rename and room move at once; when the last answer is
// in it leaves: back to the found list when more wait there, back to the
// gateway's panel its sub-device search was opened from, to the panel of
// a single added device, or out of the flow. Devices found and not added
// (none of today's openers hands any) follow under their own heading.
//
// Mended: a not-added row shows neither the added tick nor "Added".
//
// Mended: a rename or room move that fails is shown, and the success HUD
// shows only when every call succeeded and no device was refused.
//
// Thread rule: main thread only.

#include <map>
#include <memory>
#include <set>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "features/pairing/discovery/JVNearbyDeviceAddCells.h"
#include "platform/uikit/lists/UITableView.h"
#include "sdk/activator/search/JVSearchActivatorModels.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVNearbyDeviceAddViewControllerDelegate {
public:
    virtual ~JVNearbyDeviceAddViewControllerDelegate() = default;
    virtual void resetUnbindDevices() = 0;
};

class JVNearbyDeviceAddViewController : public JXBaseViewController,
                                        public JVNavigationBarScreenProtocol,
                                        public UITableViewDataSource,
                                        public UITableViewDelegate,
                                        public JVNearbyDeviceAddInfoCellDelegate,
                                        public JVNearbyDeviceAddRoomCellDelegate {
    JV_CLASS(JVNearbyDeviceAddViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void viewDidLoad() override;
    // Leaving goes through the back button only: it hands back what was
    // found and not added.
    void viewWillAppear(bool animated) override;
    std::shared_ptr<UIView> footerView() const { return m_footer; }
    std::shared_ptr<UITableView> tableView() const { return m_list; }
    // A room button's width: its name in the 13-point font and the padding,
    // never wider than one line.
    static double roomButtonWidth(const std::string& name, double lineWidth);
    void setSelectDeviceArray(JVActivatorDeviceModels entries);
    // Found and not added: listed under their own heading, each with the
    // add mark; a tap on one moves it to the end of the added devices.
    void setUnselectDeviceArray(JVActivatorDeviceModels entries);
    const JVActivatorDeviceModels& selectDeviceArray() const { return m_selected; }
    const JVActivatorDeviceModels& unselectDeviceArray() const { return m_unselected; }
    void addUnselectedDevice(std::size_t index);
    void setRoomArray(std::vector<std::shared_ptr<JarvoSmartRoomModel>> rooms) { m_rooms = std::move(rooms); }
    void setBackSearchListVC(bool value) { m_backSearchList = value; }
    void setFromSearchList(bool value) { m_fromSearchList = value; }
    void setDelegate(std::weak_ptr<JVNearbyDeviceAddViewControllerDelegate> d) { m_delegate = std::move(d); }

    // What the user chose, before done.
    void renameDevice(const std::string& devId, const std::string& name);
    void selectRoom(const std::string& devId, std::int64_t roomId);
    std::int64_t selectedRoom(const std::string& devId) const;
    void doneButtonAction();
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;
    // Calls sent and not yet answered.
    std::size_t runningCalls() const { return m_running; }

    // The gateway's panel under the sub-device radar this page came from;
    // done and back return there.
    std::shared_ptr<UIViewController> gatewayPanel() const;

    // The table: the added devices, each a section (its row, then its rooms
    // when the home has any), the heading, then the devices not added.
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void infoCell_didChangeName(JVNearbyDeviceAddInfoCell& cell, const std::string& name) override;
    void roomCell_didSelectRoom(JVNearbyDeviceAddRoomCell& cell, const std::shared_ptr<JarvoSmartRoomModel>& room) override;

private:
    void reloadList();
    std::string shownName(const JVActivatorDeviceModel& entry) const;
    const JVActivatorDeviceModelPtr* entryAt(long section) const;
    void sendChanges(std::int64_t homeId);
    void callEnded(const std::optional<NSError>& error);
    void addDeviceFinish();

    JVActivatorDeviceModels m_selected;
    JVActivatorDeviceModels m_unselected;
    std::vector<std::shared_ptr<JarvoSmartRoomModel>> m_rooms;
    bool m_backSearchList { false };
    bool m_fromSearchList { false };
    std::weak_ptr<JVNearbyDeviceAddViewControllerDelegate> m_delegate;
    std::map<std::string, std::string> m_names;
    std::map<std::string, std::int64_t> m_roomChoice;
    std::size_t m_running { 0 };
    bool m_finishing { false };
    std::vector<NSError> m_failures;
    std::shared_ptr<UITableView> m_list;
    std::shared_ptr<UIButton> m_done;
    // Over the card's foot: fades the rows out under the done button.
    std::shared_ptr<UIView> m_footer;
};
