#pragma once
// The rows of the settings page, each drawn from its row's custom data:
//
//   JVDeviceDetailHeaderTableViewCell  {"icon", "name", "room"}: icon, name
//                                      and, when a room name is given, the
//                                      room line; the pen and the arrow
//                                      unless "hideArrow".
//   JVDeviceDetailItemCell             {"name", "detail", "hideArrow"}
//   (the partner services' paged grid is JVDeviceDetailGridCell)
//   JVDeviceDetailFooterCell           {"title"}: the one removal button.
//   JVDeviceDetailOfflineRemindTableViewCell {"name", "devId", "on"}: the
//                                      offline reminder's switch; a change
//                                      reads the reminder text, then writes
//                                      the switch; a failed write turns the
//                                      switch back and shows the error.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/table/JVTableViewCell.h"

class JVDeviceDetailHeaderTableViewCell : public JVTableViewCell {
    JV_CLASS(JVDeviceDetailHeaderTableViewCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    std::shared_ptr<UILabel> nameLabel() const { return m_name; }
    std::shared_ptr<UILabel> roomLabel() const { return m_room; }
    std::shared_ptr<UIImageView> iconView() const { return m_icon; }
    // The pen says the name and picture can be edited; it goes with the arrow.
    static constexpr const char* kPen = "cell_view_pen";
    std::shared_ptr<UIImageView> penView() const { return m_pen; }
    std::shared_ptr<UIImageView> arrowView() const { return m_arrow; }
    std::shared_ptr<UIView> lineView() const { return m_line; }

private:
    std::shared_ptr<UIImageView> m_icon, m_arrow, m_pen;
    std::shared_ptr<UILabel> m_name, m_room;
    std::shared_ptr<UIView> m_line;
};

class UIActivityIndicatorView;

class JVDeviceDetailItemCell : public JVTableViewCell {
    JV_CLASS(JVDeviceDetailItemCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    std::shared_ptr<UILabel> titleLabel() const { return m_title; }
    std::shared_ptr<UILabel> detailLabel() const { return m_detail; }
    std::shared_ptr<UIImageView> arrowView() const { return m_arrow; }
    // A row's mark at its right edge, 22 points: the picture named by the
    // row's "mark" (with "markTinted", a template in the theme's colour),
    // or with "spinning" a small grey activity indicator.
    std::shared_ptr<UIImageView> markView() const { return m_mark; }
    std::shared_ptr<UIActivityIndicatorView> spinnerView() const { return m_spinner; }

private:
    std::shared_ptr<UILabel> m_title, m_detail;
    std::shared_ptr<UIImageView> m_arrow;
    std::shared_ptr<UIImageView> m_mark;
    std::shared_ptr<UIActivityIndicatorView> m_spinner;
};

class JVDeviceInfoService;
class UISwitch;

class JVDeviceDetailOfflineRemindTableViewCell : public JVTableViewCell {
    JV_CLASS(JVDeviceDetailOfflineRemindTableViewCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    std::shared_ptr<UISwitch> switchBtn() const { return m_switch; }
    std::shared_ptr<UILabel> titleLabel() const { return m_title; }
    // Told of each write that held, with the new state.
    void setOnChange(std::function<void(bool)> block) { m_onChange = std::move(block); }
    void switchChanged();
    bool inFlight() const { return m_inFlight; }

private:
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UISwitch> m_switch;
    std::shared_ptr<JVDeviceInfoService> m_service;
    std::function<void(bool)> m_onChange;
    std::string m_devId;
    bool m_inFlight { false };
};

class JVDeviceDetailFooterCell : public JVTableViewCell {
    JV_CLASS(JVDeviceDetailFooterCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    std::shared_ptr<UILabel> titleLabel() const { return m_title; }

private:
    std::shared_ptr<UILabel> m_title;
};
