/*
 * Builds and shows an alert with one text field, and supplies the usual check for a name. The
 * cancel and confirm blocks reach the alert and its field through weak pointers, so neither block
 * keeps them alive. On confirm the text goes through the check first, and the alert closes and the
 * caller's block runs only if it passes.
 */
#include "features/family/ui/JVFamilyNameAlert.h"

#include <memory>

#include "features/family/biz/JVFamilyNames.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertViewTextField.h"

void JVFamilyNameAlert::show(const std::string& title, const std::string& current, const std::string& fieldIdentifier,
    const std::string& confirmIdentifier, std::function<void(const std::string& typed)> confirmed, Check check)
{
    // A shared box, because the confirm block is made apart from the block that receives the text
    // field. The setup block fills the box and confirm reads it later.
    auto field = std::make_shared<std::weak_ptr<JVAlertViewTextField>>();
    auto alert = JVAlertView::initWithTextFieldAndTitle(title, "", 1,
        [field, current, fieldIdentifier](const std::shared_ptr<JVAlertViewTextField>& textField, std::size_t) {
            *field = textField;
            textField->setText(current);
            textField->setAccessibilityIdentifier(fieldIdentifier);
        },
        {}, "", nullptr);
    // Closed by its buttons, so that a refused name stays to be mended.
    alert->setDismissOnAction(false);
    std::weak_ptr<JVAlertView> shown = alert;
    auto cancel = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("cancel"), UIColor::blackColor(),
        UIFont::systemFontOfSize(16), [shown] {
            if (auto alert = shown.lock())
                alert->dismissAnimated();
        });
    auto confirm = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("Confirm"), UIColor::blackColor(),
        UIFont::boldSystemFontOfSize(16), [field, confirmed, check, shown] {
            // If the field is gone the text counts as empty, and still goes through the check.
            auto textField = field->lock();
            std::string typed = textField ? textField->text() : "";
            if (check) {
                if (auto refused = check(typed)) {
                    JXProgressUtils::showError(*refused);
                    return;
                }
            }
            // Closing comes before the caller's block, which may be empty.
            if (auto alert = shown.lock())
                alert->dismissAnimated();
            if (confirmed)
                confirmed(typed);
        });
    confirm->setAccessibilityIdentifier(confirmIdentifier);
    alert->addAlertActions({ cancel, confirm });
    alert->setDisableButtonIfNoText(true);
    alert->show();
}

// Inverts the result of the name rule: a value means accepted and gives nullopt, an error is the
// refusal. The value itself is dropped, so the confirm block receives the text as typed.
JVFamilyNameAlert::Check JVFamilyNameAlert::nameCheck()
{
    return [](const std::string& typed) -> std::optional<NSError> {
        auto name = JVFamilyNames::checked(typed);
        if (name)
            return std::nullopt;
        return name.error();
    };
}
