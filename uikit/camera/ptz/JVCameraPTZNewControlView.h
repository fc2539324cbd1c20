#pragma once
// JVCameraPTZNewControlView: the round PTZ pad of the live page with its
// zoom-in, zoom-out and add-point buttons (the page attaches their actions
// and hides those it does not need). A direction the camera does not list
// in rangeOfPTZConfig lights nothing and starts nothing; every release
// sends stopPTZ, also after a refused press.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"

class JVCameraPTZNewControlView;

class JVCameraPTZNewControlViewDelegate {
public:
    virtual ~JVCameraPTZNewControlViewDelegate() = default;
    // 1 right, 2 left, 4 up, 8 down.
    virtual void startPTZWithDirection(unsigned tag) = 0;
    virtual void stopPTZ() = 0;
    // The direction values the camera supports ("0" up, "2" right, "4"
    // down, "6" left); nullopt: not answered.
    virtual std::optional<std::vector<std::string>> configPTZControl(JVCameraPTZNewControlView& pad)
    {
        (void)pad;
        return std::nullopt;
    }
};

class JVCameraPTZNewControlView : public UIView {
    JV_CLASS(JVCameraPTZNewControlView, UIView)
public:
    explicit JVCameraPTZNewControlView(const CGRect& frame = {});

    std::shared_ptr<JVCameraPTZNewControlViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<JVCameraPTZNewControlViewDelegate> d);
    void fetchPTZConfig();
    // nullopt allows every direction.
    const std::optional<std::vector<std::string>>& rangeOfPTZConfig() const { return m_range; }
    void setRangeOfPTZConfig(std::optional<std::vector<std::string>> range) { m_range = std::move(range); }
    void disableDirection(int tag);
    void enableAllDirection();
    void directionButtonTouchDownAction(UIButton& button);
    void directionButtonTouchUpAction(UIButton& button);

    std::shared_ptr<UIImageView> panelView() const { return m_panel; }
    std::shared_ptr<UIImageView> highlihgtImage() const { return m_highlight; }
    const std::vector<std::shared_ptr<UIButton>>& directionButtons() const { return m_buttons; }
    std::shared_ptr<UIButton> addButton() const { return m_add; }
    std::shared_ptr<UIButton> zoomInButton() const { return m_zoomIn; }
    std::shared_ptr<UIButton> zoomOutButton() const { return m_zoomOut; }

    void layoutSubviews() override;

private:
    void attach();

    std::weak_ptr<JVCameraPTZNewControlViewDelegate> m_delegate;
    std::optional<std::vector<std::string>> m_range;
    std::shared_ptr<UIImageView> m_panel;
    std::shared_ptr<UIImageView> m_highlight;
    std::vector<std::shared_ptr<UIButton>> m_buttons;
    std::shared_ptr<UIButton> m_add;
    std::shared_ptr<UIButton> m_zoomIn;
    std::shared_ptr<UIButton> m_zoomOut;
    bool m_attached { false };
};
