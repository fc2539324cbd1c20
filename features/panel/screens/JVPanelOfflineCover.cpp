/*
 * The label is built once, detached and styled; showing it attaches it if needed, then sets its
 * visibility and raises it, so the same cover serves repeated online and offline changes.
 */
#include "features/panel/screens/JVPanelOfflineCover.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"

namespace JVPanelOfflineCover {

std::shared_ptr<UILabel> make(CGRect frame)
{
    auto cover = std::make_shared<UILabel>();
    cover->setFrame(frame);
    cover->setBackgroundColor(UIColor::colorWithHex(0x000000, 0.6));
    cover->setText(jv_localized("title_device_offline"));
    cover->setFont(UIFont::systemFontOfSize(14));
    cover->setTextColor(UIColor::whiteColor());
    cover->setTextAlignment(NSTextAlignment::Center);
    return cover;
}

void show(UIView& screen, const std::shared_ptr<UILabel>& cover, bool offline)
{
    if (!cover)
        return;
    cover->setHidden(!offline);
    // Attach only when this screen isn't already the parent, so repeated calls don't add it again.
    if (cover->superview().get() != &screen)
        screen.addSubview(cover);
    screen.bringSubviewToFront(cover.get());
}

} // namespace JVPanelOfflineCover
