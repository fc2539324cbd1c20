#pragma once
// JVSelectedGatewayAlertView: the sheet in which the user picks the
// gateway that searches for sub-devices: one row per gateway of the home
// with its picture from the cloud, its name and room, and a mark, or an
// "Offline" badge for a gateway that cannot be picked. The row confirmed
// last is marked again the next time (by its place in the list); Done
// reports the pick and the previous one, Cancel (or a tap on the cover)
// reports no pick, the previous one and that it was cancelled.
//
//   alert->setGwArr(gateways);          // JarvoSmartDeviceModel, in row order
//   alert->setDelegate(self);
//   alert->showSelectedGatewayView();   // slides up from the bottom
//
// Identifiers: "gateway_row_<devId>", "gateway_offline_<devId>",
// "gateway_done", "gateway_cancel".
//
// Thread rule: main thread only.

#include <memory>
#include <vector>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

class JVSelectedGatewayAlertViewDelegate {
public:
    virtual ~JVSelectedGatewayAlertViewDelegate() = default;
    virtual void selectedGateway_frontModel_fromCancle(const std::shared_ptr<JarvoSmartDeviceModel>& chosen,
        const std::shared_ptr<JarvoSmartDeviceModel>& previous, bool cancelled) = 0;
};

class JVSelectedGatewayAlertItemView : public UIControl {
    JV_CLASS(JVSelectedGatewayAlertItemView, UIControl)
public:
    void build(double width, double height);
    void setDeviceModel(const std::shared_ptr<JarvoSmartDeviceModel>& model);
    const std::shared_ptr<JarvoSmartDeviceModel>& deviceModel() const { return m_model; }
    void setIsSelected(bool selected);
    bool isSelected() const { return m_selected; }
    bool isOnline() const { return m_model && m_model->isOnline(); }
    std::shared_ptr<UIImageView> iconView() const { return m_icon; }

private:
    std::shared_ptr<JarvoSmartDeviceModel> m_model;
    bool m_selected { false };
    double m_height { 0 };
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_name, m_room, m_offline;
    std::shared_ptr<UIImageView> m_mark;
};

class JVSelectedGatewayAlertView : public UIView {
    JV_CLASS(JVSelectedGatewayAlertView, UIView)
public:
    void build();
    void setDelegate(std::weak_ptr<JVSelectedGatewayAlertViewDelegate> delegate) { m_delegate = std::move(delegate); }
    void setGwArr(std::vector<std::shared_ptr<JarvoSmartDeviceModel>> gateways);
    void setIsManuNeed(bool manual) { m_manual = manual; }
    bool isShow() const { return m_isShow; }
    void showSelectedGatewayView();
    void showSelectedGatewayAlertView();
    void dismissFromSuperview();
    void alertDismissFromSuperview();
    // A tap on a row: an online gateway becomes the pick.
    void touchWithItemView(std::size_t row);
    void sureBtnClick();
    void cancleBtnClick();
    const std::vector<std::shared_ptr<JVSelectedGatewayAlertItemView>>& items() const { return m_items; }

private:
    void show(bool sheet);
    void finish(bool cancelled);
    std::shared_ptr<JarvoSmartDeviceModel> modelAt(std::optional<std::size_t> row) const;

    std::weak_ptr<JVSelectedGatewayAlertViewDelegate> m_delegate;
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> m_gateways;
    std::vector<std::shared_ptr<JVSelectedGatewayAlertItemView>> m_items;
    std::optional<std::size_t> m_select, m_front;
    bool m_manual { false };
    bool m_isShow { false };
    double m_fittingHeight { 0 };
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIScrollView> m_box;
    std::shared_ptr<UIView> m_line, m_line1;
    std::shared_ptr<UIButton> m_cancel, m_sure;
    std::shared_ptr<UIControl> m_cover;
};
