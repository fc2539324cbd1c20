#pragma once
// JVCameraButton: one function button of the classic panel's grid, an icon
// over its title. It handles its own touches: a finger down shades it and
// tells the delegate (which may withdraw the permission before the finger
// lifts); the lift flips the on/off flag, recolours a two-state item and
// reports the new flag, unless the button lacks permission.
//
//   auto b = std::make_shared<JVCameraButton>(CGRect {}, item);
//   b->setDelegate(grid);
//   b->selectButton();   // blue, currentSelected()
//
// Thread-safety: main thread only.

#include <memory>

#include "features/camera/classic/JVClassicFunctions.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

class JVCameraButton;

class JVCameraButtonDelegate {
public:
    virtual ~JVCameraButtonDelegate() = default;
    virtual void touchesBegin(JVCameraButton& button) = 0;
    virtual void touchesEnded_isSelect(JVCameraButton& button, bool isSelect) = 0;
};

class JVCameraButton : public UIControl {
    JV_CLASS(JVCameraButton, UIControl)
public:
    JVCameraButton(const CGRect& frame, JVCameraButtonModel item);

    const JVCameraButtonModel& item() const { return m_item; }
    const std::shared_ptr<UIImageView>& imageView() const { return m_imageView; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_titleLabel; }
    bool currentSelected() const { return m_currentSelected; }
    bool noPermission() const { return m_noPermission; }
    void setDelegate(std::weak_ptr<JVCameraButtonDelegate> d) { m_delegate = std::move(d); }

    void selectButton();
    void unSelectButton();
    void disableButton();
    void enableButton();
    void setPermission_isSelect(bool hasPermission, bool isSelect);

    // The colour the title and icon show now.
    UIColorPtr lookColor() const { return m_titleLabel->textColor(); }

    void layoutSubviews() override;
    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    void touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    void touchesCancelled(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;

    static constexpr unsigned kNormalColor = 0x494947;
    static constexpr unsigned kSelectedColor = 0x1585FB;
    static constexpr unsigned kPressedBackground = 0xF0F0F0;

private:
    void paint(UIColorPtr color);

    JVCameraButtonModel m_item;
    std::shared_ptr<UIImageView> m_imageView;
    std::shared_ptr<UILabel> m_titleLabel;
    bool m_currentSelected { false };
    bool m_noPermission { false };
    std::weak_ptr<JVCameraButtonDelegate> m_delegate;
};
