#include "features/camera/cloud/views/JVCameraCloudStateView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"

JV_REGISTER_CLASS(JVCameraCloudStateView);

JVCameraCloudStateView::JVCameraCloudStateView(const CGRect& frame)
    : UIView(frame)
{
    setBackgroundColor(UIColor::blackColor());
    m_image = std::make_shared<UIImageView>(jv_ipc_panel_imageNamed("jv_camera_cloud_event_noData"));
    m_label = std::make_shared<UILabel>();
    m_label->setTextColor(UIColor::whiteColor());
    m_label->setFont(UIFont::systemFontOfSize(15));
    m_label->setTextAlignment(NSTextAlignment::Center);
    m_button = std::make_shared<UIButton>();
    m_button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(15));
    m_button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_button->layer()->setBorderWidth(1);
    m_button->layer()->setBorderColor(UIColor::colorWithWhite(1, 0.45));
    m_button->layer()->setCornerRadius(19);
    m_button->setHidden(true);
    // The button lives inside this view.
    m_button->addTarget([this](UIControl&) { btnAction(); }, UIControlEventTouchUpInside);
    m_button->setAccessibilityIdentifier("jarvo_ipc_cloud_state_button");
    addSubview(m_image);
    addSubview(m_label);
    addSubview(m_button);
}

void JVCameraCloudStateView::setServiceState(std::uint64_t state)
{
    m_state = state;
    auto show = [&](const char* text, const char* button) {
        m_label->setText(jv_localized(text));
        m_button->setHidden(!button);
        if (button)
            m_button->setTitle(jv_localized(button), UIControlStateNormal);
    };
    switch (state) {
    case 0: show("ipc_cloudstorage_status_off", "ipc_cloud_subscribe_now"); break;
    case 1: show("ipc_cloudstorage_noDataTips", nullptr); break;
    case 3: show("ipc_live_page_cstorage_expired", "ipc_cstorage_button_renew"); break;
    default: break;
    }
    setNeedsLayout();
}

void JVCameraCloudStateView::btnAction()
{
    if (m_action)
        m_action();
}

void JVCameraCloudStateView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect b = bounds();
    CGSize picture = m_image->image() ? m_image->image()->size() : CGSize { 80, 80 };
    double cx = b.size.width / 2, cy = b.size.height / 2 - 45;
    m_image->setFrame({ cx - picture.width / 2, cy - picture.height / 2, picture.width, picture.height });
    CGSize text = m_label->sizeThatFits({ b.size.width - 30, 40 });
    double labelTop = cy + picture.height / 2 + 12;
    m_label->setFrame({ cx - text.width / 2, labelTop, text.width, text.height });
    m_button->setFrame({ cx - 80, labelTop + text.height + 20, 160, 38 });
}
