/*
 * Builds one labelled text entry that serves as either a name or a password row. The constructor
 * creates the views, and render then applies the chosen kind and connects the controls on its
 * first call. After that, edits go to the owner's handler, while the eye button's selected state
 * decides whether a password is readable. Setting the kind alone changes nothing on screen until
 * render runs.
 */
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiInputCell.h"

#include "features/camera/settings/JarvoSmartCameraSettingImages.h"
#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "foundation/blocks/UIControlBlocksKit.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JarvoSmartCameraSwitchWifiInputCell);

JarvoSmartCameraSwitchWifiInputCell::JarvoSmartCameraSwitchWifiInputCell()
{
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(config->contentColor());
    contentView()->setBackgroundColor(config->contentColor());
    m_nameLabel = std::make_shared<UILabel>();
    m_nameLabel->setFont(UIFont::systemFontOfSize(16));
    m_nameLabel->setTextColor(config->textColor());
    m_inputTextField = std::make_shared<UITextField>();
    m_inputTextField->setFont(UIFont::systemFontOfSize(16));
    m_inputTextField->setTextColor(config->textColor());
    // Entry starts hidden, and render lifts this for a name cell.
    m_inputTextField->setSecureTextEntry(true);
    m_showPwdButton = std::make_shared<UIButton>();
    m_showPwdButton->setImage(ipc_setting_imageNamed("ipc_wifi_pwd_hidden"), UIControlStateNormal);
    m_showPwdButton->setImage(ipc_setting_imageNamed("ipc_wifi_pwd_show"), UIControlStateSelected);
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_nameLabel, m_inputTextField, m_showPwdButton })
        contentView()->addSubview(v);
}

void JarvoSmartCameraSwitchWifiInputCell::render()
{
    // Wired here, not in the constructor: the handlers hold the cell weakly.
    if (!m_wired) {
        // Render may run again whenever the kind changes; without this flag each run would add the
        // handlers once more. A weak pointer to the cell can't be had in the constructor, as no
        // shared pointer owns the cell yet.
        m_wired = true;
        std::weak_ptr<JarvoSmartCameraSwitchWifiInputCell> weak = weakFromThis<JarvoSmartCameraSwitchWifiInputCell>();
        bk_addEventHandler(*m_inputTextField, [weak](UIControl&) {
            if (auto self = weak.lock())
                self->textFieldTextChanged();
        }, UIControlEventEditingChanged);
        bk_addEventHandler(*m_showPwdButton, [weak](UIControl&) {
            if (auto self = weak.lock())
                self->switchSecureTextEntry();
        }, UIControlEventTouchUpInside);
    }
    m_nameLabel->setText(jv_localized(m_isPassword ? "wifi_ssid_hint_password" : "wifi_ssid_hint_name"));
    // Takes the eye's state into account, so rendering again does not hide a password the user has
    // chosen to show.
    m_inputTextField->setSecureTextEntry(m_isPassword && !m_showPwdButton->isSelected());
    m_showPwdButton->setHidden(!m_isPassword);
    setNeedsLayout();
}

void JarvoSmartCameraSwitchWifiInputCell::textFieldTextChanged()
{
    if (m_onTextChanged)
        m_onTextChanged(m_inputTextField->text());
}

void JarvoSmartCameraSwitchWifiInputCell::switchSecureTextEntry()
{
    // The button is flipped first, because the next line reads its new state: selected means
    // readable.
    m_showPwdButton->setSelected(!m_showPwdButton->isSelected());
    m_inputTextField->setSecureTextEntry(!m_showPwdButton->isSelected());
}

void JarvoSmartCameraSwitchWifiInputCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    CGRect b = contentView()->bounds();
    double scale = JV_ScreenWidth() / 375.0;
    // The label keeps its natural width; the entry takes the rest up to the eye.
    CGSize name = m_nameLabel->sizeThatFits(CGSize { b.size.width, b.size.height });
    m_nameLabel->setFrame(CGRect { 16 * scale, (b.size.height - name.height) / 2, name.width, name.height });
    // With a scale of 1, a cell 375 wide and a label 40 wide, the entry runs from 72 to 319. The
    // eye takes 335 to 359, which leaves a gap of 16 between them.
    double left = 16 * scale + name.width + 16 * scale;
    double right = b.size.width - 56 * scale;
    // A long label can push left past right; the width then stops at 0 instead of going negative.
    m_inputTextField->setFrame(CGRect { left, 0, std::max(0.0, right - left), b.size.height });
    double eye = 24 * scale;
    m_showPwdButton->setFrame(CGRect { b.size.width - 16 * scale - eye, (b.size.height - eye) / 2, eye, eye });
}
