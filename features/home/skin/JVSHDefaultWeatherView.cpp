/*
 * Shows the weather part of a header entity and measures the room it needs. create() builds the
 * view tree and its constraints once; refreshWithData() then only changes texts, pictures and
 * visibility, switching between sensor readings and a subtitle with an arrow.
 * getViewSizeWithEntity() runs the same refresh on a private measuring view, so measured and
 * displayed content follow one path. Taps travel the other way, through a weakly held delegate.
 */
#include "features/home/skin/JVSHDefaultWeatherView.h"

#include "features/home/skin/JVSHCommonIViewCallback.h"
#include "features/home/skin/JVSHWebImage.h"
#include "features/home/skin/JVSmartHouseSkinImage.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSHDefaultWeatherView);

JVSHDefaultWeatherView::JVSHDefaultWeatherView(const CGRect& frame)
    : UIView(frame)
    , m_contentView(std::make_shared<UIView>())
    , m_weatherLabelContainer(std::make_shared<UIView>())
    , m_weatherIconView(std::make_shared<UIImageView>())
    , m_weatherSubTitleArrowView(std::make_shared<UIImageView>(jvsh_skin_imageNamed("jv_house_weather_arrow")))
    , m_weatherTitleLabel(std::make_shared<UILabel>())
    , m_weatherSubTitleLabel(std::make_shared<UILabel>())
{
    setBackgroundColor(UIColor::clearColor());
    auto ink = JV_RGBColor(34, 36, 44);
    m_contentView->setBackgroundColor(UIColor::clearColor());
    m_weatherIconView->setBackgroundColor(UIColor::clearColor());
    m_weatherIconView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_weatherLabelContainer->setBackgroundColor(UIColor::clearColor());
    m_weatherTitleLabel->setFont(UIFont::boldSystemFontOfSize(28));
    m_weatherTitleLabel->setTextColor(ink);
    m_weatherSubTitleLabel->setFont(UIFont::systemFontOfSize(12));
    m_weatherSubTitleLabel->setTextColor(ink);
    m_weatherSubTitleArrowView->setBackgroundColor(UIColor::clearColor());
}

std::shared_ptr<JVSHDefaultWeatherView> JVSHDefaultWeatherView::create(const CGRect& frame)
{
    auto view = std::make_shared<JVSHDefaultWeatherView>(frame);
    // Building waits until a shared_ptr owns the view, because buildContent() takes a weak pointer
    // to it, which the constructor could not yet provide.
    view->buildContent();
    return view;
}

std::shared_ptr<UIView> JVSHDefaultWeatherView::getComponentView()
{
    // The 200 is only a starting height; the height that fits the data comes from
    // getViewSizeWithEntity().
    return create(CGRectMake(0, 0, JV_ScreenWidth(), 200));
}

void JVSHDefaultWeatherView::buildContent()
{
    addSubview(m_contentView);
    m_contentView->mas_makeConstraints([](ConstraintMaker& make) {
        // Insets run top, left, bottom, right: a view 375 wide leaves 335 for the content.
        make.edges().equalTo(0).insets(UIEdgeInsets { 10, 20, 10, 20 });
    });
    // The row exists only from here on and refreshWithData() uses it unchecked, so a view must
    // come from create() before it is given data.
    m_dashItemsView = JVSHDefaultWeatherDashItemsView::create();
    m_contentView->addSubview(m_weatherIconView);
    m_contentView->addSubview(m_weatherLabelContainer);
    m_contentView->addSubview(m_dashItemsView);
    m_weatherIconView->mas_makeConstraints([](ConstraintMaker& make) {
        make.left().top().equalTo(0);
        make.width().height().equalTo(72);
    });
    m_weatherLabelContainer->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerY().equalTo(m_weatherIconView);
        make.left().equalTo(m_weatherIconView->mas_right()).offset(10);
        make.right().equalTo(0);
    });
    // Icon and row form an unbroken chain from the content's top to its bottom, which is what lets
    // the fitting in getViewSizeWithEntity() find a height. With the insets it comes to 10 + 72 +
    // row + 10, so a row of 45 makes 137. Dropping the top or bottom constraint would leave the
    // height undetermined.
    m_dashItemsView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(m_weatherIconView->mas_bottom());
        make.bottom().equalTo(0);
        make.left().equalTo(3);
        make.right().equalTo(0);
    });

    m_weatherLabelContainer->addSubview(m_weatherTitleLabel);
    m_weatherLabelContainer->addSubview(m_weatherSubTitleLabel);
    m_weatherLabelContainer->addSubview(m_weatherSubTitleArrowView);
    m_weatherTitleLabel->mas_makeConstraints([](ConstraintMaker& make) { make.left().top().right().equalTo(0); });
    // Title at the top and subtitle at the bottom give the label container its height; the
    // container is then centred on the icon.
    m_weatherSubTitleLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(m_weatherTitleLabel->mas_bottom()).offset(8);
        make.left().bottom().equalTo(0);
    });
    m_weatherSubTitleArrowView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(m_weatherSubTitleLabel->mas_right()).offset(6);
        make.centerY().equalTo(m_weatherSubTitleLabel);
        // An upper limit, not an equality: the arrow stays right behind a short subtitle, yet may
        // not leave the container when the text is long.
        make.right().lessThanOrEqualTo(0);
        make.width().equalTo(7);
        make.height().equalTo(10);
    });

    // The view keeps the recogniser and the recogniser keeps this closure, so a strong pointer
    // here would form a cycle and the view would never be freed.
    std::weak_ptr<JVSHDefaultWeatherView> weak = weakFromThis<JVSHDefaultWeatherView>();
    addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->tapped();
    }));
}

CGSize JVSHDefaultWeatherView::getViewSizeWithEntity(const JVTSViewDataPtr& data, CGSize)
{
    // Data of another type, a header without weather and weather switched off all end in the zero
    // size.
    auto header = std::dynamic_pointer_cast<JVHICommonHeaderEntity>(data);
    if (!header || !header->weather || !header->weather->showWeather)
        return { 0, 0 };
    // One view measures every request, for the life of the process.
    static std::shared_ptr<JVSHDefaultWeatherView>& sizing = *new std::shared_ptr<JVSHDefaultWeatherView>(create(CGRectMake(0, 0, JV_ScreenWidth(), 100)));
    // The content has to be in place before the fitting, since the height depends on it.
    sizing->refreshWithData(data);
    // A zero target asks for the smallest size the constraints allow. Only its height is used; the
    // width is always the screen's.
    CGSize fitted = sizing->systemLayoutSizeFittingSize(CGSize { 0, 0 });
    return { JV_ScreenWidth(), fitted.height };
}

void JVSHDefaultWeatherView::refreshWithData(const JVTSViewDataPtr& data)
{
    // Data of another type leaves both the display and m_data as they were, whereas setData()
    // stores null for it.
    auto header = std::dynamic_pointer_cast<JVHICommonHeaderEntity>(data);
    if (!header)
        return;
    m_data = header;
    setAccessibilityIdentifier("homepage_dashboard");
    // A header without weather is shown from a default entity, which clears what an earlier
    // refresh set. It is a local of its own because the reference below may bind to it and must
    // not outlive it.
    const JVHIHeaderWeatherEntity none;
    const JVHIHeaderWeatherEntity& weather = header->weather ? *header->weather : none;
    m_weatherTitleLabel->setText(weather.weatherTitle);
    if (weather.hasGeo) {
        jvsh_setImageWithURL(m_weatherIconView, weather.weatherIcon, nullptr);
        m_weatherSubTitleLabel->setHidden(true);
        m_weatherSubTitleArrowView->setHidden(true);
        m_dashItemsView->setDashItems(weather.dashItems);
        m_dashItemsView->setHidden(false);
    } else {
        m_weatherSubTitleLabel->setHidden(false);
        m_weatherSubTitleArrowView->setHidden(false);
        // A named picture is no address: forget any address still loading.
        jvsh_setImageWithURL(m_weatherIconView, "", UIImage::imageNamed(weather.weatherIcon));
        m_weatherSubTitleLabel->setText(weather.weatherSubTitle);
        // Hiding alone would keep the old readings in dashItems() and in the slots.
        m_dashItemsView->setDashItems({});
        m_dashItemsView->setHidden(true);
    }
    setNeedsLayout();
}

void JVSHDefaultWeatherView::tapped()
{
    // Nothing happens when the delegate is gone or does not offer this callback.
    if (auto callback = JVTSCallbackAs<JVSHCommonIViewCallback>(m_eventDelegate))
        callback->viewComponentTriggerShowWeatherInfoAction(*this);
}
