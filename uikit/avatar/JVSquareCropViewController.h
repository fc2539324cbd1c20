#pragma once
// JVSquareCropViewController: the image cropper of avatar picking, locked
// to a square: the picture fills the screen (aspect-fit) under a square
// box that starts as the largest centred square and can be dragged; Done
// cuts that square out of the picture, Cancel leaves.
//
//   auto cropper = JVSquareCropViewController::initWithCroppingStyle_image(JVCropViewCroppingStyle::Default, image);
//   cropper->setDelegate(self);
//   presentViewController(cropper, false);
//
// The settings the avatar screens apply (square preset, ratio locked and
// not reset, no ratio picker) are this cropper's only mode; they are kept
// as values so callers can set them as they would on any cropper.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/graphics/UIImage.h"

class JVSquareCropViewController;
class UIImageView;

enum class JVCropViewCroppingStyle { Default = 0, Circular = 1 };
enum class JVCropViewControllerAspectRatioPreset { Original = 0, Square = 1 };

class JVCropViewControllerDelegate {
public:
    virtual ~JVCropViewControllerDelegate() = default;
    virtual void cropViewController_didCropToImage_withRect_angle(JVSquareCropViewController& cropper,
        const UIImagePtr& image, CGRect cropRect, long angle)
    {
        (void)cropper, (void)image, (void)cropRect, (void)angle;
    }
    // Not answered: the cropper dismisses itself.
    virtual bool respondsToDidFinishCancelled() const { return false; }
    virtual void cropViewController_didFinishCancelled(JVSquareCropViewController& cropper, bool cancelled)
    {
        (void)cropper, (void)cancelled;
    }
};

class JVSquareCropViewController : public UIViewController {
    JV_CLASS(JVSquareCropViewController, UIViewController)
public:
    JVSquareCropViewController() = default;
    static std::shared_ptr<JVSquareCropViewController> initWithCroppingStyle_image(JVCropViewCroppingStyle style,
        UIImagePtr image);

    std::shared_ptr<JVCropViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<JVCropViewControllerDelegate> d) { m_delegate = std::move(d); }
    UIImagePtr image() const { return m_image; }

    JVCropViewControllerAspectRatioPreset aspectRatioPreset() const { return m_preset; }
    void setAspectRatioPreset(JVCropViewControllerAspectRatioPreset p) { m_preset = p; }
    bool aspectRatioLockEnabled() const { return m_lock; }
    void setAspectRatioLockEnabled(bool v) { m_lock = v; }
    bool aspectRatioLockDimensionSwapEnabled() const { return m_swap; }
    void setAspectRatioLockDimensionSwapEnabled(bool v) { m_swap = v; }
    bool resetAspectRatioEnabled() const { return m_resetRatio; }
    void setResetAspectRatioEnabled(bool v) { m_resetRatio = v; }
    bool aspectRatioPickerButtonHidden() const { return m_pickerHidden; }
    void setAspectRatioPickerButtonHidden(bool v) { m_pickerHidden = v; }

    // In the picture's points; always a square inside the picture.
    CGRect cropRect() const { return m_cropRect; }
    void setCropRect(CGRect rect);
    void done();
    void cancel();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    CGRect imageFrameInView() const;
    void moveBy(CGPoint viewDelta);

    UIImagePtr m_image;
    std::weak_ptr<JVCropViewControllerDelegate> m_delegate;
    std::shared_ptr<UIImageView> m_imageView;
    std::shared_ptr<UIView> m_box;
    CGRect m_cropRect;
    JVCropViewControllerAspectRatioPreset m_preset { JVCropViewControllerAspectRatioPreset::Square };
    bool m_lock { true };
    bool m_swap { true };
    bool m_resetRatio { false };
    bool m_pickerHidden { true };
    bool m_finished { false };
};
