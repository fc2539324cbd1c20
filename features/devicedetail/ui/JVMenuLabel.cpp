#include "features/devicedetail/ui/JVMenuLabel.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/pasteboard/UIPasteboard.h"

std::shared_ptr<JVMenuLabel> JVMenuLabel::make()
{
    auto label = std::make_shared<JVMenuLabel>();
    label->setUserInteractionEnabled(true);
    // One tap opens the menu, not only a long press.
    std::weak_ptr<JVMenuLabel> weak = label;
    label->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->longPress();
    }));
    return label;
}

void JVMenuLabel::longPress()
{
    becomeFirstResponder();
    auto& menu = UIMenuController::sharedMenuController();
    menu.setMenuItems({ { jv_localized("jv_copy"), kCopyAction } });
    if (!menu.isMenuVisible())
        menu.showMenuFromView_rect(*this, bounds());
}

void JVMenuLabel::customCopy()
{
    // A label's text is never nil here; an empty one has nothing to copy.
    if (!text().empty())
        UIPasteboard::generalPasteboard().setString(text());
}

void JVMenuLabel::performMenuAction(const std::string& action)
{
    if (action == kCopyAction)
        customCopy();
}
