/*
 * Shows the weather icon, the condition and the home's place name in a centred column, and lets an
 * administrator pick a new place on the map. A tap on the name leads through goToHomeManager() to
 * the map service, whose result is written to the home; only after that succeeds does the owner's
 * block run and the reload notification go out. configureWithModel() fills the views and attaches
 * the tap, and layoutSubviews() places them from their measured text.
 */
#include "features/home/dashboard/JVHomeDashWeatherView.h"

#include "features/family/ui/JVFamilyProtocol.h"
#include "features/home/JarvoSmartHomeUtil.h"
#include "features/home/skin/JVSmartHouseSkinImage.h"
#include "modulekit/JVModule.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVHomeDashWeatherView);

JVHomeDashWeatherView::JVHomeDashWeatherView(CGRect frame)
    : UIView(frame)
{
    setBackgroundColor(UIColor::clearColor());
    m_weatherView = std::make_shared<UIImageView>();
    m_weatherView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_weatherLabel = std::make_shared<UILabel>();
    m_weatherLabel->setFont(UIFont::boldSystemFontOfSize(30));
    m_weatherLabel->setTextColor(JV_HexColor(0x22242C));
    m_weatherLabel->setTextAlignment(NSTextAlignment::Center);
    m_cityLabel = std::make_shared<UILabel>();
    m_cityLabel->setNumberOfLines(2);
    m_cityLabel->setTextAlignment(NSTextAlignment::Center);
    m_cityLabel->setFont(UIFont::systemFontOfSize(14));
    m_cityLabel->setTextColor(JV_HexColor(0x81828B));
    // A label ignores touches by default, and the tap added in configureWithModel() would never
    // fire.
    m_cityLabel->setUserInteractionEnabled(true);
    m_arrowView = std::make_shared<UIImageView>();
    // A skin may keep the arrow in its own bundle only.
    auto arrow = UIImage::imageNamed("JVSmartHouse.bundle/jv_house_weather_arrow");
    if (!arrow)
        arrow = jvsh_skin_imageNamed("jv_house_weather_arrow");
    // Template mode makes the image take the tint colour set below instead of its own colours. If
    // neither source has the arrow, the view stays empty.
    m_arrowView->setImage(arrow ? arrow->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr);
    m_arrowView->setTintColor(JV_HexColor(0x81828B));
    m_arrowView->setContentMode(UIViewContentMode::ScaleAspectFit);
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_weatherView, m_weatherLabel, m_cityLabel, m_arrowView })
        addSubview(v);
}

void JVHomeDashWeatherView::configureWithModel(const JarvoSmartWeatherSketchModel& model)
{
    jv_setImageWithURL(m_weatherView, model.inIconUrl);
    m_weatherLabel->setText(model.condition);
    auto home = JarvoSmartHomeUtil::currentHome()->homeModel();
    // The name comes from the home, not from the weather model. Without a home or a name, the
    // label is empty and the arrow next to it is hidden.
    std::string place = home ? home->geoName() : "";
    m_cityLabel->setText(place);
    m_arrowView->setHidden(place.empty());
    // The view may be configured more than once, and a second recogniser would open the map twice
    // for one tap. It is added here because sharedFromThis cannot be used in the constructor.
    if (m_cityLabel->gestureRecognizers().empty()) {
        auto tap = std::make_shared<UITapGestureRecognizer>();
        tap->addTarget(sharedFromThis<JVHomeDashWeatherView>(),
            [](JVHomeDashWeatherView& v, UIGestureRecognizer&) { v.goToHomeManager(); });
        m_cityLabel->addGestureRecognizer(tap);
    }
    setNeedsLayout();
}

void JVHomeDashWeatherView::goToHomeManager()
{
    // The role is checked at the tap, so the name and arrow appear for members who may not move
    // the home.
    if (!JarvoSmartHomeUtil::homeAdminValidation())
        return;
    auto maps = JVModule::serviceOfProtocol<JVMapKitProtocol>();
    if (!maps)
        return;
    std::weak_ptr<JVHomeDashWeatherView> weak = weakFromThis<JVHomeDashWeatherView>();
    maps->gotoMapViewControllerWithDoneActionBlock([weak](const std::string& address, double latitude, double longitude) {
        // The home is read when the picker finishes, not when it opens, so the update goes to the
        // home that is current then.
        auto home = JarvoSmartHomeUtil::currentHome();
        auto model = home ? home->homeModel() : nullptr;
        if (!model)
            return;
        // The name is passed back unchanged; only the address and coordinates are new.
        home->updateHomeInfoWithName(model->name(), address, latitude, longitude,
            [weak] {
                auto self = weak.lock();
                // The owner's block needs this view alive, but the notification below is posted
                // even if the view has gone.
                if (self && self->m_block)
                    self->m_block();
                NSNotificationCenter::defaultCenter().post("kNotificationReloadDashboardTemperature");
            },
            [](const NSError& error) { JXProgressUtils::showError(error); });
    });
}

void JVHomeDashWeatherView::layoutSubviews()
{
    UIView::layoutSubviews();
    double w = bounds().size.width;
    m_weatherView->setFrame(CGRect::make(w / 2 - 48.5, 25, 97, 97));
    CGSize condition = m_weatherLabel->sizeThatFits({ w, 40 });
    m_weatherLabel->setFrame(CGRect::make(0, m_weatherView->frame().maxY() + 5, w, condition.height));
    CGSize city = m_cityLabel->sizeThatFits({ w - 40, 40 });
    // The name sits 6 points left of the middle, half of the 5 point gap plus the 7 point arrow,
    // so that the two are centred together. With w = 375 and a name 100 wide, the name covers
    // 131.5 to 231.5 and the arrow ends at 243.5, which puts the middle of the pair at 187.5.
    double cityCentre = w / 2 - 6;
    m_cityLabel->setFrame(CGRect::make(cityCentre - city.width / 2, m_weatherLabel->frame().maxY() + 9, city.width, city.height));
    m_arrowView->setFrame(CGRect::make(m_cityLabel->frame().maxX() + 5, m_cityLabel->frame().origin.y + city.height / 2 - 5, 7, 10));
}
