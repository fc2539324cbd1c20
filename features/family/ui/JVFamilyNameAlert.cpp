#include "features/family/ui/JVFamilyNameAlert.h"

#include <memory>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewTextField.h"

void JVFamilyNameAlert::show(const std::string& title, const std::string& current, const std::string& fieldIdentifier,
    const std::string& confirmIdentifier, std::function<void(const std::string& typed)> confirmed)
{
    auto field = std::make_shared<std::weak_ptr<JVAlertViewTextField>>();
    auto alert = JVAlertView::initWithTextFieldAndTitle(title, "", 1,
        [field, current, fieldIdentifier](const std::shared_ptr<JVAlertViewTextField>& textField, std::size_t) {
            *field = textField;
            textField->setText(current);
            textField->setAccessibilityIdentifier(fieldIdentifier);
        },
        {}, "", nullptr);
    auto cancel = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("cancel"), UIColor::blackColor(),
        UIFont::systemFontOfSize(16), nullptr);
    auto confirm = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("Confirm"), UIColor::blackColor(),
        UIFont::boldSystemFontOfSize(16), [field, confirmed] {
            auto textField = field->lock();
            if (confirmed)
                confirmed(textField ? textField->text() : "");
        });
    confirm->setAccessibilityIdentifier(confirmIdentifier);
    alert->addAlertActions({ cancel, confirm });
    alert->setDisableButtonIfNoText(true);
    alert->show();
}
