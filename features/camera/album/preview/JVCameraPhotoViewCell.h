#pragma once
// JVCameraPhotoPreviewView and JVCameraPhotoViewCell: the album pager's
// page of one snapshot. The picture fits the page's width (a tall one
// starts at the top and scrolls, a wide one is centred), zooms from 1 to 3
// by pinch or double tap (about the tapped point; a second double tap
// zooms back), and a single tap hides or shows the pager's bars.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "features/camera/album/preview/JVPhotoPreviewCell.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/scroll/UIScrollView.h"

class JVCameraPhotoPreviewView : public UIView, public UIScrollViewDelegate {
    JV_CLASS(JVCameraPhotoPreviewView, UIView)
public:
    static constexpr double kMaximumZoom = 3;

    JVCameraPhotoPreviewView() = default;
    // Builds the views; once held by a shared pointer.
    void setUp();

    const std::shared_ptr<UIScrollView>& scrollView() const { return m_scroll; }
    const std::shared_ptr<UIView>& imageContainerView() const { return m_container; }
    const std::shared_ptr<UIImageView>& imageView() const { return m_image; }
    std::function<void()> singleTapGestureBlock;

    void recoverSubviews();
    void resizeSubviews();
    // A double tap at `point` (the image view's coordinates).
    void doubleTapAt(CGPoint point);
    void layoutSubviews() override;

    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) override { return m_container; }
    void scrollViewWillBeginZooming(UIScrollView& scrollView, UIView*) override;
    void scrollViewDidZoom(UIScrollView& scrollView) override;

private:
    void refreshImageContainerViewCenter();

    std::shared_ptr<UIScrollView> m_scroll;
    std::shared_ptr<UIView> m_container;
    std::shared_ptr<UIImageView> m_image;
    std::shared_ptr<UITapGestureRecognizer> m_singleTap, m_doubleTap;
};

class JVCameraPhotoViewCell : public JVPhotoPreviewCell {
    JV_CLASS(JVCameraPhotoViewCell, JVPhotoPreviewCell)
public:
    JVCameraPhotoViewCell() = default;
    const std::shared_ptr<JVCameraPhotoPreviewView>& previewView() const { return m_preview; }
    void recoverSubviews();
    void configSubviews() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<JVCameraPhotoPreviewView> m_preview;
};
