#pragma once
// JVBleAlertNormalView: the one-step Bluetooth card: the tip bar, then
// "switch Bluetooth on" beside a picture of the system switch.
//
// Thread-safety: main thread only.

#include "uikit/permission/JVBleAlertView.h"

class JVBleTopItemView;
class UIImageView;
class UILabel;

class JVBleAlertNormalView : public JVBleAlertView {
    JV_CLASS(JVBleAlertNormalView, JVBleAlertView)
public:
    static std::shared_ptr<JVBleAlertNormalView> initWithWidth(double width);

    double fittingHeight() const override;
    void layoutSubviews() override;

    std::shared_ptr<JVBleTopItemView> topItemView() const { return m_topItem; }
    std::shared_ptr<UILabel> titleLabel() const { return m_title; }
    std::shared_ptr<UIImageView> iconView() const { return m_icon; }

protected:
    void setupUI() override;

private:
    std::shared_ptr<JVBleTopItemView> m_topItem;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UIView> m_bottom;
};
