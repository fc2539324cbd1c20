#pragma once
// JVNearbyDeviceListHeaderView: the head of one group on the found-device
// list: the top of the group's white box (its lower edge cut off, so only
// the top corners show rounded), the group's title by the kind of its
// first device, and its Add, which asks the delegate to add what is
// ticked in the group.
//
//   auto header = JVNearbyDeviceListHeaderView::headerViewWithTableView(table);
//   header->setListModel(group);
//   header->setDelegate(weakPage);
//
// Thread rule: main thread only.

#include <memory>
#include <string>

#include "features/pairing/result/JVAHeaderSectionBaseView.h"
#include "sdk/activator/search/JVSearchActivatorModels.h"

class UIButton;
class UILabel;
class JVNearbyDeviceListHeaderView;

class JVNearbyDeviceListHeaderViewDelegate {
public:
    virtual ~JVNearbyDeviceListHeaderViewDelegate() = default;
    virtual void headerView_didClickBtnWithModel(JVNearbyDeviceListHeaderView&, const JVSearchActivatorDeviceListModel&) {}
};

class JVNearbyDeviceListHeaderView : public JVAHeaderSectionBaseView {
    JV_CLASS(JVNearbyDeviceListHeaderView, JVAHeaderSectionBaseView)
public:
    explicit JVNearbyDeviceListHeaderView(std::string reuseIdentifier);
    static std::shared_ptr<JVNearbyDeviceListHeaderView> initWithReuseIdentifier(std::string reuseIdentifier);
    static std::shared_ptr<JVNearbyDeviceListHeaderView> headerViewWithTableView(UITableView& tableView);
    // 80 on the 375-point design.
    static double headerViewHeight();

    // A group's title by the kind of its first device: Wi-Fi (HomeKit
    // too), gateways, Bluetooth (every Bluetooth and mesh kind), a
    // sub-device group by its first device's name; other kinds and an
    // empty group keep the title shown.
    static std::optional<std::string> titleOfGroup(const JVSearchActivatorDeviceListModel& group);

    void setListModel(const JVSearchActivatorDeviceListModel& group);
    const JVSearchActivatorDeviceListModel& listModel() const { return m_listModel; }
    void setDelegate(std::weak_ptr<JVNearbyDeviceListHeaderViewDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<UIButton> addBtn() const { return m_addBtn; }
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UIView> boxView() const { return m_boxView; }
    void addBtnClick();

    void layoutSubviews() override;

private:
    void build();

    JVSearchActivatorDeviceListModel m_listModel;
    std::weak_ptr<JVNearbyDeviceListHeaderViewDelegate> m_delegate;
    std::shared_ptr<UIView> m_boxView;
    std::shared_ptr<UIButton> m_addBtn;
    std::shared_ptr<UILabel> m_titleLabel;
};
