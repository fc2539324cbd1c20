#pragma once
// JarvoSmartCameraSwitchWifiInputCell: a labelled entry of the Wi-Fi
// switch's password page, once for the network's name and once for its
// password. A password cell hides what is typed until its eye is pressed.
// Every edit is reported with the field's whole text.
//
//   cell->setIsPassword(true);
//   cell->setOnTextChanged([](const std::string& text) { ... });
//   cell->render();
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/lists/UITableViewCell.h"

class UIButton;
class UILabel;
class UITextField;

class JarvoSmartCameraSwitchWifiInputCell : public UITableViewCell {
    JV_CLASS(JarvoSmartCameraSwitchWifiInputCell, UITableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "inputCell";

    JarvoSmartCameraSwitchWifiInputCell();
    void setIsPassword(bool password) { m_isPassword = password; }
    bool isPassword() const { return m_isPassword; }
    void setOnTextChanged(std::function<void(const std::string&)> handler) { m_onTextChanged = std::move(handler); }
    // Applies isPassword: the label, hidden entry and the eye.
    void render();
    void textFieldTextChanged();
    // The eye: shows or hides the password.
    void switchSecureTextEntry();
    std::shared_ptr<UILabel> nameLabel() const { return m_nameLabel; }
    std::shared_ptr<UITextField> inputTextField() const { return m_inputTextField; }
    std::shared_ptr<UIButton> showPwdButton() const { return m_showPwdButton; }
    void layoutSubviews() override;

private:
    bool m_isPassword { false };
    bool m_wired { false };
    std::function<void(const std::string&)> m_onTextChanged;
    std::shared_ptr<UILabel> m_nameLabel;
    std::shared_ptr<UITextField> m_inputTextField;
    std::shared_ptr<UIButton> m_showPwdButton;
};
