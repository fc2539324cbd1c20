#pragma once
// JVRCTCountrySelectManager: lets a panel ask the user for a country.
// "show(callback)" presents the login kit's country picker in a navigation
// screen; the chosen country answers {"code", "abb", "name"} ("" for what
// the country lacks) and closes the picker. While a picker is up, another
// "show" answers null at once and the first request stays pending; a
// request whose picker was closed without a choice answers null when the
// next one comes.
//
// Thread rule: main queue (methods and the picker's delegate call).
#include <memory>

#include "features/panel/bridges/JVRCTBridgeModule.h"
#include "uikit/country/JXSelectCountryViewController.h"

class JVRCTCountrySelectManager : public JVRCTBridgeModule, public ATSelectCountryDelegate {
    JV_CLASS(JVRCTCountrySelectManager, JVRCTBridgeModule)
public:
    JVRCTCountrySelectManager();
    std::shared_ptr<DispatchQueue> methodQueue() const override { return DispatchQueue::main(); }

    std::shared_ptr<JXSelectCountryViewController> picker() const { return m_vc.lock(); }
    void didSelectCountry_model(JXSelectCountryViewController& picker, const JXCountryModel& model) override;

private:
    bool pickerIsUp() const;

    std::weak_ptr<JXSelectCountryViewController> m_vc;
    ScriptCallback m_callback;
};
