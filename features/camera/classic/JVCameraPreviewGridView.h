#pragma once
// JVCameraPreviewGridView: a grid of the classic panel's function buttons,
// `perRow` to a row, two rows in view (more scroll), addressed by their
// image names. A finger going down asks the delegate first (permission
// checks); lifting it reports the action with the button's new on/off
// state. A button marked as lacking permission ignores the lift.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "features/camera/classic/JVClassicFunctions.h"
#include "platform/uikit/controls/UIButton.h"

class JVCameraPreviewGridView;

class JVCameraPreviewGridViewDelegate {
public:
    virtual ~JVCameraPreviewGridViewDelegate() = default;
    virtual void gridView_willTapAction(JVCameraPreviewGridView&, const std::string& action, const std::string& imageName) = 0;
    virtual void gridView_didTapAction(JVCameraPreviewGridView&, const std::string& action, const std::string& imageName,
        bool isSelect) = 0;
};

class JVCameraPreviewGridView : public UIView {
    JV_CLASS(JVCameraPreviewGridView, UIView)
public:
    JVCameraPreviewGridView(const CGRect& frame, std::size_t perRow);
    void setItems(std::vector<JVClassicGridItem> items);
    const std::vector<JVClassicGridItem>& items() const { return m_items; }
    void setDelegate(std::weak_ptr<JVCameraPreviewGridViewDelegate> d) { m_delegate = std::move(d); }

    void setAllButtonEnable(bool enabled);
    void enableButton(const std::string& imageName, bool enabled);
    void selectButton(const std::string& imageName, bool selected = true);
    void setPermission(const std::string& imageName, bool permitted, bool selected);
    bool isSelected(const std::string& imageName) const;
    bool isEnabled(const std::string& imageName) const;
    bool hasPermission(const std::string& imageName) const;
    std::shared_ptr<UIButton> buttonNamed(const std::string& imageName) const;
    // A user's press on the button named so: down, then up inside.
    void press(const std::string& imageName);

    void layoutSubviews() override;

private:
    struct Cell {
        JVClassicGridItem item;
        std::shared_ptr<UIButton> button;
        bool selected { false };
        bool permitted { true };
    };
    Cell* cell(const std::string& imageName);
    const Cell* cell(const std::string& imageName) const;
    void touchDown(std::size_t index);
    void touchUp(std::size_t index);

    std::size_t m_perRow;
    std::vector<JVClassicGridItem> m_items;
    std::vector<Cell> m_cells;
    std::weak_ptr<JVCameraPreviewGridViewDelegate> m_delegate;
};
