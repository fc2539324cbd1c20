#include "features/settings/JVSettingWorkRows.h"

#include <algorithm>

#include "features/settings/JVSettingCache.h"
#include "features/settings/JVSettingsKeys.h"
#include "features/settings/JVSettingsStyle.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogLibraryProtocol.h"
#include "modulekit/JVModule.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVSettingCacheViewCell);
JV_REGISTER_CLASS(JVSettingUploadLogViewCell);

namespace {

double cacheRowWidth() { return JV_ScreenWidth() - 56; }

} // namespace

std::string JVSettingCacheViewCell::getCacheString() { return JVSettingCache::sharedInstance()->cachedText(); }

int JVSettingCacheViewCell::getLayout() const
{
    double width = cacheRowWidth();
    return width < JVSettingsStyle::textSize(m_titleLabel->text(), 16, width).width
                + JVSettingsStyle::textSize(m_rightLabel->text(), 14, width).width
        ? 1
        : 0;
}

double JVSettingCacheViewCell::getHeightWithLeftTitle(const std::string&, const std::string&)
{
    double width = cacheRowWidth();
    std::string title = jv_localized("jv_cache_cleaner");
    CGSize t = JVSettingsStyle::textSize(title, 16, width);
    CGSize v = JVSettingsStyle::textSize(getCacheString(), 14, width);
    double line = JVSettingsStyle::textSize("z", 16, 1000).height;
    if (width < t.width + v.width || t.height > line + 0.5)
        return std::max(60.0, t.height + v.height + 19);
    return 60;
}

void JVSettingCacheViewCell::cellWillAppear()
{
    setSelectedBackgroundView(JVSettingsStyle::selectedBackground());
    contentView()->setBackgroundColor(UIColor::clearColor());
    m_titleLabel->setText(jv_localized("jv_cache_cleaner"));
    m_rightLabel->setText(getCacheString());
    m_arrowImageView->setHidden(false);
    setIdentifier("setting_clear");
    setNeedsLayout();
    std::weak_ptr<JVSettingCacheViewCell> weak = weakFromThis<JVSettingCacheViewCell>();
    auto shown = item();
    JVSettingCache::sharedInstance()->refresh([weak, shown](const std::string& text) {
        auto self = weak.lock();
        if (!self || self->item() != shown)
            return;
        self->m_rightLabel->setText(text);
        self->setNeedsLayout();
    });
}

void JVSettingCacheViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    if (getLayout() == 1)
        layoutTwoLines(16);
    else
        layoutOneLine(20);
}

void JVSettingCacheViewCell::didSelectRow()
{
    JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
    std::weak_ptr<JVSettingCacheViewCell> weak = weakFromThis<JVSettingCacheViewCell>();
    JVSettingCache::sharedInstance()->clean([weak](const std::optional<NSError>& failure) {
        JXProgressUtils::hideHUDForView(nullptr, true);
        if (failure) {
            JXProgressUtils::showError(*failure);
            return;
        }
        JXProgressUtils::showSuccess_toView(jv_localized("jv_cache_cleaner_succ"), nullptr);
        NSNotificationCenter::defaultCenter().post(JVSettingsKeys::kNotificationClearCache);
        if (auto self = weak.lock()) {
            self->m_rightLabel->setText(JVSettingCache::sizeText(0));
            self->setNeedsLayout();
        }
    });
}

void JVSettingUploadLogViewCell::cellWillAppear()
{
    setSelectedBackgroundView(JVSettingsStyle::selectedBackground());
    contentView()->setBackgroundColor(UIColor::clearColor());
    m_titleLabel->setText(jv_localized("log_upload_cell"));
    m_rightLabel->setText("");
    m_arrowImageView->setHidden(false);
    setIdentifier("about_upload_log");
    setNeedsLayout();
}

void JVSettingUploadLogViewCell::didSelectRow()
{
    auto logs = JVModule::serviceOfProtocol<JVLogLibraryProtocol>();
    if (!logs) {
        JXProgressUtils::showError(jv_localized("jv_settings_not_available"));
        return;
    }
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("log_upload_title"), logs->getAlertContent(), nullptr, JVAlertViewStyle::Alert,
        { jv_localized("log_upload_btn") }, jv_localized("cancel"), [logs](const JVAlertView::Ptr&, long index) {
            if (index != 1)
                return;
            JVProgressHUD::showHUDToKeyWindow();
            logs->uploadLogFileWithSuccess(
                [](const std::vector<std::string>&) {
                    JVProgressHUD::hideHUDForKeyWindow();
                    JXProgressUtils::showSuccess_toView(jv_localized("log_upload_success"), nullptr);
                },
                [](const NSError& error) {
                    JVProgressHUD::hideHUDForKeyWindow();
                    JXProgressUtils::showError(error);
                });
        });
}
