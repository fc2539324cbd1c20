// JVSmartFamilyBiz: the country picker and the app's download link, for
// the rows that add or link a member.

#include "features/family/biz/JVSmartFamilyBiz.h"

#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/pasteboard/UIPasteboard.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/country/JXSelectCountryViewController.h"

namespace {

class CountryForwarder : public NSObject, public ATSelectCountryDelegate {
    JV_CLASS(CountryForwarder, NSObject)
public:
    std::function<void(JXSelectCountryViewController&, const JXCountryModel&)> forward;
    void didSelectCountry_model(JXSelectCountryViewController& picker, const JXCountryModel& model) override
    {
        if (forward)
            forward(picker, model);
    }
};

} // namespace

void JVSmartFamilyBiz::gotoSeletContryViewController()
{
    auto forwarder = std::make_shared<CountryForwarder>();
    std::weak_ptr<JVSmartFamilyBiz> weak = weakFromThis<JVSmartFamilyBiz>();
    forwarder->forward = [weak](JXSelectCountryViewController& picker, const JXCountryModel& model) {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto delegate = self->m_selectCountryDelegate.lock())
            delegate->didSelectCountry_model(picker, model);
    };
    m_countryForwarder = forwarder;
    auto picker = std::make_shared<JXSelectCountryViewController>();
    picker->setDelegate(forwarder);
    setJv_topBarCenterItem(*picker, JVNavigationBarItem::centerItem(jv_localized("choose_country_code")));
    auto top = JV_TopViewController();
    if (auto nav = top ? top->navigationController() : nullptr)
        nav->pushViewController(picker, true);
}

void JVSmartFamilyBiz::copyTheAppDownloadLink(const std::string& platform)
{
    std::string key = JV_IsChineseLanguage() ? "jarvo_address" : platform == "iOS" ? "jv_iOS_share_url" : "jv_android_share_url";
    UIPasteboard::generalPasteboard().setString(jv_localized(key));
}
