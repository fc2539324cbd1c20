#pragma once
// JVBleAlertLimitView: the two-step Bluetooth card: first allow the app to
// use Bluetooth in the system settings (a picture of the setting, a prompt
// and the settings link), then switch the system Bluetooth on.
// updateContent(YES) shows the first step as done (grey, no link).
//
// Thread-safety: main thread only.

#include "uikit/permission/JVBleAlertView.h"

class JVBleTopItemView;
class UIImageView;
class UILabel;

class JVBleAlertLimitView : public JVBleAlertView {
    JV_CLASS(JVBleAlertLimitView, JVBleAlertView)
public:
    static std::shared_ptr<JVBleAlertLimitView> initWithWidth(double width);

    void updateContent(bool allowed);
    // Opens the app's own page in the system settings.
    void gotoAppSetting();

    double fittingHeight() const override;
    void layoutSubviews() override;

    std::shared_ptr<UILabel> goSettingLabel() const { return m_goSetting; }
    std::shared_ptr<UIImageView> arrowView() const { return m_arrow; }
    std::shared_ptr<JVBleTopItemView> topItemView() const { return m_topItem; }

protected:
    void setupUI() override;

private:
    std::shared_ptr<JVBleTopItemView> m_topItem;
    std::shared_ptr<UIImageView> m_bleBg;
    std::shared_ptr<UILabel> m_openShare;
    std::shared_ptr<UILabel> m_shareText;
    std::shared_ptr<UILabel> m_goSetting;
    std::shared_ptr<UIImageView> m_arrow;
    std::shared_ptr<UIView> m_line;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UIView> m_bottom;
};
