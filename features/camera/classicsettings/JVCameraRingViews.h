#pragma once
// The ring unit page's views. JVCameraRingEmptyView: no unit bound yet,
// an icon, a line and an add button that tells its delegate.
// JVCameraRingViewCell: the volume row, quiet and loud icons either side
// of a 1-100 slider that reports only when the finger lifts.
// JVCameraRingUnbindCell: the row that unbinds the unit.
//
//   empty->setDelegate(page);
//   cell->setHandler([](int volume) { ... }); cell->setVolume(40);
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISlider.h"
#include "platform/uikit/lists/UITableViewCell.h"

class JVCameraRingEmptyView;

class JVCameraRingEmptyViewDelegate {
public:
    virtual ~JVCameraRingEmptyViewDelegate() = default;
    virtual void didClickedPair(JVCameraRingEmptyView& view) = 0;
};

class JVCameraRingEmptyView : public UIView {
    JV_CLASS(JVCameraRingEmptyView, UIView)
public:
    explicit JVCameraRingEmptyView(const CGRect& frame);
    void setDelegate(std::weak_ptr<JVCameraRingEmptyViewDelegate> d) { m_delegate = std::move(d); }
    std::shared_ptr<UIImageView> iconImageView() const { return m_icon; }
    std::shared_ptr<UILabel> titleLabel() const { return m_title; }
    std::shared_ptr<UIButton> pairButton() const { return m_pair; }

private:
    std::weak_ptr<JVCameraRingEmptyViewDelegate> m_delegate;
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIButton> m_pair;
};

class JVCameraRingViewCell : public UITableViewCell {
    JV_CLASS(JVCameraRingViewCell, UITableViewCell)
public:
    using Handler = std::function<void(int volume)>;
    JVCameraRingViewCell();
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Moves the slider without reporting.
    void setVolume(int volume);
    void sliderAction();
    std::shared_ptr<UIImageView> lowImageView() const { return m_low; }
    std::shared_ptr<UIImageView> highImageView() const { return m_high; }
    std::shared_ptr<UISlider> slider() const { return m_slider; }

private:
    Handler m_handler;
    std::shared_ptr<UIImageView> m_low, m_high;
    std::shared_ptr<UISlider> m_slider;
};

class JVCameraRingUnbindCell : public UITableViewCell {
    JV_CLASS(JVCameraRingUnbindCell, UITableViewCell)
public:
    JVCameraRingUnbindCell();
    std::shared_ptr<UILabel> unbindLabel() const { return m_unbind; }

private:
    std::shared_ptr<UILabel> m_unbind;
};
