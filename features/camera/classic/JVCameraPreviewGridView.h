#pragma once
// JVCameraPreviewGridView: a grid of the classic panel's function buttons,
// `perRow` to a row, two rows in view; further rows scroll into view. The
// buttons are addressed by their image names. A finger going down asks the
// delegate first (permission checks); lifting it reports the action with
// the button's new on/off state. A button marked as lacking permission
// ignores the lift. Hairline separators stay put behind the scrolling
// buttons.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "features/camera/classic/JVCameraButton.h"
#include "features/camera/classic/JVClassicFunctions.h"
#include "platform/uikit/scroll/UIScrollView.h"

class JVCameraPreviewGridView;

class JVCameraPreviewGridViewDelegate {
public:
    virtual ~JVCameraPreviewGridViewDelegate() = default;
    virtual void gridView_willTapAction(JVCameraPreviewGridView&, const std::string& action, const std::string& imageName) = 0;
    virtual void gridView_didTapAction(JVCameraPreviewGridView&, const std::string& action, const std::string& imageName,
        bool isSelect) = 0;
};

class JVCameraPreviewGridView : public UIView, public JVCameraButtonDelegate {
    JV_CLASS(JVCameraPreviewGridView, UIView)
public:
    JVCameraPreviewGridView(const CGRect& frame, std::size_t perRow);
    // Items already shown keep their on/off and permission state.
    void setItems(std::vector<JVCameraButtonModel> items);
    const std::vector<JVCameraButtonModel>& items() const { return m_items; }
    const std::vector<std::shared_ptr<JVCameraButton>>& buttons() const { return m_buttons; }
    const std::shared_ptr<UIScrollView>& scrollView() const { return m_scrollView; }
    void setDelegate(std::weak_ptr<JVCameraPreviewGridViewDelegate> d) { m_delegate = std::move(d); }

    void setAllButtonEnable(bool enabled);
    void setOtherButtonsEnable_except(bool enabled, const std::string& imageName);
    void setButtons_enable(const std::vector<std::string>& imageNames, bool enabled);
    void enableButton(const std::string& imageName, bool enabled);
    void selectButton(const std::string& imageName, bool selected = true);
    void setPermissonWithName_isOn_isSelect(const std::string& imageName, bool permitted, bool selected);
    bool isSelected(const std::string& imageName) const;
    bool isEnabled(const std::string& imageName) const;
    bool hasPermission(const std::string& imageName) const;
    // The first button whose item has this image name, or null.
    std::shared_ptr<JVCameraButton> getButtonByName(const std::string& imageName) const;
    // A user's press on the button named so: down, then up.
    void press(const std::string& imageName);

    void layoutSubviews() override;
    void drawRect(const CGRect& rect) override;

    void touchesBegin(JVCameraButton& button) override;
    void touchesEnded_isSelect(JVCameraButton& button, bool isSelect) override;

    static constexpr unsigned kSeparatorColor = 0xDBDBDB;

private:
    void setEnabled(JVCameraButton& button, bool enabled);

    std::size_t m_perRow;
    std::vector<JVCameraButtonModel> m_items;
    std::vector<std::shared_ptr<JVCameraButton>> m_buttons;
    std::shared_ptr<UIScrollView> m_scrollView;
    std::weak_ptr<JVCameraPreviewGridViewDelegate> m_delegate;
};
