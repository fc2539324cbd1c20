/*
 * Keeps at most one unanswered request in m_callback and its picker in the weak m_vc. "show"
 * either turns the call away or presents a new picker and stores both; the delegate call then
 * takes the callback out, answers it and dismisses the screen. Both run on the main queue, so the
 * members need no lock.
 */
#include "features/panel/bridges/JVRCTCountrySelectManager.h"

#include "features/panel/bridges/JVRCTBridgeKit.h"
#include "modulekit/navigation/render/JVNavigationController.h"

#include <utility>

JV_REGISTER_SCRIPT_MODULE(JVRCTCountrySelectManager)

JVRCTCountrySelectManager::JVRCTCountrySelectManager()
    : JVRCTBridgeModule({ "show" })
{
    implement("show", [this](const ScriptCall& call) {
        auto callback = call.callback(0);
        if (pickerIsUp()) {
            if (callback)
                callback({ Value::null() });
            return;
        }
        // A picker closed without a choice leaves its request waiting: it ends now.
        if (auto abandoned = std::exchange(m_callback, ScriptCallback()))
            abandoned({ Value::null() });
        auto vc = std::make_shared<JXSelectCountryViewController>();
        vc->setDelegate(std::dynamic_pointer_cast<JVRCTCountrySelectManager>(shared_from_this()));
        auto nav = JVNavigationController::initWithRootViewController(vc);
        if (!JVRCTBridgeKit::shared()->presentViewController(nav)) {
            // Nothing to present on: the request cannot be answered later.
            if (callback)
                callback({ Value::null() });
            return;
        }
        // Stored only once the picker is presented, so a failed "show" leaves no request pending.
        m_callback = callback;
        m_vc = vc;
    });
}

// A released picker, one without a navigation controller and one whose navigation screen is no
// longer presented all count as closed, so the next "show" can go ahead.
bool JVRCTCountrySelectManager::pickerIsUp() const
{
    auto vc = m_vc.lock();
    auto nav = vc ? vc->navigationController() : nullptr;
    return nav && nav->presentingViewController() != nullptr;
}

void JVRCTCountrySelectManager::didSelectCountry_model(JXSelectCountryViewController& picker, const JXCountryModel& model)
{
    if (!m_callback)
        return;
    // The member is emptied before the call, so a repeated choice cannot answer the same request
    // twice.
    auto callback = std::exchange(m_callback, ScriptCallback());
    callback({ Value::dict({ { "code", model.countryCode }, { "abb", model.countryAbb }, { "name", model.countryName } }) });
    if (auto nav = picker.navigationController())
        nav->dismissViewControllerAnimated(true);
}
