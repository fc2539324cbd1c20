/*
 * Shows a sound detection switch and, below it, two sensitivity rows that work as a choice of one.
 * The values are read once on load; after that m_enabled and m_sensitivity change only when a
 * write is answered with a reported value. Success and failure both end in initData(), which
 * rebuilds the table from these two fields, so a switch the user has moved falls back to the last
 * known value when the write fails.
 */
#include "features/camera/classicsettings/JVSoundDetectViewController.h"

#include "features/camera/classicsettings/JVClassicSettingDPs.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"

JV_REGISTER_CLASS(JVSoundDetectViewController);

using SoundPage = JVSoundDetectViewController;

SoundPage::JVSoundDetectViewController()
{
    addAction<SoundPage>("enableSoundAction", &SoundPage::enableSoundAction);
    addAction("setSoundSensitivityHigh", [this](const Value&) { setSensitivity("1"); });
    addAction("setSoundSensitivityLow", [this](const Value&) { setSensitivity("0"); });
}

void SoundPage::viewDidLoad()
{
    JVClassicSettingTablePage::viewDidLoad();
    setUpCurrentCenterItem("ipc_sound_detect_settings");
    getDeviceInfo();
}

void SoundPage::getDeviceInfo()
{
    m_enabled = jv_bool(dpManager()->valueForDP(JVClassicSoundDetectDP));
    // A value that does not convert to text becomes an empty string, which equals neither "1" nor
    // "0", so neither row is ticked.
    m_sensitivity = jv_string(dpManager()->valueForDP(JVClassicSoundSensitivityDP)).value_or("");
    initData();
}

void SoundPage::initData()
{
    Sections sections { { Value::dict({ { "title", jv_localized("ipc_sound_detect_switch") }, { "action", "enableSoundAction" },
        { "switch", m_enabled } }) } };
    if (m_enabled && dpManager()->isSupportDP(JVClassicSoundSensitivityDP))
        sections.push_back({ Value::dict({ { "title", jv_localized("ipc_sound_sensitivity_high") },
                                 { "action", "setSoundSensitivityHigh" }, { "isSelect", m_sensitivity == "1" } }),
            Value::dict({ { "title", jv_localized("ipc_sound_sensitivity_low") }, { "action", "setSoundSensitivityLow" },
                { "isSelect", m_sensitivity == "0" } }) });
    setSections(std::move(sections), { "", jv_localized("ipc_sound_sensitivity_select") });
}

void SoundPage::enableSoundAction(const Value&)
{
    // The opposite of what the camera last said, not of the switch.
    writePoint(JVClassicSoundDetectDP, Value(!m_enabled),
        [this](const Value& reported) {
            m_enabled = jv_bool(reported);
            // The whole table is rebuilt because a changed switch adds or removes the sensitivity
            // section.
            initData();
        },
        [this](const NSError&) { initData(); });
}

void SoundPage::setSensitivity(const char* value)
{
    // The tick does not move at the tap: it follows the reported value, which may differ from the
    // one sent.
    writePoint(JVClassicSoundSensitivityDP, Value(value),
        [this](const Value& reported) {
            m_sensitivity = jv_string(reported).value_or("");
            initData();
        },
        [this](const NSError&) { initData(); });
}
