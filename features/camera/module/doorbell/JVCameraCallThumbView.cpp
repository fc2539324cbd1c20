/*
 * Shows a doorbell picture or, in its place, a small icon with a line of text. setThumbImageUrl
 * starts the load, and its completion chooses the state through setCellStatus, which switches the
 * subviews built in the constructor.
 */
#include "features/camera/module/doorbell/JVCameraCallThumbView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"


JVCameraCallThumbView::JVCameraCallThumbView(const CGRect& frame)
    : UIView(frame)
{
    double w = frame.size.width;
    setBackgroundColor(UIColor::colorWithRed(57 / 255.0, 59 / 255.0, 67 / 255.0));
    layer()->setBorderWidth(1);
    layer()->setBorderColor(UIColor::colorWithWhite(1, 0.16));
    m_loadImageView = std::make_shared<UIImageView>();
    // Centred across the width: a 160-point view puts the 16-point icon at x = 72.
    m_loadImageView->setFrame({ (w - 16) / 2, 68, 16, 16 });
    m_loadImageView->setHidden(true);
    addSubview(m_loadImageView);
    m_imageView = std::make_shared<UIImageView>();
    m_imageView->setFrame({ 0, 0, w, frame.size.height });
    m_imageView->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_imageView->setClipsToBounds(true);
    m_imageView->setHidden(true);
    // Added after the icon, so it covers the icon when both are visible.
    addSubview(m_imageView);
    m_tipsLabel = std::make_shared<UILabel>();
    m_tipsLabel->setFont(UIFont::systemFontOfSize(12));
    m_tipsLabel->setTextColor(UIColor::colorWithWhite(1, 0.2));
    m_tipsLabel->setTextAlignment(NSTextAlignment::Center);
    m_tipsLabel->setFrame({ 0, 96, w, 16 });
    addSubview(m_tipsLabel);
}

void JVCameraCallThumbView::setCellStatus(int status)
{
    m_status = status;
    // Both pictures are hidden first and each state shows its own: 0 loading, 1 loaded, 2 failed.
    // Another value leaves both hidden and the text as it was.
    m_loadImageView->setHidden(true);
    m_imageView->setHidden(true);
    if (status == 0) {
        m_loadImageView->setHidden(false);
        m_loadImageView->setImage(jv_ipc_panel_imageNamed("jv_camera_call_loading"));
        m_tipsLabel->setText(jv_localized("ipc_doorbell_pic_load_txt"));
    } else if (status == 2) {
        m_loadImageView->setHidden(false);
        m_loadImageView->setImage(jv_ipc_panel_imageNamed("jv_camera_call_fail"));
        m_tipsLabel->setText(jv_localized("ipc_doorbell_pic_load_fail_txt"));
    } else if (status == 1) {
        m_tipsLabel->setText("");
        m_imageView->setHidden(false);
    }
}

void JVCameraCallThumbView::setThumbImageUrl(const std::string& url)
{
    m_url = url;
    m_imageView->setHidden(false);
    // Drops the previous picture so it is not shown while the new one loads.
    m_imageView->setImage(nullptr);
    // Held weakly so a load in progress does not keep the view alive; the view must be owned by a
    // shared pointer when this is called.
    std::weak_ptr<JVCameraCallThumbView> weak = sharedFromThis<JVCameraCallThumbView>();
    jv_setImageWithURL(m_imageView, url, nullptr, 0,
        [weak](UIImagePtr image, const std::optional<NSError>& error, JVWebImageCacheType) {
            auto self = weak.lock();
            if (!self)
                return;
            // An error counts as failure even if a picture came with it.
            if (!image || error) {
                self->setCellStatus(2);
                return;
            }
            self->setCellStatus(1);
            self->m_imageView->setImage(image);
        });
}
