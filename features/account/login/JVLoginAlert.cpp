/*
 * Turns a list of button descriptions into kit alert actions, in list order, and shows the alert.
 */
#include "features/account/login/JVLoginAlert.h"

#include "uikit/core/alert/JVAlertView.h"

void JVLoginAlert::show(const std::string& title, const std::string& message, const std::vector<Button>& buttons)
{
    auto alert = JVAlertView::initSimpleAlertWithTitle(title, message, JVAlertViewStyle::Alert);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto action = JVAlertAction::actionWithTitle_alertAciton(buttons[i].title, buttons[i].action);
        action->setAccessibilityIdentifier(buttons[i].accessibilityIdentifier);
        // A lone button is not marked as cancel; with two, index 0 is and index 1 is not.
        action->setIsCancel(i == 0 && buttons.size() > 1);
        alert->addAlertAction(action);
    }
    alert->show();
}
