#pragma once
// JXDeviceTimerListViewController: the category timer list: the cloud
// timers a device, sub-device, group or mesh group keeps under one timer
// category, read anew each time the screen shows. A row's switch turns its
// timer on or off (back, with the cloud's error, when refused); a swipe
// deletes it; a tap opens it on the detail screen and the add button a new
// one there while fewer than 30 are listed. A mesh target whose timers
// cannot run is veiled for good by JXMaskView.
//
//   auto list = std::make_shared<JXDeviceTimerListViewController>();
//   list->setDevId(devId); list->setCategory("schedule"); list->setConfig(points);
//   nav->pushViewController(list, true);
//
// After each successful load, switch and delete it posts
// KNotificationLinkageTimeUpdate.
//
// Thread-safety: main thread; the timer facade answers on the main queue
// and its blocks hold the screen weakly.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/timer/category/JXDeviceTimerListView.h"
#include "features/timer/list/JVTimerListEmptyView.h"
#include "platform/foundation/Value.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JarvoSmartTimer;
class JXMaskView;

class JXDeviceTimerListViewController : public JXBaseViewController,
                                        public JXDeviceTimerListViewDelegate,
                                        public JXDeviceTimerListViewDataSource,
                                        public JXTimerListDelagate,
                                        public JVTimerListEmptyViewDelegate {
    JV_CLASS(JXDeviceTimerListViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr std::size_t kTimerLimit = 30;
    // A group's member device ids; the default asks the group's device list.
    using MemberLister = std::function<void(const std::string& groupId,
        std::function<void(std::vector<std::string>)> success, std::function<void()> failure)>;

    JXDeviceTimerListViewController();

    void setIsGroup(bool isGroup) { m_isGroup = isGroup; }
    void setGwId(std::string v) { m_gwId = std::move(v); }
    void setDevId(std::string v) { m_devId = std::move(v); }
    void setGroupId(std::string v) { m_groupId = std::move(v); }
    void setCategory(std::string v) { m_category = std::move(v); }
    void setRepeat(std::string v) { m_repeat = std::move(v); }
    // The panel's data-point descriptions; non-dictionaries are skipped.
    void setConfig(const Value& config) { m_config = config; }
    void setTimerConfig(const Value& config) { m_timerConfig = config; }
    void setMemberLister(MemberLister lister) { m_memberLister = std::move(lister); }

    bool isGroup() const { return m_isGroup; }
    const std::string& gwId() const { return m_gwId; }
    const std::string& devId() const { return m_devId; }
    const std::string& groupId() const { return m_groupId; }
    const std::string& category() const { return m_category; }
    const Value& timerConfig() const { return m_timerConfig; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    std::shared_ptr<JXDeviceTimerListView> listView();
    std::shared_ptr<JarvoSmartTimer> timerService();
    std::shared_ptr<JVTimerListEmptyView> emptyView() const { return m_emptyView; }
    // Null until the mask is laid.
    std::shared_ptr<JXMaskView> maskView() const { return m_maskView; }

    // JXDeviceTimerListViewDataSource
    const JXTimerList& list() const override { return m_list; }
    void setList(JXTimerList list) override { m_list = std::move(list); }
    const std::map<std::string, JVDeviceProperty>& propertyDict() const override { return m_propertyDict; }
    void setPropertyDict(std::map<std::string, JVDeviceProperty> p) override { m_propertyDict = std::move(p); }

    // JXTimerListDelagate, JVTimerListEmptyViewDelegate
    void reloadData() override;
    void updateTimerStatus(JVTimerModel& timer, UISwitch& switcher) override;
    void addBtnPressed() override;

    // JXDeviceTimerListViewDelegate
    void deviceListView(JXDeviceTimerListView& view, const std::shared_ptr<JVTimerModel>& timer) override;
    void addDeviceTimer(JXDeviceTimerListView& view) override;
    void removeDeviceTimer(JXDeviceTimerListView& view, const std::shared_ptr<JVTimerModel>& timer,
        const NSIndexPath& path) override;

private:
    void initProperty();
    void initTopBarView();
    void showMaskViewIfNeed();
    void layMask();
    void showList();
    void openDetail(const std::optional<JVTimerModel>& timer);
    std::vector<JVDeviceProperty> properties() const;

    bool m_isGroup { false };
    std::string m_gwId, m_devId, m_groupId, m_category, m_repeat;
    Value m_config = Value::array();
    Value m_timerConfig = Value::dict();
    JXTimerList m_list;
    // Loads may overlap (the screen reappears while one is on its way):
    // only the latest one's answer is shown.
    std::uint64_t m_load { 0 };
    std::map<std::string, JVDeviceProperty> m_propertyDict;
    std::shared_ptr<JXDeviceTimerListView> m_listView;
    std::shared_ptr<JarvoSmartTimer> m_timerService;
    std::shared_ptr<JXMaskView> m_maskView;
    std::shared_ptr<JVTimerListEmptyView> m_emptyView;
    MemberLister m_memberLister;
};
