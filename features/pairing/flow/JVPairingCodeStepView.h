#pragma once
// JVAActivatorQRScanView: the device-code step (9) of the cellular flows.
// The user scans the code on the device's label, or types it; the add
// button hands the field's text to the flow as it stands, which binds the
// device. The view takes any non-empty text: it neither parses nor checks
// a code. The add button follows the text only when editing ends (Done,
// another control taking the focus) or the flow puts a code in.
//
//   auto step = JVAActivatorQRScanView::make();
//   step->setOnScan([weak] { ... scanner ... step->updateInputContentandNextBtnEnable(code); });
//   step->setOnNext([weak](const std::string& code) { ... bind ... });
//
// Thread rule: main queue.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"

class JVAActivatorQRScanView : public UIView {
    JV_CLASS(JVAActivatorQRScanView, UIView)
public:
    // Made whole: its controls' actions hold it weakly.
    static std::shared_ptr<JVAActivatorQRScanView> make();
    // Shows the code (nothing for an empty one) and enables the add
    // button exactly when there is one.
    void updateInputContentandNextBtnEnable(const std::string& code);
    std::string content() const { return m_field->text(); }
    bool isNextEnabled() const { return m_next->isEnabled(); }
    std::shared_ptr<UIView> contentView() const { return m_card; }
    void setOnScan(std::function<void()> scan) { m_onScan = std::move(scan); }
    void setOnNext(std::function<void(const std::string& code)> next) { m_onNext = std::move(next); }
    void layoutSubviews() override;

private:
    void build();
    std::shared_ptr<UIView> m_card;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIButton> m_scan;
    std::shared_ptr<UILabel> m_hint;
    std::shared_ptr<UITextField> m_field;
    std::shared_ptr<UIView> m_line;
    std::shared_ptr<UIButton> m_next;
    std::function<void()> m_onScan;
    std::function<void(const std::string&)> m_onNext;
};
