/*
 * Loads the weather and the readings of the current home side by side, and rebuilds the table once
 * both requests have answered. Tapping a reading fetches its units, offers them in a sheet, and
 * the chosen unit goes back into loadData() as a request option. m_fieldName and m_unitDict carry
 * the tapped reading through these asynchronous steps. A finished long press sends the rows' new
 * order to the service. Blocks that need the page hold it weakly, so a late answer neither keeps
 * it alive nor touches it after it has gone.
 */
#include "features/home/dashboard/JVFamilyDashboardViewController.h"

#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/home/dashboard/JVHomeDashWeatherView.h"
#include "features/home/dashboard/JVHomeDashboardCell.h"
#include "features/home/dashboard/JVHomeDashboardService.h"
#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controls/UIBlurEffect.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UIVisualEffectView.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewManager.h"
#include "uikit/table/JVTableViewSectionItem.h"

JV_REGISTER_CLASS(JVFamilyDashboardViewController);
JV_INSTANCE_VARIABLES(JVFamilyDashboardViewController, m_tableView)

JVFamilyDashboardViewController::JVFamilyDashboardViewController()
    : m_dashboardService(std::make_shared<JVHomeDashboardService>())
{
}

// Builds the dictionary that loadData() passes on to the service. "pressure" becomes
// "pressureUnit" by adding the suffix; "temp" is the exception.
Value JVFamilyDashboardViewController::optionsForUnit(const std::string& fieldName, const Value& unit)
{
    // The readings request knows the temperature as "temperatureUnit".
    std::string key = fieldName == "temp" ? "temperatureUnit" : fieldName + "Unit";
    return Value::dict({ { key, unit } });
}

void JVFamilyDashboardViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    // The bar is made clear so that the background and blur, which fill the whole view, show
    // through behind it.
    setJv_naviBarBackgroundColor(*this, UIColor::clearColor());
    setJv_naviBarSeparatorAlpha(*this, 0);
    auto root = view();
    auto background = std::make_shared<UIImageView>(root->bounds());
    background->setImage(UIImage::imageNamed("JVSmartHouse.bundle/jv_dash_bg"));
    root->addSubview(background);
    auto blur = std::make_shared<UIVisualEffectView>(UIBlurEffect::effectWithStyle(UIBlurEffectStyle::ExtraLight));
    blur->setFrame(root->bounds());
    root->addSubview(blur);

    // The table alone starts below the bar.
    double top = JV_NaviBarHeight();
    m_tableView = std::make_shared<JVTableView>(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top),
        UITableViewStyle::Grouped);
    m_tableView->setBackgroundColor(UIColor::clearColor());
    // "item" is the name under which loadTableView() asks for its cells, so the two must agree.
    m_tableView->jv_config_bundle([](JVTableViewMaker& m) { m.cls("item", JVHomeDashboardCell::kClassName); }, "JVSmartHouse");
    m_tableView->jv_addLongPress();
    // Decides whether a long press may start. The home is looked up on each call, so a changed
    // home or role counts at once; with no cached home id the answer is no.
    m_tableView->setShouldStartBlock([] {
        auto id = JVSmartHouseHomeBiz::cachedHomeId();
        auto home = id ? JarvoSmartHome::homeWithHomeId(*id)->homeModel() : nullptr;
        return home && home->admin();
    });
    std::weak_ptr<JVFamilyDashboardViewController> weak = weakFromThis<JVFamilyDashboardViewController>();
    // The controller owns the table and the table keeps this block, so a strong capture would form
    // a cycle.
    m_tableView->setEndBlock([weak] {
        if (auto self = weak.lock())
            self->longPressEnd();
    });
    root->addSubview(m_tableView);
    loadData(Value());
}

void JVFamilyDashboardViewController::viewWillDisappear(bool animated)
{
    JXBaseViewController::viewWillDisappear(animated);
    // Posted on every disappearance, whether or not a unit was changed. JVHomeDashWeatherView
    // posts the same name after the home has moved.
    NSNotificationCenter::defaultCenter().post(kReloadDashboardTemperature);
}

void JVFamilyDashboardViewController::loadData(const Value& options)
{
    // Counts the answers still missing. Each call has its own counter, so overlapping loads don't
    // complete each other. A plain int is enough, because the service answers on the main queue
    // or, for a missing place or home, directly within the call.
    auto pending = std::make_shared<int>(2);
    std::weak_ptr<JVFamilyDashboardViewController> weak = weakFromThis<JVFamilyDashboardViewController>();
    auto joined = [weak, pending] {
        if (--*pending == 0)
            if (auto self = weak.lock()) {
                // Counts finished loads, including those in which a request failed.
                self->m_loads++;
                self->loadTableView();
            }
    };
    m_dashboardService->getWeatherInfo([weak, joined](auto weather, auto) {
        if (auto self = weak.lock())
            self->m_weather = weather;
        // Called on failure too, or the other request's result would never reach the table.
        joined();
    });
    m_dashboardService->getDashboardList(options, [weak, joined](auto readings, auto) {
        // A failed request gives no list, which is stored as an empty one and leaves the table
        // without rows.
        if (auto self = weak.lock())
            self->m_infos = readings.value_or(std::vector<JarvoSmartWeatherModel> {});
        joined();
    });
}

void JVFamilyDashboardViewController::loadTableView()
{
    // Without weather no header is made, and one set by an earlier load stays in place.
    if (m_weather) {
        auto header = std::make_shared<JVHomeDashWeatherView>(CGRect::make(0, 0, view()->bounds().size.width, 216));
        header->configureWithModel(*m_weather);
        std::weak_ptr<JVFamilyDashboardViewController> weak = weakFromThis<JVFamilyDashboardViewController>();
        // The header runs this after the home's place was updated. Weather and readings are then
        // both fetched again, without a unit option.
        header->setBlock([weak] {
            if (auto self = weak.lock())
                self->loadData(Value());
        });
        m_tableView->setTableHeaderView(header);
    }
    std::weak_ptr<JVFamilyDashboardViewController> weak = weakFromThis<JVFamilyDashboardViewController>();
    auto infos = m_infos;
    m_tableView->jv_setup([&](JVTableViewMaker& m) {
        // No readings means no section, the case longPressEnd() guards against.
        if (infos.empty())
            return;
        m.section("default").headerHeight(10);
        // The reading travels with the row as its raw model. JVHomeDashboardCell and
        // longPressEnd() read it back as JarvoSmartWeatherModel, so the type must stay the same in
        // all three places.
        for (const auto& reading : infos)
            m.cell("item").height(84).rawModel(reading).backgroundColor(UIColor::clearColor()).selectBlock(
                [weak, reading](const std::shared_ptr<JVTableViewCellItem>&) {
                    if (auto self = weak.lock())
                        self->selectReading(reading);
                });
    });
}

void JVFamilyDashboardViewController::selectReading(const JarvoSmartWeatherModel& reading)
{
    // show marks a reading that offers units; the cell draws its arrow from the same flag.
    if (!reading.show)
        return;
    // Kept for reloadData(), because the sheet's actions carry only the unit.
    m_fieldName = reading.fieldName;
    std::weak_ptr<JVFamilyDashboardViewController> weak = weakFromThis<JVFamilyDashboardViewController>();
    m_dashboardService->getDashboardUnitList(m_fieldName, [weak](Value units, auto) {
        if (auto self = weak.lock()) {
            self->m_unitDict = units;
            self->actionSheet();
        }
    });
}

void JVFamilyDashboardViewController::actionSheet()
{
    auto sheet = JVAlertView::initSimpleAlertWithTitle("", "", JVAlertViewStyle::ActionSheet);
    sheet->setCancelOnTouch(true);
    std::vector<std::shared_ptr<JVAlertAction>> actions;
    std::weak_ptr<JVFamilyDashboardViewController> weak = weakFromThis<JVFamilyDashboardViewController>();
    // The keys of "map" are the titles and its values the units to send. If it is not a
    // dictionary, the sheet offers only cancel.
    if (m_unitDict["map"].isDictionary())
        for (const auto& [text, unit] : m_unitDict["map"].dictionaryValue()) {
            // The unit is copied under its own name because C++17 does not let a lambda capture a
            // structured binding directly, and the action outlives this loop.
            auto action = JVAlertAction::actionWithTitle_alertAciton(text, [weak, unit = unit] {
                if (auto self = weak.lock())
                    self->reloadData(unit);
            });
            action->setAccessibilityIdentifier("dashbord_" + text);
            actions.push_back(action);
        }
    auto cancel = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("action_cancel"), nullptr,
        UIFont::systemFontOfSize(16), nullptr);
    cancel->setIsCancel(true);
    actions.push_back(cancel);
    sheet->addAlertActions(actions);
    sheet->show();
}

void JVFamilyDashboardViewController::reloadData(const Value& unit)
{
    // Only the temperature unit is saved for the user; other units apply just to the load below.
    // That load does not wait for the save, as it carries the unit itself: "temp" with unit 2
    // saves 2 and asks with {"temperatureUnit": 2}.
    if (m_fieldName == "temp")
        JarvoSmartUser::sharedInstance()->updateTempUnitWithTempUnit(jvsdk_toInt(unit), [] {},
            [](const NSError& error) { JXProgressUtils::showError(error); });
    loadData(optionsForUnit(m_fieldName, unit));
}

void JVFamilyDashboardViewController::longPressEnd()
{
    auto section = m_tableView->manager()->sectionAtIndex(0);
    if (!section)
        return;
    // The order is taken from the table's rows, since m_infos still has the order in which the
    // readings were loaded.
    std::vector<std::int64_t> ids;
    for (const auto& item : section->items())
        if (auto row = std::dynamic_pointer_cast<JVTableViewCellItem>(item))
            ids.push_back(row->rawModelAs<JarvoSmartWeatherModel>().objId);
    // The refresh is posted once the service has answered, with a result or an error. The block
    // captures nothing, so it also works after the page has gone.
    m_dashboardService->sortDashboardList(ids, [](Value, auto) {
        NSNotificationCenter::defaultCenter().post(kHeaderNeedRefresh);
    });
}
