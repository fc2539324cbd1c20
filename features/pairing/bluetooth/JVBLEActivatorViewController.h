#pragma once
// JVBLEActivatorViewController: the Bluetooth pairing page. It listens for
// unpaired Bluetooth LE devices nearby, names each new one from the cloud
// (one lookup per device, each bounded in time; a device the cloud cannot
// name takes the "jv_new_device" text), lists them and pairs the one the user picks into
// the current home. A device the cloud says is already bound goes to the
// result page among the failures; Bluetooth turned off shows the tips.
//
//   nav->pushViewController(std::make_shared<JVBLEActivatorViewController>(), true);
//
// Thread rule: the page on the main queue; the device map lives on the
// page's own serial queue, where the lookups wait, and reaches the list
// on the main queue as a copy.

#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/NSIndexPath.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "sdk/activator/JVAddDeviceService.h"
#include "sdk/ble/codec/JVBLEAdvModel.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "uikit/base/JXBaseViewController.h"

// The pulsing rings over the Bluetooth picture while the page scans.
// The scan pulse: three rings grow from the picture to 4.2 times its size
// and fade, a second apart, round and round.
class JVBLEScanView : public UIView {
    JV_CLASS(JVBLEScanView, UIView)
public:
    static constexpr const char* kPulseKey = "plulsing";
    static constexpr int kRings = 3;
    static constexpr double kPulseSeconds = 3;
    JVBLEScanView();
    void layoutSubviews() override;
    const std::vector<std::shared_ptr<CALayer>>& rings() const { return m_rings; }

private:
    std::shared_ptr<CALayer> m_container;
    std::vector<std::shared_ptr<CALayer>> m_rings;
};

// The Bluetooth-off overlay: a dimmed screen with the tip and its button;
// any tap hides it.
class JVBLETipsView : public UIControl {
    JV_CLASS(JVBLETipsView, UIControl)
public:
    static std::shared_ptr<JVBLETipsView> make();
    // The card in the app's language, its lettering drawn in.
    static std::string cardPicture();
    void show();
    void hide();
    bool isShowing() const { return m_showing; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> m_card;
    std::shared_ptr<UIButton> m_button;
    bool m_showing { false };
};

// What a device row asks of its page: pair the device of that row.
class JVBLEActivatorCellDelegate {
public:
    virtual ~JVBLEActivatorCellDelegate() = default;
    virtual void activeDevice(const NSIndexPath& indexPath) = 0;
};

// One device to add: its name and, at the right, the add label; a tap on
// the label pairs the row's device as a tap on the row does.
class JVBLEActivatorCell : public UITableViewCell {
    JV_CLASS(JVBLEActivatorCell, UITableViewCell)
public:
    static constexpr const char* kIdentifier = "JVBLEActivatorCellIdentifier";
    JVBLEActivatorCell() : JVBLEActivatorCell(UITableViewCellStyle::Default, kIdentifier) { }
    JVBLEActivatorCell(UITableViewCellStyle style, std::string reuseIdentifier);

    void setDelegate(std::weak_ptr<JVBLEActivatorCellDelegate> delegate) { m_delegate = std::move(delegate); }
    void setItem_name(const NSIndexPath& indexPath, const std::string& name);
    const NSIndexPath& indexPath() const { return m_indexPath; }
    std::shared_ptr<UILabel> addLabel() const { return m_addLabel; }
    void layoutSubviews() override;

private:
    std::weak_ptr<JVBLEActivatorCellDelegate> m_delegate;
    NSIndexPath m_indexPath;
    std::shared_ptr<UILabel> m_addLabel;
};

class JVBLEActivatorViewController : public JXBaseViewController, public JVBLEActivatorCellDelegate,
                                     public UITableViewDataSource, public UITableViewDelegate {
    JV_CLASS(JVBLEActivatorViewController, JXBaseViewController)
public:
    static constexpr double kRowHeight = 48;
    static constexpr double kHeaderHeight = 60;

    struct Entry {
        JVDeviceConfigInfo config;
        JVBLEAdvModel advModel;
        bool state { false };
    };

    JVBLEActivatorViewController();
    ~JVBLEActivatorViewController() override;

    // The lookups' client; tests point it at their own request.
    void setAddService(std::shared_ptr<JVAddDeviceService> service) { m_addService = std::move(service); }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // kNotificationBLEUnActiveDeviceUpdate's records, from any thread.
    void updateDevice(const Value& advertisements);
    void blePowerdOff();
    // Pairs the device of that row; one at a time.
    void activeDevice(const NSIndexPath& indexPath) override;
    void activeSuccess(const JarvoSmartDeviceModel& device);
    void activeFailure(const std::optional<NSError>& error);

    std::shared_ptr<JVBLEScanView> scanView() const { return m_scanView; }
    const std::vector<Entry>& list() const { return m_list; }
    std::shared_ptr<JVBLETipsView> bleTipsView() const { return m_bleTipsView; }
    std::shared_ptr<UITableView> tableView() const { return m_tableView; }

    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& tableView, long section) override;
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    bool isPairing() const { return m_pairing; }

private:
    void reloadRows();
    // A device paired here leaves the list for good.
    void removeEntry(const std::string& uuid);
    std::shared_ptr<JVAddDeviceService> addService();

    std::shared_ptr<DispatchQueue> m_internQueue;
    // Touched only on m_internQueue.
    std::map<std::string, Entry> m_config;
    std::vector<std::string> m_order;
    // Paired here: a scan heard before the pairing may still name them.
    std::set<std::string> m_paired;

    std::vector<Entry> m_list;
    std::shared_ptr<JVAddDeviceService> m_addService;
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<UIView> m_scanPicture;
    std::shared_ptr<JVBLEScanView> m_scanView;
    std::shared_ptr<UILabel> m_scanLabel;
    std::shared_ptr<JVBLETipsView> m_bleTipsView;
    bool m_pairing { false };
};
