/*
 * Edits the period in which a scene may run: a city, one of four kinds of period and the days it
 * repeats. viewDidLoad copies the given model into members, the rows and delegate calls change
 * those members, and rebuild redraws the whole table from them. The model itself is read but not
 * written here; next builds a fresh one from the members when the right bar item is tapped, and it
 * goes back only if next accepts the input.
 */
#include "features/scene/condition/JVSceneSelectValidTimeViewController.h"

#include <cstdio>

#include "features/scene/condition/JVConditionHandBack.h"
#include "features/scene/condition/JVConditionPageTable.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewSectionMaker.h"
#include "features/scene/condition/JVSelWeekViewController.h"
#include "features/scene/condition/JVSelectCityViewController.h"
#include "features/scene/condition/JVTimePeriodPicker.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/helpers/JVAuthorizationManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/scene/Service/JarvoSmartSceneManager.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVSceneSelectValidTimeViewController);

void JVSceneSelectValidTimeViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("scene_valid_time")));
    m_nextItem = JVNavigationBarItem::itemWithTitle(jv_localized("go_next"));
    m_nextItem->setAccessibilityIdentifier("time_period_save");
    if (auto theme = JVTheme::theme())
        m_nextItem->setNormalTintColor(theme->primary_button_bg_color());
    m_nextItem->setTargetAction(sharedFromThis<JVSceneSelectValidTimeViewController>(),
        &JVSceneSelectValidTimeViewController::jv_naviRightItemAction);
    setJv_topBarRightItem(*this, m_nextItem);
    // Set before the model is read, so a stored period without a zone falls back to the phone's.
    m_zone = NSTimeZone::defaultTimeZone().name();
    if (!m_pre) {
        // An empty model is made for a new period, so next can read its ids without a null check.
        m_pre = std::make_shared<JarvoSmartScenePreConditionModel>();
    } else {
        const Value& expr = m_pre->expr;
        // Loop, start and end are each taken only when they parse; a bad or absent one leaves the
        // member's default, so one broken field does not spoil the rest.
        if (JVSceneTimeText::isValidLoop(expr["loops"].stringValue()))
            m_loop = expr["loops"].stringValue();
        if (JVSceneTimeText::parseTime(expr["start"].stringValue()))
            m_begin = expr["start"].stringValue();
        if (JVSceneTimeText::parseTime(expr["end"].stringValue()))
            m_end = expr["end"].stringValue();
        // Either key is enough to show a city, so one with a name but an id below 1 can appear in
        // the row, yet next refuses it for the daytime and night kinds.
        if (expr.contains("cityId") || expr.contains("cityName")) {
            JarvoSmartCityModel city;
            city.cityId = expr["cityId"].intValue();
            city.city = expr["cityName"].stringValue();
            m_city = city;
        }
        if (!expr["timeZoneId"].stringValue().empty())
            m_zone = expr["timeZoneId"].stringValue();
        m_type = JVSceneTimeText::periodOf(expr);
    }
    view()->setBackgroundColor(JV_HexColor(0xF5F6F7));
    view()->addSubview(tableView());
    rebuild();
}

// Made on first use and kept; the two cell names registered here are the ones rebuild asks for.
const std::shared_ptr<JVTableView>& JVSceneSelectValidTimeViewController::tableView()
{
    if (!m_tableView) {
        m_tableView = JVConditionPageTable([](JVTableViewMaker& m) {
            m.cls("twoLabel", "JVSceneLeftRightLabelTableViewCell").cls("subtitle", "JVSceneSubTitleTableViewCell");
        });
    }
    return m_tableView;
}

std::string JVSceneSelectValidTimeViewController::customSubtitle() const
{
    // A fixed hint shows until the custom kind is chosen. After that the text is the stored times
    // and their zone, worked out for the present moment, and with either time absent it is empty.
    if (m_type != Period::Custom)
        return jv_localized("scene_custom_sub");
    if (m_begin.empty() || m_end.empty())
        return {};
    std::string zone = JVSceneTimeText::zoneText(m_zone, NSDate::dateWithTimeIntervalSince1970(Clock::current().wallNow()));
    return JVSceneTimeText::periodDescription(m_begin, m_end, JV_Is24HourClock()) + " " + zone;
}

// Sets up the whole table again from the members, so callers must store the new value first.
void JVSceneSelectValidTimeViewController::rebuild()
{
    std::weak_ptr<JVSceneSelectValidTimeViewController> weak = weakFromThis<JVSceneSelectValidTimeViewController>();
    // Wraps a row's action. The page holds the table and the table holds the select blocks, so a
    // strong pointer in them would keep the page alive.
    auto act = [weak](auto f) {
        return [weak, f](const auto&) {
            if (auto self = weak.lock())
                f(*self);
        };
    };
    struct Kind {
        Period type;
        const char* id;
        const char* title;
        std::string detail;
    };
    const Kind kinds[] = {
        { Period::AllDay, "time_period_allday", "scene_all_day", jv_localized("scene_all_day_sub") },
        { Period::Daytime, "time_period_day", "scene_day", jv_localized("scene_day_sub") },
        { Period::Night, "time_period_night", "scene_night", jv_localized("scene_night_sub") },
        { Period::Custom, "time_period_customized", "scene_custom", customSubtitle() },
    };
    // Without a named city the row shows the same text that next gives as its error.
    const std::string cityName = m_city && !m_city->city.empty() ? m_city->city : jv_localized("scene_effective_period_err");
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.section("city").headerHeight(16);
        m.cell("twoLabel")
            .height(50)
            .accessibilityIdentifier("time_period_city")
            .customData(Value::dict({ { "title", jv_localized("jv_smart_city") }, { "subTitle", cityName } }))
            .selectBlock(act([](auto& s) { s.clickCityCell(); }));
        m.section("timetype").headerHeight(48).headerTitle(jv_localized("scene_valid_time"));
        for (const auto& k : kinds) {
            // Copied because the select block runs long after kinds has gone out of scope.
            const Period type = k.type;
            m.cell("subtitle")
                .height(60)
                .accessibilityIdentifier(k.id)
                .customData(Value::dict({ { "title", jv_localized(k.title) }, { "subTitle", k.detail }, { "isSelect", m_type == type } }))
                .selectBlock(act([type](auto& s) { s.chooseType(type); }));
        }
        m.section("repeat").headerHeight(16);
        m.cell("twoLabel")
            .height(50)
            .accessibilityIdentifier("time_period_repeat")
            .customData(Value::dict({ { "title", jv_localized("repeat") }, { "subTitle", JVSceneTimeText::repeatTip(m_loop) } }))
            .selectBlock(act([](auto& s) { s.openRepeat(); }));
    });
}

void JVSceneSelectValidTimeViewController::chooseType(Period type)
{
    // The kind is stored and ticked before the picker opens, so it stays Custom even if no times
    // come back.
    m_type = type;
    rebuild();
    if (type != Period::Custom)
        return;
    JVTimePeriodPicker::sharedInstance()->showWithDelegate_BeginTime_endTime(
        std::static_pointer_cast<JVTimePeriodPickerDelegate>(sharedFromThis<JVSceneSelectValidTimeViewController>()), m_begin, m_end);
}

void JVSceneSelectValidTimeViewController::JVTimePeriodPicker_didSelectBeginTime_endTime_nextDay(JVTimePeriodPicker&,
    const std::string& begin, const std::string& end, bool)
{
    didSelectPeriod(begin, end);
}

void JVSceneSelectValidTimeViewController::didSelectPeriod(const std::string& begin, const std::string& end)
{
    // The zone moves with the times: new ones count in the phone's zone, while a period stored
    // with another zone keeps it when only its city or days change.
    m_zone = NSTimeZone::defaultTimeZone().name();
    m_begin = begin;
    m_end = end;
    rebuild();
}

void JVSceneSelectValidTimeViewController::didSelectedLoop(const std::string& loop)
{
    m_loop = loop;
    rebuild();
}

void JVSceneSelectValidTimeViewController::openRepeat()
{
    auto week = std::make_shared<JVSelWeekViewController>();
    // The week page starts from the present days and answers through didSelectedLoop, since this
    // page is its delegate.
    week->setLoop(m_loop);
    week->setSelectType(JVSelWeekViewController::Period);
    week->setDelegate(std::static_pointer_cast<JVSelWeekViewControllerDelegate>(sharedFromThis<JVSceneSelectValidTimeViewController>()));
    if (auto nav = navigationController())
        nav->pushViewController(week, true);
}

void JVSceneSelectValidTimeViewController::clickCityCell()
{
    auto user = JarvoSmartUser::sharedInstance();
    // Country code 86 opens the city list without location access; for any other code, or with no
    // user, access is needed and its lack brings up the alert.
    if ((user && user->countryCode() == "86") || JV_AuthorizationLocationAvailable()) {
        auto cities = std::make_shared<JVSelectCityViewController>();
        cities->setDelegate(
            std::static_pointer_cast<JVSelectCityViewControllerDelegate>(sharedFromThis<JVSceneSelectValidTimeViewController>()));
        if (auto nav = navigationController())
            nav->pushViewController(cities, true);
        return;
    }
    JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(jv_localized("location_permission"), "",
        jv_localized("cancel"), { jv_localized("open_permisions") }, [](const JVAlertView::Ptr&, long index) {
            if (index == 1)
                if (auto app = UIApplication::sharedApplication())
                    app->openURL("app-settings:");
        });
}

void JVSceneSelectValidTimeViewController::viewController_didSelectCity(JVSelectCityViewController&,
    const JarvoSmartCityModel& city)
{
    if (city.cityId > 0) {
        takeCity(city);
        return;
    }
    // Only a position: the cloud names its weather city.
    JXProgressUtils::showMessagBelowTopbarView(jv_localized("getting_location"), view());
    std::weak_ptr<JVSceneSelectValidTimeViewController> weak = weakFromThis<JVSceneSelectValidTimeViewController>();
    // The %f format writes six decimals, so 48.8566 goes out as 48.856600; a long coordinate such
    // as -179.999999 needs 12 bytes with its end mark and fits in 32.
    char lat[32], lon[32];
    std::snprintf(lat, sizeof lat, "%f", city.tempLatitude);
    std::snprintf(lon, sizeof lon, "%f", city.tempLongitude);
    JarvoSmartSceneManager::sharedInstance()->getCityInfoWithLatitude_longitude(lat, lon,
        [weak](const JarvoSmartCityModel& found) {
            auto self = weak.lock();
            if (!self)
                return;
            // Both blocks take the progress view down first, as it would otherwise stay over the
            // page.
            JXProgressUtils::hideHUDForView(self->view(), true);
            self->takeCity(found);
        },
        [weak](const NSError& error) {
            auto self = weak.lock();
            if (!self)
                return;
            JXProgressUtils::hideHUDForView(self->view(), true);
            JXProgressUtils::showError(error);
        });
}

// Last gate for a city, whether picked or looked up. A refused one leaves the earlier city in
// place.
void JVSceneSelectValidTimeViewController::takeCity(const JarvoSmartCityModel& city)
{
    // A place without a cloud city is not kept: the periods need the city's sun.
    if (city.cityId <= 0 || city.city.empty()) {
        JXProgressUtils::showError(jv_localized("can_not_locate"));
        return;
    }
    m_city = city;
    rebuild();
}

std::shared_ptr<JarvoSmartScenePreConditionModel> JVSceneSelectValidTimeViewController::next()
{
    // All day and custom periods pass without a city. A null return means the error was shown and
    // the page must stay.
    if ((m_type == Period::Daytime || m_type == Period::Night) && (!m_city || m_city->cityId < 1)) {
        JXProgressUtils::showError(jv_localized("scene_effective_period_err"));
        return nullptr;
    }
    std::optional<std::int64_t> cityId;
    std::string cityName;
    if (m_city) {
        cityId = m_city->cityId;
        cityName = m_city->city;
    }
    // The ids come from the model the page was opened with, so an edited period keeps its
    // identity; for a new one they are the defaults of an empty model.
    return JVSceneTimeText::period(m_type, m_pre->scenarioId, m_pre->conditionId, m_loop, cityId, cityName, m_zone,
        m_begin, m_end);
}

void JVSceneSelectValidTimeViewController::jv_naviRightItemAction(JVNavigationBarItem&)
{
    if (auto period = next())
        JVConditionHandBack::preCondition(*this, period);
}
