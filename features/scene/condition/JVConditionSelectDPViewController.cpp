/*
 * Lets the user choose a value and an operator for a device point or a weather kind, and hands the
 * choice back as a scene condition. The page starts from a ready model or loads one to match an
 * edited condition; either way initDPView() readies m_model and rebuild() shows it, as a table
 * when it has value rows, else as an input. Taps and delegate calls write into m_model, from which
 * next() builds the condition. For weather, city lookups run alongside and end in cityAnswered(),
 * which drops an answer overtaken by a newer lookup.
 */
#include "features/scene/condition/JVConditionSelectDPViewController.h"

#include <algorithm>
#include <cstdio>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "uikit/permission/JVLocationItem.h"
#include "uikit/permission/JVLocationAlertTools.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/CLLocationManager.h"
#include "modulekit/JVModule.h"
#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/helpers/JVAuthorizationManager.h"
#include "features/family/ui/JVFamilyProtocol.h"
#include "features/scene/condition/JVConditionDPRules.h"
#include "features/scene/condition/JVConditionHandBack.h"
#include "features/scene/condition/JVConditionSelectDpValueView.h"
#include "features/scene/condition/JVSceneConditionCatalogue.h"
#include "features/scene/condition/JVSelDPLocationView.h"
#include "features/scene/condition/JVSelectCityViewController.h"
#include "features/scene/condition/JVSelectDPTimeWindowViewController.h"
#include "features/scene/condition/JVSelectTimeWindowView.h"
#include "features/scene/condition/JVHumidityExplanationCell.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewSectionMaker.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/scene/Service/JarvoSmartSceneManager.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVConditionSelectDPViewController);
JV_INSTANCE_VARIABLES(JVConditionSelectDPViewController, m_valueView, m_countdown, m_tableView, m_locationView)

namespace Rules = JVConditionDPRules;

void JVConditionSelectDPViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF7F7F7));
    // The row list and the table share the space under the bar. Both are made here, before any
    // load can answer, because rebuild() uses both and shows one of them.
    m_rows.emplace(view());
    view()->addSubview(tableView());
    tableView()->setHidden(true);
    // A condition being added from a ready model starts with no row ticked.
    if (m_row == -1 && m_selectType == 0)
        m_model.selectedRow = -1;
    // Types 1 and 2 read m_condition in their answers, so they are taken only when one is set.
    // Without it the page shows the model it was given.
    if (m_selectType == 1 && m_condition)
        initConditionDevDPView();
    else if (m_selectType == 2 && m_condition)
        initConditionWeatherDPView();
    else
        initDPView();
}

void JVConditionSelectDPViewController::initConditionDevDPView()
{
    showLoadingView();
    std::weak_ptr<JVConditionSelectDPViewController> weak = weakFromThis<JVConditionSelectDPViewController>();
    auto device = JarvoSmartDevice::deviceWithDeviceId(m_condition->entityId);
    auto record = device ? device->deviceModel() : nullptr;
    // The cached device's own id is used when there is one, else the id the condition was saved
    // with.
    JarvoSmartSceneManager::sharedInstance()->getCondicationDeviceDPListWithDevId(record ? record->devId() : m_condition->entityId,
        [weak](const std::vector<JarvoSmartSceneDPModel>& points) {
            auto self = weak.lock();
            if (!self)
                return;
            self->hideLoadingView();
            // Dereferenced without a check here: viewDidLoad() starts this load only when a
            // condition is set.
            const auto& c = *self->m_condition;
            // The condition keeps its point id as text, so the number is turned into text to
            // compare: dpId 101 matches "101", but not a list such as "101,102".
            auto found = std::find_if(points.begin(), points.end(),
                [&](const JarvoSmartSceneDPModel& dp) { return std::to_string(dp.dpId) == c.entitySubIds; });
            // A point the device no longer offers leaves the screen empty.
            if (found == points.end())
                return;
            JarvoSmartSceneDPModel dp = *found;
            if (Rules::p_isRawTypeConditionModel(dp)) {
                // Nothing to preset.
            } else if (c.entityType == 13) {
                // The point is processed before its row is looked up, since the lookup takes the
                // model as processed. initDPView() processes it again, so
                // processDPValueInDpModel() has to give the same result when run twice.
                Rules::processDPValueInDpModel(dp);
                dp.selectedRow = Rules::indexOfFakeDpValueWithConditonModel_dpModel(c, dp);
                dp.entityId = c.entityId;
                dp.expr = c.expr;
            } else {
                dp.modelWithEntityId(c.entityId, true, c.expr, Value());
            }
            dp.devId = c.entityId;
            // The model is replaced whole before initDPView() runs, as that method and those it
            // calls read only m_model.
            self->m_model = dp;
            self->initDPView();
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock())
                self->hideLoadingView();
            // Outside the check on self, so the error is shown even when the page has gone.
            JXProgressUtils::showError(error);
        });
}

void JVConditionSelectDPViewController::initConditionWeatherDPView()
{
    showLoadingView();
    std::weak_ptr<JVConditionSelectDPViewController> weak = weakFromThis<JVConditionSelectDPViewController>();
    auto user = JarvoSmartUser::sharedInstance();
    JVSceneConditionCatalogue::shared()->load(user && user->tempUnit() == 2,
        JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId(),
        [weak](const JVSceneConditionCatalogue::Catalogue& catalogue) {
            auto self = weak.lock();
            if (!self)
                return;
            self->hideLoadingView();
            const auto& c = *self->m_condition;
            // Takes the first kind whose entitySubId is the condition's. If none matches,
            // initDPView() is not reached and the page stays without content.
            for (const auto& kind : catalogue.envConditions)
                if (kind.entitySubId == c.entitySubIds) {
                    JarvoSmartSceneDPModel dp = kind;
                    dp.modelWithEntityId(c.entityId, true, c.expr, Value());
                    self->m_model = dp;
                    self->initDPView();
                    return;
                }
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock())
                self->hideLoadingView();
            JXProgressUtils::showError(error);
        });
}

void JVConditionSelectDPViewController::initDPView()
{
    // A raw point gets one value row named after it. With a row in valueRangeJson, rebuild()
    // chooses the table instead of an input, so this has to come before the steps below.
    if (Rules::p_isRawTypeConditionModel(m_model))
        m_model.valueRangeJson = Value::array({ Value::array({ Value("raw"), Value(m_model.entityName) }) });
    Rules::processDPValueInDpModel(m_model);
    m_operators = Rules::operatorsOf(m_model);
    // The edited condition's operator, else the first.
    std::string current = m_model.expr[0][1].stringValue();
    // With operators "<", "=", ">" and ">" held, the find stops at position 2 and row 2 is
    // selected. Text that is not in the list, or an empty text for a new condition, gives row 0.
    auto at = std::find(m_operators.begin(), m_operators.end(), current);
    m_model.selectedOperationRow = at == m_operators.end() ? 0 : std::int64_t(at - m_operators.begin());
    initNavItem();
    if (isWeather()) {
        // Entity type 3 is what next() writes for a weather condition, with the city's id as
        // entityId.
        if (m_condition && m_condition->entityType == 3 && !m_condition->entityId.empty()) {
            JarvoSmartCityModel city;
            // Text with no leading digits gives id 0, which next() later refuses as no city.
            city.cityId = std::strtoll(m_condition->entityId.c_str(), nullptr, 10);
            city.city = !m_condition->cityName.empty() ? m_condition->cityName : m_condition->entityName;
            // Held before its name is asked for, so a failed lookup still leaves the id to save
            // with.
            m_city = city;
            // A condition saved without its city's name (another app, an
            // older one) asks the cloud for it.
            if (city.city.empty())
                getCityInfoFromCityId(m_condition->entityId);
        } else if (m_condition) {
            // An edited condition names its own city or none: no place is
            // looked for, the user picks one.
            m_cityFailed = true;
        } else {
            getCityInfo();
        }
    }
    m_loaded = true;
    // Comes last because the header shows the operators, the selected operator and the city
    // settled above.
    rebuild();
}

void JVConditionSelectDPViewController::initNavItem()
{
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(m_model.entityName));
    bool hasRows = m_model.valueRangeJson.count() > 0;
    // Tapping a plain value row of a device finishes the page at once, so it needs no Next button.
    // A weather row is only ticked and an input has no row to tap, so both keep Next.
    if (hasRows && !isWeather()) {
        setJv_topBarRightItem(*this, JVNavigationBarItem::eraserItem());
        return;
    }
    m_nextItem = JVNavigationBarItem::itemWithTitle(jv_localized("go_next"));
    m_nextItem->setAccessibilityIdentifier("autoset_next");
    if (auto theme = JVTheme::theme())
        m_nextItem->setNormalTintColor(theme->primary_button_bg_color());
    m_nextItem->setTargetAction(sharedFromThis<JVConditionSelectDPViewController>(), &JVConditionSelectDPViewController::nextItemAction);
    setJv_topBarRightItem(*this, m_nextItem);
}

void JVConditionSelectDPViewController::getCityInfoFromHomeInfo()
{
    auto home = JarvoSmartHome::homeWithHomeId(JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId());
    auto model = home ? home->homeModel() : nullptr;
    if (!model)
        return;
    // "%f" writes six decimals, so 51.5 becomes "51.500000". Even "-179.123456" takes 11
    // characters and the closing null, well within 32, and snprintf cuts longer text off instead
    // of writing past the end.
    char lat[32], lon[32];
    std::snprintf(lat, sizeof lat, "%f", model->latitude());
    std::snprintf(lon, sizeof lon, "%f", model->longitude());
    getCityInfoWithLatitude_longitude(lat, lon);
}

void JVConditionSelectDPViewController::getCityInfo()
{
    if (!isWeather())
        return;
    std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    auto model = home ? home->homeModel() : nullptr;
    // Either coordinate at exactly 0 counts as no place set.
    if (model && model->latitude() != 0 && model->longitude() != 0) {
        getCityInfoFromHomeInfo();
        return;
    }
    // A home without a place: set one on the map, or make do with the phone's.
    std::weak_ptr<JVConditionSelectDPViewController> weak = weakFromThis<JVConditionSelectDPViewController>();
    auto alert = JVAlertView::initSimpleAlertWithTitle(jv_localized("jv_scene_no_home_location"),
        jv_localized("jv_scene_goto_set_home_location"), JVAlertViewStyle::Alert);
    auto later = JVAlertAction::actionWithTitle_alertAciton(jv_localized("jv_cancel"), [weak] {
        if (auto self = weak.lock()) {
            // Refusing still tries the phone's place. The permission check follows, so the user
            // learns why it may be missing.
            self->getCityInfoFromGPS();
            JVConditionSelectDPViewController::judgeLocationPermission();
        }
    });
    later->setAccessibilityIdentifier("weather_home_place_later");
    auto set = JVAlertAction::actionWithTitle_alertAciton(jv_localized("jv_scene_home_location_set"), [weak, homeId] {
        auto self = weak.lock();
        if (!self)
            return;
        // The phone's place is looked up while the map is open, so there can be a city even if the
        // user leaves the map without a choice. A place picked there starts a newer lookup, which
        // wins.
        self->getCityInfoFromGPS();
        auto maps = JVModule::serviceOfProtocol<JVMapKitProtocol>();
        if (!maps)
            return;
        maps->gotoMapViewControllerWithDoneActionBlock([weak, homeId](const std::string& title, double latitude, double longitude) {
            char lat[32], lon[32];
            std::snprintf(lat, sizeof lat, "%f", latitude);
            std::snprintf(lon, sizeof lon, "%f", longitude);
            // Only the city lookup needs the page. The home's update below works from the captured
            // homeId, so it goes on after the page is closed.
            if (auto self = weak.lock())
                self->getCityInfoWithLatitude_longitude(lat, lon);
            // The place becomes the home's, for the whole app.
            auto home = JarvoSmartHome::homeWithHomeId(homeId);
            auto model = home ? home->homeModel() : nullptr;
            if (!model)
                return;
            // The name goes back as the home has it now, as only the place changes. The dashboard
            // is told to reload its temperature once the update has succeeded.
            home->updateHomeInfoWithName(model->name(), title, latitude, longitude,
                [] { NSNotificationCenter::defaultCenter().post("kNotificationReloadDashboardTemperature"); },
                [](const NSError& error) { JXProgressUtils::showError(error); });
        });
    });
    set->setAccessibilityIdentifier("weather_home_place_set");
    alert->addAlertActions({ later, set });
    alert->show();
}

void JVConditionSelectDPViewController::getCityInfoFromGPS()
{
    auto here = JVLocationItem::getLocationInfo();
    if (!here || here->latitude.empty() || here->longitude.empty()) {
        // Without a position no lookup is started, so no answer would come to change the header.
        // The flag and the rebuild turn "positioning" into "no positioning" here.
        m_cityFailed = true;
        rebuild();
        return;
    }
    getCityInfoWithLatitude_longitude(here->latitude, here->longitude);
}

void JVConditionSelectDPViewController::getCityInfoWithLatitude_longitude(const std::string& latitude, const std::string& longitude)
{
    std::weak_ptr<JVConditionSelectDPViewController> weak = weakFromThis<JVConditionSelectDPViewController>();
    // The place asked for last wins (a home placed on the map over the phone's).
    std::uint64_t serial = ++m_lookupSerial;
    JarvoSmartSceneManager::sharedInstance()->getCityInfoWithLatitude_longitude(latitude, longitude,
        [weak, serial](const JarvoSmartCityModel& city) {
            // The city is passed by pointer so that null can stand for a failed lookup.
            // cityAnswered() copies what it keeps, so the pointer is not used after the call.
            if (auto self = weak.lock())
                self->cityAnswered(serial, &city);
        },
        [weak, serial](const NSError&) {
            if (auto self = weak.lock())
                self->cityAnswered(serial, nullptr);
        });
}

void JVConditionSelectDPViewController::getCityInfoFromCityId(const std::string& cityId)
{
    std::weak_ptr<JVConditionSelectDPViewController> weak = weakFromThis<JVConditionSelectDPViewController>();
    // Shares the counter with the lookup by coordinates, so a newer request of either kind
    // outdates this one.
    std::uint64_t serial = ++m_lookupSerial;
    JarvoSmartSceneManager::sharedInstance()->getCityInfoWithCityId(cityId,
        [weak, serial](const JarvoSmartCityModel& city) {
            if (auto self = weak.lock())
                self->cityAnswered(serial, &city);
        },
        [weak, serial](const NSError&) {
            if (auto self = weak.lock())
                self->cityAnswered(serial, nullptr);
        });
}

void JVConditionSelectDPViewController::cityAnswered(std::uint64_t serial, const JarvoSmartCityModel* city)
{
    // With the phone's place asked for as 1 and the map's as 2, answer 2 is taken. If answer 1
    // comes later, it finds the counter at 2 and is dropped, and so is a late failure.
    if (serial != m_lookupSerial)
        return;
    // A city found replaces the one held; nothing found keeps it.
    if (city && city->cityId > 0 && !city->city.empty())
        m_city = *city;
    else
        m_cityFailed = true;
    rebuild();
}

void JVConditionSelectDPViewController::judgeLocationPermission()
{
    // The system-wide switch is tested first, and its alert only explains the steps. The app's own
    // permission comes second, with a button that opens the app's settings.
    if (!CLLocationManager::locationServicesEnabled()) {
        JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
            jv_localized("jv_location_tips"), jv_localized("jv_location_details_step"), nullptr, JVAlertViewStyle::Alert, {},
            jv_localized("cancel_tip"), nullptr);
        return;
    }
    if (JV_AuthorizationLocationAvailable())
        return;
    std::string text = jv_localized("location_permission_detail_ios");
    // Puts the app's name in place of the first "%@". A translation without the mark is shown as
    // it is.
    if (auto at = text.find("%@"); at != std::string::npos)
        text.replace(at, 2, JV_MainBundleName());
    JVLocationAlertTools::showAlertView(text, { jv_localized("open_permisions") }, jv_localized("cancel"),
        [](const JVAlertView::Ptr&, long index) {
            // Index 0 does nothing; any other index opens the app's page in the system settings.
            if (index != 0)
                if (auto app = UIApplication::sharedApplication())
                    app->openURL("app-settings:");
        });
}

void JVConditionSelectDPViewController::openCities()
{
    // An account with country code "86" goes straight to the list. Others, and a missing user,
    // need the location permission first, else they get the alert and no list.
    auto user = JarvoSmartUser::sharedInstance();
    // Without the location the list cannot be headed by the phone's city.
    if (!(user && user->countryCode() == "86") && !JV_AuthorizationLocationAvailable()) {
        JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
            jv_localized("location_permission"), "", nullptr, JVAlertViewStyle::Alert, { jv_localized("open_permisions") },
            jv_localized("cancel"), [](const JVAlertView::Ptr&, long index) {
                if (index == 1)
                    if (auto app = UIApplication::sharedApplication())
                        app->openURL("app-settings:");
            });
        return;
    }
    auto cities = std::make_shared<JVSelectCityViewController>();
    // The choice comes back through viewController_didSelectCity(), so the delegate is set before
    // the list is shown.
    cities->setDelegate(std::static_pointer_cast<JVSelectCityViewControllerDelegate>(sharedFromThis<JVConditionSelectDPViewController>()));
    if (auto nav = navigationController())
        nav->pushViewController(cities, true);
}

const std::shared_ptr<JVTableView>& JVConditionSelectDPViewController::tableView()
{
    // Made on first use and kept, so rebuilds fill the same table again.
    if (!m_tableView) {
        const double top = JV_NaviBarHeight();
        m_tableView = std::make_shared<JVTableView>(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
        m_tableView->setBackgroundColor(JV_HexColor(0xF7F7F7));
        // The names "item" and "explanation" have to match those initTableView() asks for with
        // m.cell().
        m_tableView->jv_config_bundle(
            [](JVTableViewMaker& m) {
                m.cls("item", "JVSelectDPTableViewCell").cls("explanation", "JVHumidityExplanationCell");
            },
            "JVSmartSceneModule");
    }
    return m_tableView;
}

void JVConditionSelectDPViewController::rebuild()
{
    // Empties the row list in either case, so nothing is stacked twice. The wheel and the value
    // view are members: clear() only takes them out of the scroll view, and the input methods put
    // the same ones back.
    m_rows->clear();
    const bool list = m_model.valueRangeJson.count() > 0;
    // Exactly one of the two is visible, as both fill the same space.
    tableView()->setHidden(!list);
    m_rows->scroll()->setHidden(list);
    if (list)
        initTableView();
    else
        initValueSelector();
}

std::shared_ptr<UIView> JVConditionSelectDPViewController::headerView()
{
    std::weak_ptr<JVConditionSelectDPViewController> weak = weakFromThis<JVConditionSelectDPViewController>();
    auto header = std::make_shared<UIView>(CGRect::make(0, 0, JV_ScreenWidth(), 16));
    // The height grows with each part: 16 to begin with, 64 for the city row and its gap, 100 for
    // the operators. Weather with three operators gives 180; a device point with one operator
    // stays at 16.
    double height = 16;
    if (isWeather()) {
        // Kept between rebuilds while the header around it is new. Its target is added once;
        // adding it at each rebuild would open the city list several times for one tap.
        if (!m_locationView) {
            m_locationView = std::make_shared<JVSelDPLocationView>();
            m_locationView->addTarget(
                [weak](UIControl&) {
                    if (auto self = weak.lock())
                        self->openCities();
                },
                UIControlEventTouchUpInside);
        }
        // The held city is tested before the failed flag, so a later failed lookup does not hide a
        // city that is already there.
        m_locationView->setCity(m_city ? m_city->city : jv_localized(m_cityFailed ? "jv_smart_nopositioning" : "jv_smart_positioning"));
        m_locationView->setFrame(CGRect::make(0, height, JV_ScreenWidth(), 48));
        m_locationView->setAccessibilityIdentifier("autoset_pm_city");
        header->addSubview(m_locationView);
        height += 64;
    }
    // A single operator leaves nothing to choose, so the strip is left out.
    if (m_operators.size() > 1) {
        auto band = std::make_shared<UIView>(CGRect::make(0, height, JV_ScreenWidth(), 100));
        band->setBackgroundColor(JV_HexColor(0xFFFFFF));
        // The row may still be -1, and turned straight into std::size_t that would be a huge
        // index. The max makes it 0.
        auto strip = std::make_shared<JVConditionSelectDpValueHeaderView>(CGRect::make(16, 25, JV_ScreenWidth() - 32, 50), m_operators,
            std::size_t(std::max<std::int64_t>(0, m_model.selectedOperationRow)));
        strip->setDelegate(std::static_pointer_cast<JVConditionSelectDpValueHeaderViewDelegate>(
            sharedFromThis<JVConditionSelectDPViewController>()));
        band->addSubview(strip);
        header->addSubview(band);
        height += 100;
    }
    header->setFrame(CGRect::make(0, 0, JV_ScreenWidth(), height));
    return header;
}

void JVConditionSelectDPViewController::JVConditionSelectDpValueHeaderView_didSelectIndex(JVConditionSelectDpValueHeaderView&,
    std::size_t index)
{
    // Stored without a rebuild(), which would replace the very strip that is calling.
    m_model.selectedOperationRow = std::int64_t(index);
}

void JVConditionSelectDPViewController::JVConditionSelectDpValueView_selectValue(JVConditionSelectDpValueView&, double raw)
{
    // The cast drops any fraction toward zero: 21.9 is kept as 21.
    m_model.dpModel.property.selectedValue = std::int64_t(raw);
}

void JVConditionSelectDPViewController::selectTimeWindowView_didSelectSeconds(JVSelectTimeWindowView&, std::int64_t seconds)
{
    // Both fields take the same seconds, so code that reads either one sees the wheel's setting.
    m_model.schemaSelectedValue = seconds;
    m_model.dpModel.property.selectedValue = seconds;
}

void JVConditionSelectDPViewController::initTableView()
{
    tableView()->setTableHeaderView(headerView());
    std::weak_ptr<JVConditionSelectDPViewController> weak = weakFromThis<JVConditionSelectDPViewController>();
    const auto& rows = m_model.valueRangeJson.arrayValue();
    // The row the edited condition stands for, the one that may show its saved duration. Without a
    // condition it is -1, which no row index equals, so m_condition is not read in the loop when
    // it is null.
    const std::int64_t heldRow = m_condition ? Rules::indexOfFakeDpValueWithConditonModel_dpModel(*m_condition, m_model) : -1;
    // This block captures locals by reference, so it has to run before jv_setup() returns. The
    // select blocks run later, on a tap, and so hold their index by value and the page weakly.
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.section("default");
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::string detail;
            if (std::int64_t(i) == heldRow && m_condition->extraInfo["timeWindow"].isNumber())
                detail = Rules::getTimeStringFromSeconds(m_condition->extraInfo["timeWindow"].intValue());
            m.cell("item")
                .height(48)
                .accessibilityIdentifier("autoset_devicedp")
                .rawModel(rows[i])
                .customData(Value::dict({ { "selectedRow", m_model.selectedRow }, { "detailText", detail } }))
                .selectBlock([weak, i](const auto&) {
                    if (auto self = weak.lock())
                        self->tapValueRow(i);
                });
        }
        // Humidity is recognised by the point's code or by the entitySubId. The explanation comes
        // after the value rows and has no select block, so a tap on it chooses nothing.
        if (m_model.dpModel.code == "humidity" || m_model.entitySubId == "humidity")
            m.cell("explanation").height(JVHumidityExplanationCell::rowHeight()).accessibilityIdentifier("explanation");
    });
}

void JVConditionSelectDPViewController::initValueSelector()
{
    if (Rules::isCountdownDP(m_model))
        initCountdownSelectView();
    else
        initNormalSelectView();
}

void JVConditionSelectDPViewController::initCountdownSelectView()
{
    auto header = headerView();
    m_rows->view(header, header->frame().size.height);
    // The wheel is made on the first pass only, so a later rebuild, such as one after a city
    // answer, does not throw away what the user has set.
    if (!m_countdown) {
        // The third item of the condition's first term is its value. A new condition, or a value
        // that is not a number, starts at 0.
        const Value& start = m_condition ? m_condition->expr[0][2] : Value();
        std::int64_t seconds = start.isNumber() ? start.intValue() : 0;
        // Model and wheel start from the same seconds: a saved 90 gives 90 to both.
        m_model.schemaSelectedValue = seconds;
        m_countdown = std::make_shared<JVSelectTimeWindowView>(std::int64_t(m_model.dpModel.property.max), seconds,
            CGRect::make(0, 0, JV_ScreenWidth(), 200), m_model.displayType() == JarvoSmartSceneDPModel::Countdown ? 0 : 1);
        m_countdown->setDelegate(
            std::static_pointer_cast<JVSelectTimeWindowViewDelegate>(sharedFromThis<JVConditionSelectDPViewController>()));
        m_countdown->setAccessibilityIdentifier("condition_countdown");
    }
    m_rows->view(m_countdown, 200);
    // Runs once, when the wheel has its frame and is in the scroll view. Later rebuilds place it
    // again without another setup().
    if (!m_inputBuilt) {
        m_inputBuilt = true;
        m_countdown->setup();
    }
    auto band = std::make_shared<UIView>();
    band->setBackgroundColor(JV_HexColor(0xFFFFFF));
    m_rows->view(band, 40);
}

void JVConditionSelectDPViewController::initNormalSelectView()
{
    // When both ends are equal the method returns before the header is placed, so the page shows
    // neither operators nor input. The bar's button still works.
    const auto& p = m_model.dpModel.property;
    // A range of one value has nothing to choose.
    if (p.min == p.max)
        return;
    auto header = headerView();
    m_rows->view(header, header->frame().size.height);
    // Made once from the model and the edited condition, then placed again by later rebuilds. It
    // gets a bare pointer to the condition, null for a new one, and the page keeps the ownership.
    if (!m_valueView) {
        m_valueView = std::make_shared<JVConditionSelectDpValueView>(m_model, m_condition.get());
        m_valueView->setDelegate(
            std::static_pointer_cast<JVConditionSelectDpValueViewDelegate>(sharedFromThis<JVConditionSelectDPViewController>()));
        m_valueView->setup();
    }
    m_rows->view(m_valueView, 200);
}

void JVConditionSelectDPViewController::tapValueRow(std::size_t index)
{
    const auto& rows = m_model.valueRangeJson.arrayValue();
    // A tap block holds the index from when the table was filled, so it is checked against the
    // rows of now.
    if (index >= rows.size())
        return;
    // A duration row needs a length of time as well, so it opens its own page and leaves
    // selectedRow as it was.
    if (Rules::isDurationRow(rows[index])) {
        openHeld(index);
        return;
    }
    m_model.selectedRow = std::int64_t(index);
    // Weather still needs its operator and city, so the row is only ticked, by the rebuild, and
    // Next finishes. For a device the tap itself is the last step.
    if (isWeather()) {
        rebuild();
        return;
    }
    jv_naviRightItemAction();
}

void JVConditionSelectDPViewController::openHeld(std::size_t index)
{
    // The tapped row goes over as its own index, since m_model.selectedRow still holds the earlier
    // choice. The condition and its position go along for the next page to work on.
    auto held = std::make_shared<JVSelectDPTimeWindowViewController>();
    held->setConditionListIndex(m_row);
    held->setUserSelectIndex(std::int64_t(index));
    held->setConditionModel(m_condition);
    held->setDpModel(m_model);
    if (auto nav = navigationController())
        nav->pushViewController(held, true);
}

void JVConditionSelectDPViewController::chooseOperator(std::size_t index)
{
    // An index past the end keeps the current operator. The rebuild makes a new strip, so the
    // choice made from here is shown, unlike a tap on the strip itself, which needs none.
    if (index < m_operators.size())
        m_model.selectedOperationRow = std::int64_t(index);
    rebuild();
}

void JVConditionSelectDPViewController::viewController_didSelectCity(JVSelectCityViewController&, const JarvoSmartCityModel& city)
{
    // Ids of 0 or less are ignored, so a city already held stays; next() asks for at least 1 as
    // well.
    if (city.cityId <= 0)
        return;
    m_city = city;
    rebuild();
}

std::shared_ptr<JarvoSmartSceneConditionModel> JVConditionSelectDPViewController::next()
{
    // A null result has two meanings, and this flag tells them apart: still true, the user was
    // told what is missing and stays here; false, there was no device condition to build. It is
    // cleared only once nothing more is to be asked of the user.
    m_refused = true;
    // Only number inputs come in here. A countdown is left out because initCountdownSelectView()
    // has already put its start into schemaSelectedValue.
    if (m_model.dpModel.property.type == "value" && m_model.valueRangeJson.count() == 0 && !Rules::isCountdownDP(m_model)) {
        // Nothing moved yet: the input's start is the choice.
        if (m_model.selectedRow < 0) {
            // A row of -1 would mean nothing chosen, so it becomes 0 and the input's current value
            // is taken. With a row of 0 or more, the value stays as it is.
            m_model.selectedRow = 0;
            m_model.schemaSelectedValue = m_model.selectedValue();
        }
        if (m_model.selectedOperationRow < 0)
            m_model.selectedOperationRow = 0;
    }
    auto built = Rules::build(m_model, m_operators, isWeather());
    if (!built) {
        JVAlertView::showSimpleAlertViewWithTitle(jv_localized("scene_please_choose_condition"), "", JVAlertViewStyle::Alert,
            jv_localized("jv_alert_confirm"));
        return nullptr;
    }
    if (isWeather()) {
        // Asked after the value, so a user who lacks both is first told to choose a condition.
        if (!m_city || m_city->cityId < 1) {
            JXProgressUtils::showError(jv_localized("jv_smart_scene_nocity"));
            return nullptr;
        }
        // A new object is filled, so the edited condition stays unchanged if the user does not
        // finish.
        auto c = std::make_shared<JarvoSmartSceneConditionModel>();
        c->entityType = 3;
        c->entityId = std::to_string(m_city->cityId);
        c->entityName = m_city->city;
        c->cityName = m_city->city;
        c->entitySubIds = m_model.entitySubId;
        c->iconUrl = m_model.iconUrl;
        // One term inside a list, the shape initDPView() reads back as expr[0] with the operator
        // at position 1.
        c->expr = Value::array({ built->term });
        c->exprDisplay = built->display;
        c->extraInfo = Rules::extraInfoOf(m_model, m_city->city);
        m_refused = false;
        return c;
    }
    // Cleared before the device condition is built, so a null from deviceCondition() counts as
    // nothing to add, not as a refusal.
    m_refused = false;
    auto device = JarvoSmartDevice::deviceWithDeviceId(m_model.devId);
    return Rules::deviceCondition(m_model, *built, device ? device->deviceModel().get() : nullptr);
}

void JVConditionSelectDPViewController::jv_naviRightItemAction()
{
    auto c = next();
    // The user has already seen the reason, so the page stays open with the choices made so far.
    if (m_refused)
        return;
    if (c)
        JVConditionHandBack::condition(*this, c, m_row);
    else
        // A device gone from the cache adds nothing; the editor comes back.
        JVConditionHandBack::backToEditor(*this);
}

void JVConditionSelectDPViewController::nextItemAction(JVNavigationBarItem&)
{
    // Next and a tap on a device's value row end in the same method, so both follow the same
    // checks.
    jv_naviRightItemAction();
}
