/*
 * Builds the call screens' buttons in make() and places picture and title by hand at each layout
 * pass.
 */
#include "features/camera/module/doorbell/JVCameraCallButton.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"

JV_REGISTER_CLASS(JVCameraCallButton);

JVCameraCallButton::JVCameraCallButton() = default;

std::shared_ptr<JVCameraCallButton> JVCameraCallButton::make(const std::string& image, const std::string& titleKey,
    double fontSize)
{
    auto button = std::make_shared<JVCameraCallButton>();
    button->setImage(jv_ipc_panel_imageNamed(image), UIControlStateNormal);
    // The same picture is set for both states, so a press does not change it.
    button->setImage(jv_ipc_panel_imageNamed(image), UIControlStateHighlighted);
    button->setTitle(jv_localized(titleKey), UIControlStateNormal);
    button->setTitleColor(UIColor::colorWithWhite(1, 0.8), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(fontSize));
    button->setBackgroundColor(UIColor::clearColor());
    return button;
}

void JVCameraCallButton::layoutSubviews()
{
    // The base layout runs first; the frames set below then override its placement.
    UIButton::layoutSubviews();
    CGRect b = bounds();
    if (auto image = imageView()) {
        CGSize size = image->image() ? image->image()->size() : CGSize {};
        // Starts 20 points above the button's top edge, so clipping to bounds would cut the
        // picture.
        image->setFrame({ (b.size.width - size.width) / 2, -20, size.width, size.height });
    }
    if (auto title = titleLabel()) {
        title->sizeToFit();
        CGSize size = title->frame().size;
        // Keeps 6 points below the title: height 64 and a 14-point title give y = 44.
        title->setFrame({ (b.size.width - size.width) / 2, b.size.height - 6 - size.height, size.width, size.height });
    }
}
