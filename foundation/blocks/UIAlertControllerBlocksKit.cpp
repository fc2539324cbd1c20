#include "foundation/blocks/UIAlertControllerBlocksKit.h"

#include "platform/foundation/NSBundle.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

const char kProxyKey = 0;

std::string localized(std::string_view word)
{
    return NSBundle::mainBundle()->localizedStringForKey(word, "", "");
}

long addButton(UIAlertController& alert, std::string title, UIAlertActionStyle style, Task handler)
{
    auto proxy = jv_delegate(alert);
    long index = long(alert.actions().size());
    // Weak: the alert owns its actions.
    std::weak_ptr<UIAlertController> weak = alert.weakFromThis<UIAlertController>();
    auto action = UIAlertAction::actionWithTitle(std::move(title), style, [weak, index](UIAlertAction&) {
        auto shown = weak.lock();
        if (!shown)
            return;
        auto p = jv_delegate(*shown);
        p->alertView_clickedButtonAtIndex(*shown, index);
        p->alertView_didDismissWithButtonIndex(*shown, index);
    });
    if (!alert.addAction(action))
        return -1;
    proxy->setHandler_forButtonAtIndex(std::move(handler), index);
    return index;
}

std::shared_ptr<UIViewController> topViewController()
{
    auto window = UIWindow::keyWindow();
    auto top = window ? std::dynamic_pointer_cast<UIViewController>(window->rootViewController()) : nullptr;
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

} // namespace

std::shared_ptr<UIAlertController> bk_alertViewWithTitle(std::string title)
{
    return bk_alertViewWithTitle_message(std::move(title), "");
}

std::shared_ptr<UIAlertController> bk_alertViewWithTitle_message(std::string title, std::string message)
{
    auto alert = UIAlertController::alertControllerWithTitle(std::move(title), std::move(message),
        UIAlertControllerStyle::Alert);
    jv_delegate(*alert);
    return alert;
}

std::shared_ptr<UIAlertController> bk_actionSheetWithTitle(std::optional<std::string> title)
{
    auto sheet = UIAlertController::alertControllerWithTitle(std::move(title), std::nullopt,
        UIAlertControllerStyle::ActionSheet);
    jv_delegate(*sheet);
    return sheet;
}

std::shared_ptr<JVAlertViewDelegate> jv_delegate(UIAlertController& alert)
{
    if (auto proxy = alert.attached<std::shared_ptr<JVAlertViewDelegate>>(&kProxyKey); proxy && *proxy)
        return *proxy;
    auto proxy = std::make_shared<JVAlertViewDelegate>();
    alert.setAttached(&kProxyKey, proxy);
    return proxy;
}

long bk_addButtonWithTitle_handler(UIAlertController& alert, std::string title, Task handler)
{
    return addButton(alert, std::move(title), UIAlertActionStyle::Default, std::move(handler));
}

long bk_setDestructiveButtonWithTitle_handler(UIAlertController& alert, std::string title, Task handler)
{
    return addButton(alert, std::move(title), UIAlertActionStyle::Destructive, std::move(handler));
}

long bk_setCancelButtonWithTitle_handler(UIAlertController& alert, std::optional<std::string> title, Task handler)
{
    long index = bk_cancelButtonIndex(alert);
    if (index < 0) {
        std::string text = title && !title->empty() ? *title : localized("Cancel");
        return addButton(alert, std::move(text), UIAlertActionStyle::Cancel, std::move(handler));
    }
    // The platform takes one cancel button only.
    jv_delegate(alert)->setHandler_forButtonAtIndex(std::move(handler), index);
    return index;
}

void bk_setHandler_forButtonAtIndex(UIAlertController& alert, Task handler, long index)
{
    jv_delegate(alert)->setHandler_forButtonAtIndex(std::move(handler), index);
}

Task bk_handlerForButtonAtIndex(UIAlertController& alert, long index)
{
    return jv_delegate(alert)->handlerForButtonAtIndex(index);
}

long bk_cancelButtonIndex(const UIAlertController& alert)
{
    const auto& actions = alert.actions();
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (actions[i]->style() == UIAlertActionStyle::Cancel)
            return long(i);
    return -1;
}

Task bk_cancelBlock(UIAlertController& alert)
{
    return bk_handlerForButtonAtIndex(alert, bk_cancelButtonIndex(alert));
}

void bk_setCancelBlock(UIAlertController& alert, Task block)
{
    long index = bk_cancelButtonIndex(alert);
    if (block && index < 0 && alert.preferredStyle() == UIAlertControllerStyle::Alert) {
        bk_setCancelButtonWithTitle_handler(alert, std::nullopt, std::move(block));
        return;
    }
    bk_setHandler_forButtonAtIndex(alert, std::move(block), index);
}

std::shared_ptr<UIAlertController> bk_showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_handler(
    std::string title, std::string message, std::optional<std::string> cancelButtonTitle,
    const std::vector<std::string>& otherButtonTitles, JVAlertViewDelegate::DismissBlock handler)
{
    if ((!cancelButtonTitle || cancelButtonTitle->empty()) && otherButtonTitles.empty())
        cancelButtonTitle = localized("Dismiss");
    auto alert = bk_alertViewWithTitle_message(std::move(title), std::move(message));
    if (cancelButtonTitle && !cancelButtonTitle->empty())
        addButton(*alert, *cancelButtonTitle, UIAlertActionStyle::Cancel, nullptr);
    for (const auto& other : otherButtonTitles)
        addButton(*alert, other, UIAlertActionStyle::Default, nullptr);
    if (handler)
        jv_delegate(*alert)->setJv_didDismissBlock(std::move(handler));
    if (auto top = topViewController())
        top->presentViewController(alert, true);
    return alert;
}
