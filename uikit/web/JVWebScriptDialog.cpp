/*
 * Turns a page's script request into an alert whose buttons carry the completion back to the page.
 * The request's kind picks the title, the buttons and the text field; the answer comes later, when
 * a button's handler calls the completion with a yes or no and an optional text.
 */
#include "uikit/web/JVWebScriptDialog.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UITextField.h"

bool JVWebScriptDialog::present(UIViewController& screen, const WKScriptDialog& dialog, WKWebView::DialogCompletion done,
    const std::optional<std::string>& alertTitle)
{
    // A text request puts its message in the title and leaves the body empty; the other kinds do
    // the reverse. A confirm stays untitled even when alertTitle is given.
    auto alert = UIAlertController::alertControllerWithTitle(
        dialog.kind == WKScriptDialogKind::Prompt ? std::optional<std::string>(dialog.message)
            : dialog.kind == WKScriptDialogKind::Alert ? alertTitle
                                                        : std::nullopt,
        dialog.kind == WKScriptDialogKind::Prompt ? std::string() : dialog.message, UIAlertControllerStyle::Alert);
    if (dialog.kind == WKScriptDialogKind::Alert) {
        alert->addAction(UIAlertAction::actionWithTitle(jv_localized("ok"), UIAlertActionStyle::Default,
            [done](UIAlertAction&) { done(true, std::nullopt); }));
    } else {
        if (dialog.kind == WKScriptDialogKind::Prompt)
            alert->addTextFieldWithConfigurationHandler(
                [placeholder = dialog.defaultText](UITextField& field) { field.setPlaceholder(placeholder); });
        alert->addAction(UIAlertAction::actionWithTitle(jv_localized("jv_cancel"), UIAlertActionStyle::Cancel,
            [done](UIAlertAction&) { done(false, std::nullopt); }));
        // The alert holds the action and the action its handler, so a strong capture here would be
        // a cycle keeping the alert alive.
        std::weak_ptr<UIAlertController> weakAlert = alert;
        alert->addAction(UIAlertAction::actionWithTitle(jv_localized("Confirm"), UIAlertActionStyle::Default,
            [done, weakAlert](UIAlertAction&) {
                std::optional<std::string> text;
                auto shown = weakAlert.lock();
                // A confirm has no field, so it reports true with no text.
                if (shown && !shown->textFields().empty())
                    text = shown->textFields().back()->text();
                done(true, text);
            }));
    }
    if (auto presenter = screen.navigationController())
        presenter->presentViewController(alert, true, nullptr);
    else
        screen.presentViewController(alert, true, nullptr);
    return true;
}
