// The scene pages the business object opens by route.
#include "features/scene/list/JVSmartSceneHomeBiz.h"

#include <string>

#include "features/scene/module/JVSceneRoutes.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/JVUsageEvent.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

// The empty value means the page gets no parameters. Leave event out for a route that is not
// counted.
bool open(const char* host, const char* event = nullptr)
{
    auto routes = JVModule::routeService();
    // Leaving here, without a route service or on a refusal, comes before the event is recorded,
    // and that order keeps refused routes uncounted.
    if (!routes || !routes->openRoute(host, Value()))
        return false;
    if (event)
        jv_usageEvent(event);
    return true;
}

// The title is a localization key, not shown text; id is what the row is found by through
// accessibility. The cancel row passes a null block.
std::shared_ptr<JVAlertAction> sheetRow(const std::string& title, const char* id, JVAlertAction::Block block, bool cancel)
{
    auto action = JVAlertAction::actionWithTitle_titleColor_titleColorHighlighted_backgroundColor_backgroundColorHighlighted_font_alertAciton_textAligment_isCancel(
        jv_localized(title), nullptr, nullptr, nullptr, nullptr, nullptr, std::move(block), NSTextAlignment::Center, cancel);
    action->setAccessibilityIdentifier(id);
    return action;
}

} // namespace

bool JVSmartSceneHomeBiz::gotoManageSiriShortcut() { return open(JV_URL_SMARTSCENE_JV_GOTO_SIRI_SHORTCUT); }
// Of the three add routes only this one is counted.
bool JVSmartSceneHomeBiz::gotoAddScene() { return open(JV_URL_SMARTSCENE_JV_ADD_SMART, kEventAddSmart); }
bool JVSmartSceneHomeBiz::gotoAddNewScene() { return open(JV_URL_SMARTSCENE_JV_ADD_SCENE); }
bool JVSmartSceneHomeBiz::gotoAddNewAutomation() { return open(JV_URL_SMARTSCENE_JV_ADD_AUTO); }
bool JVSmartSceneHomeBiz::gotoReorderScenes() { return open(JV_URL_SMARTSCENE_JVSH_SCENE_EDIT, kEventReorderScenes); }
bool JVSmartSceneHomeBiz::gotoReorderAutomations() { return open(JV_URL_SMARTSCENE_JVSH_AUTO_EDIT, kEventReorderAutomations); }
bool JVSmartSceneHomeBiz::gotoSceneLog() { return open(JV_URL_SMARTSCENE_JV_SCENE_LOG); }

std::shared_ptr<JVAlertView> JVSmartSceneHomeBiz::gotoEditScene()
{
    auto sheet = JVAlertView::initSimpleAlertWithTitle("", "", JVAlertViewStyle::ActionSheet);
    // The rows call static functions, so they capture nothing and do not depend on the business
    // object. Choosing "jv_update_scene" can record two events: the menu's below, and
    // kEventReorderScenes if the route opens.
    sheet->addAlertActions({
        sheetRow("jv_update_scene", "dialog_edit", [] { gotoReorderScenes(); }, false),
        sheetRow("jv_update_smart", "dialog_modify", [] { gotoReorderAutomations(); }, false),
        sheetRow("cancel", "dialog_cancel", nullptr, true),
    });
    sheet->show();
    // Counted once the sheet is shown, whatever the user then picks, cancel included.
    jv_usageEvent(kEventEditMenu);
    return sheet;
}
