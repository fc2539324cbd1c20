#include "features/camera/settings/JarvoSmartCopiableLabel.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/gestures/UILongPressGestureRecognizer.h"
#include "platform/uikit/pasteboard/UIPasteboard.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JarvoSmartCopiableLabel);

namespace {

const char kCopiablePress = 0;

} // namespace

JarvoSmartCopiableLabel::JarvoSmartCopiableLabel()
{
    setUserInteractionEnabled(true);
}

void JarvoSmartCopiableLabel::makeCopiable(UILabel& label)
{
    label.setUserInteractionEnabled(true);
    if (label.hasAttached(&kCopiablePress))
        return;
    label.setAttached(&kCopiablePress, true);
    auto press = std::make_shared<UILongPressGestureRecognizer>();
    std::weak_ptr<UILabel> weak = label.weakFromThis<UILabel>();
    press->addTarget([weak](UIGestureRecognizer& g) {
        auto target = weak.lock();
        if (target && g.state() == UIGestureRecognizerState::Began)
            showCopyChoice(*target);
    });
    label.addGestureRecognizer(press);
}

void JarvoSmartCopiableLabel::showCopyChoice(UILabel& label)
{
    std::weak_ptr<UILabel> weak = label.weakFromThis<UILabel>();
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler("", "", nullptr,
        JVAlertViewStyle::ActionSheet, { jv_localized("jv_copy") }, jv_localized("cancel"),
        [weak](const JVAlertView::Ptr&, long index) {
            auto target = weak.lock();
            if (target && index == 1)
                copyText(*target);
        });
}

void JarvoSmartCopiableLabel::copyText(const UILabel& label)
{
    if (!label.text().empty())
        UIPasteboard::generalPasteboard().setString(label.text());
}
