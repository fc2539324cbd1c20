#include "features/pairing/result/JVAResultRename.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "foundation/helpers/JVNameRule.h"

namespace {

bool onlySpaces(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

} // namespace

namespace {

void sendRename(const std::shared_ptr<JarvoSmartDevice>& device, const std::string& name, const std::weak_ptr<UIView>& weakView,
    std::function<void(const std::string& name)> renamed)
{
    device->updateName(name,
        [weakView, name, renamed] {
            JVProgressHUD::hideAllHUDFor(weakView.lock());
            if (renamed)
                renamed(name);
        },
        [weakView](const NSError& error) {
            JVProgressHUD::hideAllHUDFor(weakView.lock());
            JXProgressUtils::showError(error);
        });
}

} // namespace

void jv_resultSendRename(const std::string& devId, const std::string& name, const std::shared_ptr<UIView>& hudView,
    std::function<void(const std::string& name)> renamed)
{
    std::weak_ptr<UIView> weakView = hudView;
    JVProgressHUD::showHUDAddedTo(hudView);
    if (auto device = JarvoSmartDevice::deviceWithDeviceId(devId))
        return sendRename(device, name, weakView, std::move(renamed));
    // A device just paired reaches the home's cache with the home's details.
    std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    JarvoSmartHome::homeWithHomeId(homeId)->getHomeDetailWithSuccess(
        [weakView, devId, name, renamed](const auto&) {
            if (auto device = JarvoSmartDevice::deviceWithDeviceId(devId))
                return sendRename(device, name, weakView, renamed);
            JVProgressHUD::hideAllHUDFor(weakView.lock());
            JXProgressUtils::showError(jv_localized("jv_config_id_not_found"));
        },
        [weakView](const NSError& error) {
            JVProgressHUD::hideAllHUDFor(weakView.lock());
            JXProgressUtils::showError(error);
        });
}

void jv_resultRename(const JVAddDeviceResultModel& result, const std::shared_ptr<UIView>& hudView,
    std::function<void(const std::string& name)> renamed)
{
    auto field = std::make_shared<std::weak_ptr<JVAlertViewTextField>>();
    auto alert = JVAlertView::initWithTextFieldAndTitle(jv_localized("rename_device"), "", 1,
        [field, current = result.name](const std::shared_ptr<JVAlertViewTextField>& textField, std::size_t) {
            *field = textField;
            textField->setText(current);
        },
        {}, "", nullptr);
    auto cancel = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("cancel"), UIColor::blackColor(),
        UIFont::systemFontOfSize(16), nullptr);
    cancel->setIsCancel(true);
    cancel->setAccessibilityIdentifier("name_cancel");
    std::weak_ptr<UIView> weakView = hudView;
    auto save = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("save"), UIColor::blackColor(),
        UIFont::systemFontOfSize(16), [field, weakView, devId = result.devId, renamed] {
            auto textField = field->lock();
            std::string typed = textField ? textField->text() : std::string();
            if (textField)
                textField->setAccessibilityIdentifier("name_info");
            if (onlySpaces(typed))
                return JXProgressUtils::showError(jv_localized("device_name_is_null"));
            if (!JVNameRule::fits(typed))
                return JXProgressUtils::showError(jv_localized("jv_modify_device_name_length_limit"));
            jv_resultSendRename(devId, typed, weakView.lock(), renamed);
        });
    save->setAccessibilityIdentifier("name_confirm");
    alert->addAlertActions({ cancel, save });
    alert->show();
}
