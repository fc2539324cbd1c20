#pragma once
// JVSceneIndexNaviBarRightView: the right of the Smart tab's top bar,
// 112 x 44: the multi-camera button (shown by the owner's showIPC), the
// speech button (only while a voice engine says it is enabled) and the
// add button in the theme's colour. Each calls the owner's block.
//
//   auto right = std::make_shared<JVSceneIndexNaviBarRightView>(ipc, mic, add);
//   right->showIPC(home holds enough cameras);
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "platform/uikit/controls/UIImageView.h"

class UIButton;

// An icon that answers touches 8 points beyond its bounds.
class JVSceneIndexNaviTouchableImageView : public UIImageView {
    JV_CLASS(JVSceneIndexNaviTouchableImageView, UIImageView)
public:
    static constexpr double kTouchMargin = 8;
    using UIImageView::UIImageView;
    bool pointInside(CGPoint point, const UIEvent* event) const override;
};

class JVSceneIndexNaviBarRightView : public UIView {
    JV_CLASS(JVSceneIndexNaviBarRightView, UIView)
public:
    static constexpr double kTouchMargin = 10;

    JVSceneIndexNaviBarRightView(std::function<void()> ipcBlock = nullptr, std::function<void()> micBlock = nullptr,
        std::function<void()> addBlock = nullptr);

    void showIPC(bool show);
    void IPCAction();
    void micAction();
    void rightAction();

    const std::shared_ptr<JVSceneIndexNaviTouchableImageView>& ipcIconImageView() const { return m_ipc; }
    const std::shared_ptr<JVSceneIndexNaviTouchableImageView>& micView() const { return m_mic; }
    const std::shared_ptr<UIButton>& addButton() const { return m_add; }

    bool pointInside(CGPoint point, const UIEvent* event) const override;
    void layoutSubviews() override;

private:
    std::function<void()> m_ipcBlock, m_micBlock, m_addBlock;
    std::shared_ptr<JVSceneIndexNaviTouchableImageView> m_ipc, m_mic;
    std::shared_ptr<UIButton> m_add;
};
