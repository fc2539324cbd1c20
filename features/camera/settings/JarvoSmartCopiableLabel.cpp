/*
 * Long-press copying for one label: makeCopiable installs the recognizer, whose callback runs
 * longPress to open the menu, and the chosen item returns through performMenuAction to customCopy.
 */
#include "features/camera/settings/JarvoSmartCopiableLabel.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/gestures/UILongPressGestureRecognizer.h"
#include "platform/uikit/pasteboard/UIPasteboard.h"

JV_REGISTER_CLASS(JarvoSmartCopiableLabel);

namespace {

// Only the address serves, as the key of the mark that makeCopiable leaves on a label; the value
// is not read.
const char kCopiablePress = 0;

} // namespace

JarvoSmartCopiableLabel::JarvoSmartCopiableLabel()
{
    setUserInteractionEnabled(true);
}

void JarvoSmartCopiableLabel::makeCopiable(JarvoSmartCopiableLabel& label)
{
    label.setUserInteractionEnabled(true);
    if (label.hasAttached(&kCopiablePress))
        return;
    label.setAttached(&kCopiablePress, true);
    auto press = std::make_shared<UILongPressGestureRecognizer>();
    // The label keeps the recognizer and the recognizer keeps this callback, so a strong pointer
    // here would keep the label alive for good.
    std::weak_ptr<JarvoSmartCopiableLabel> weak = label.weakFromThis<JarvoSmartCopiableLabel>();
    press->addTarget([weak](UIGestureRecognizer& g) {
        auto target = weak.lock();
        // A long press also reports later states; acting on Began alone opens the menu once per
        // press.
        if (target && g.state() == UIGestureRecognizerState::Began)
            target->longPress();
    });
    label.addGestureRecognizer(press);
}

void JarvoSmartCopiableLabel::longPress()
{
    becomeFirstResponder();
    auto& menu = UIMenuController::sharedMenuController();
    menu.setMenuItems({ { jv_localized("jv_copy"), kCopyAction } });
    if (!menu.isMenuVisible())
        menu.showMenuFromView_rect(*this, bounds());
}

void JarvoSmartCopiableLabel::customCopy()
{
    if (!text().empty())
        UIPasteboard::generalPasteboard().setString(text());
}

void JarvoSmartCopiableLabel::performMenuAction(const std::string& action)
{
    if (action == kCopyAction)
        customCopy();
}
