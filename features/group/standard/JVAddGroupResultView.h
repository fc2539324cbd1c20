#pragma once
// JVAddGroupResultView: the card a gateway-group save ends with when some
// devices failed, in a window of its own over the app at the alert level:
// the title, a list of first the devices whose removal failed
// ("group_device_delete_fail"), then those whose adding failed
// ("group_device_add_fail"), each with its icon, home and room, and a
// confirm button. From six devices on the list scrolls. The button or a
// touch on the dimmed backdrop fades the card out in 0.3 s; the done block
// then runs once.
//
//   auto card = std::make_shared<JVAddGroupResultView>();
//   card->showWithTitle(title, addFailures, deleteFailures, [weak] { ... });
//
// Thread-safety: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "platform/uikit/view/UIView.h"
#include "sdk/device/Service/JVDeviceGroupService.h"

class UIControl;
class UIWindow;

// One failed device: its icon, name, home and room, and why in red.
class JVAddGroupResultCell : public UITableViewCell {
    JV_CLASS(JVAddGroupResultCell, UITableViewCell)
public:
    static constexpr const char* kIdentifier = "resultCellIdentifiy";

    JVAddGroupResultCell();
    void configureWithModel(const JarvoSmartGroupDevListModel& model, const std::string& subTitle);
    void layoutSubviews() override;
    std::shared_ptr<UIImageView> iconView() const { return m_icon; }
    std::shared_ptr<UILabel> titleLabel() const { return m_title; }
    std::shared_ptr<UILabel> roomLabel() const { return m_room; }
    std::shared_ptr<UILabel> subTitleLabel() const { return m_subTitle; }

private:
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_title, m_room, m_subTitle;
};

class JVAddGroupResultView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
    JV_CLASS(JVAddGroupResultView, UIView)
public:
    static constexpr double kFadeSeconds = 0.3;
    // 114 + 67 a device up to five devices, 449 from six on (the list scrolls).
    static double cardHeightFor(std::size_t failures);

    void showWithTitle(const std::string& title, const std::vector<JarvoSmartGroupDevListModel>& addFailures,
        const std::vector<JarvoSmartGroupDevListModel>& deleteFailures, std::function<void()> done);
    void hide();
    // Gone at once, with no fade and no done block (its owner is going).
    void dismissNow();
    bool isShowing() const { return m_showing; }
    const std::vector<JarvoSmartGroupDevListModel>& failureAddList() const { return m_failureAddList; }
    const std::vector<JarvoSmartGroupDevListModel>& failureDeleteList() const { return m_failureDeleteList; }
    std::shared_ptr<UITableView> tableView() const { return m_tableView; }
    std::shared_ptr<UIWindow> overlayWindow() const { return m_window; }
    std::shared_ptr<UIView> titleLine() const { return m_titleLine; }

    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long tableView_numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 67.0; }

private:
    void build(const std::string& title);
    void tearDown();

    std::vector<JarvoSmartGroupDevListModel> m_failureAddList, m_failureDeleteList;
    std::function<void()> m_doneBlock;
    std::shared_ptr<UIWindow> m_window;
    std::weak_ptr<UIWindow> m_previousKey;
    std::shared_ptr<UIControl> m_touchLayer;
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<UIView> m_titleLine;
    bool m_showing { false };
};
