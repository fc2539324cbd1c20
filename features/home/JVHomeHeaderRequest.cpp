/*
 * Collects the answers of the header's three calls and builds the view model from them. The
 * request biz reads position and home id through the input methods, hands each answer to a
 * received... method that only stores it, then calls receivedHeaderDataCallback(), which rebuilds
 * the weather and scene parts and tells the fetcher. The current home is read afresh through
 * facts() each time, so stored answers carry the home id they were taken for. updateHeader() uses
 * that id to drop results after a switch and refreshes the flags that need no request.
 */
#include "features/home/JVHomeHeaderRequest.h"

#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "features/scene/module/JVSmartSceneProtocol.h"
#include "modulekit/JVModule.h"
#include "modulekit/services/JVVoiceProtocol.h"
#include "platform/foundation/NSDate.h"
#include "uikit/core/UIColorJVHex.h"

std::vector<JVHIWeatherDashEntity> JVHIWeatherDashEntity::arrayFromJSON(const Value& array)
{
    std::vector<JVHIWeatherDashEntity> items;
    for (const auto& json : array.arrayValue()) {
        // Entries that are not dictionaries are skipped, so the result can be shorter than the
        // input.
        if (!json.isDictionary())
            continue;
        auto text = [&](const char* key) { return jvsdk_toString(json[key]).value_or(""); };
        // The braces fill the fields by position, so this order must match the entity's
        // declaration. Only infoId keeps its raw JSON type; the rest become text, empty where
        // conversion gives nothing.
        items.push_back({ json["infoId"], text("roomName"), text("name"), text("unit"), text("value"), text("icon") });
    }
    return items;
}

// The biz takes the loader as a shared pointer for both delegate roles, so the wiring happens
// here, once a shared owner exists, and not in a constructor. A loader made without create() has
// no request biz.
std::shared_ptr<JVHomeHeaderRequest> JVHomeHeaderRequest::create(FactsSource facts, NoHomeSource hasNoHome)
{
    auto loader = std::make_shared<JVHomeHeaderRequest>();
    loader->m_facts = std::move(facts);
    loader->m_hasNoHome = std::move(hasNoHome);
    loader->m_requestBiz = std::make_shared<JVSmartHouseRequestBiz>();
    loader->m_requestBiz->setInputDelegate(loader);
    loader->m_requestBiz->setCallbackDelegate(loader);
    if (auto config = JVCustomConfig::sharedInstance())
        loader->dashboardEnabled = config->isDashboardEnable();
    if (auto home = loader->facts())
        loader->headerEntity().currentHomeName = home->name;
    return loader;
}

double JVHomeHeaderRequest::getLongitude()
{
    auto home = facts();
    return home ? home->longitude : 0;
}

double JVHomeHeaderRequest::getLatitude()
{
    auto home = facts();
    return home ? home->latitude : 0;
}

std::int64_t JVHomeHeaderRequest::getHomeId()
{
    auto home = facts();
    return home ? home->homeId : 0;
}

// One pair of callbacks is kept, so a later fetch replaces those of an earlier one. The type is
// not read.
void JVHomeHeaderRequest::fetchDataByType(std::int64_t, std::function<void(const Value&)> success,
    std::function<void(const NSError&)> failure)
{
    m_requestBiz->fetchHeaderData();
    m_successCb = std::move(success);
    m_failueCb = std::move(failure);
}

void JVHomeHeaderRequest::receivedWeatherDataSuccess(const Value& result, const std::optional<NSError>&)
{
    m_resultsHomeId = getHomeId();
    // Anything but a dictionary is stored as no weather, which hides the weather part for a home
    // with a position.
    m_weather = result.isDictionary() ? std::optional(result) : std::nullopt;
}

void JVHomeHeaderRequest::receivedDashBoardDataSuccess(const Value& result, const std::optional<NSError>&)
{
    std::int64_t homeId = getHomeId();
    m_resultsHomeId = homeId;
    // Readings of another home are cleared before the answer is looked at, because an empty answer
    // below leaves the stored ones in place. If home 7 has three readings and gets an empty
    // answer, the three stay; if the answer is for home 8, none do.
    if (m_lastHomeId != homeId) {
        m_dashModels = std::vector<JVHIWeatherDashEntity> {};
        m_lastHomeId = homeId;
    }
    auto items = JVHIWeatherDashEntity::arrayFromJSON(result);
    if (!items.empty())
        m_dashModels = std::move(items);
}

void JVHomeHeaderRequest::receivedSenceListDataSuccess(const std::optional<Value>& scenes, const std::optional<NSError>&)
{
    m_resultsHomeId = getHomeId();
    // Cleared first, so an answer without a list also removes the earlier scenes.
    m_sceneList.clear();
    if (scenes)
        for (const auto& scene : scenes->arrayValue())
            m_sceneList.push_back(scene);
}

void JVHomeHeaderRequest::receivedHeaderDataCallback()
{
    if (auto home = facts())
        headerEntity().currentHomeName = home->name;
    // The view model is rebuilt before the callback runs, so a caller that reloads its views there
    // sees the new data.
    configHeaderViewModel();
    if (m_successCb)
        m_successCb(Value());
}

void JVHomeHeaderRequest::configHeaderViewModel()
{
    configWeahter();
    configSceneList();
}

std::string JVHomeHeaderRequest::getWeatherIcon(std::int64_t hour)
{
    return hour >= 8 && hour <= 19 ? "DURezadIviverirArovudeVir.bundle/jv_house_sun"
                                   : "DURezadIviverirArovudeVir.bundle/jv_house_yue";
}

// Builds a new weather entity from the stored answers on each call. A home with a position shows
// the cloud's condition and icons; one without shows a welcome text and an icon chosen by the
// current hour.
void JVHomeHeaderRequest::configWeahter()
{
    auto weather = std::make_shared<JVHIHeaderWeatherEntity>();
    auto home = facts();
    // Only both coordinates at zero mean no position; a home at longitude 0 and latitude 51.5 has
    // one.
    if (home && home->longitude == 0 && home->latitude == 0)
        weather->hasGeo = false;
    if (weather->hasGeo) {
        const Value w = m_weather.value_or(Value());
        weather->weatherIcon = w["iconUrl"].stringValue();
        weather->weatherTitle = w["condition"].stringValue();
        weather->orangeWeatherIcon = w["inIconUrl"].stringValue();
    } else {
        weather->weatherIcon = getWeatherIcon(jv_hour(NSDate::now()));
        weather->weatherTitle = jv_localized("dashboard_welcome_home");
        weather->weatherSubTitle = jv_localized("dashboard_not_have_location");
    }
    weather->dashItems = m_dashModels.value_or(std::vector<JVHIWeatherDashEntity> {});
    // The check reads the weather through the header entity, so the new one must be in place
    // first.
    headerEntity().weather = weather;
    checkIfWeahterShouldShow();
}

void JVHomeHeaderRequest::checkIfWeahterShouldShow()
{
    auto weather = headerEntity().weather;
    if (!weather)
        return;
    auto home = facts();
    // A home counts as untouched only while it has the localized default name, no place name, no
    // position and no rooms; changing one of these ends it.
    bool untouchedDefault = home && home->name == jv_localized("jv_home_default_home_name") && home->geoName.empty()
        && home->latitude == 0 && home->longitude == 0 && home->roomCount == 0;
    // Missing weather matters only with a position, but at least one sensor reading is needed in
    // either case.
    bool missing = (weather->hasGeo && !m_weather) || !m_dashModels || m_dashModels->empty();
    bool noHome = m_hasNoHome ? m_hasNoHome() : !home;
    weather->showWeather = dashboardEnabled && !untouchedDefault && !missing && !noHome;
}

void JVHomeHeaderRequest::configSceneList()
{
    // The scene module shows the same list as the header, fetched once.
    if (auto service = JVModule::serviceOfProtocol<JVSmartSceneProtocol>()) {
        JVSmartSceneProtocol::SceneList records;
        for (const auto& scene : m_sceneList)
            if (auto record = JarvoSmartSceneModel::fromJSON(scene))
                records.push_back(std::move(record));
        // The module receives each scene that parses, pinned or not; the pinned filter below
        // applies to the header alone.
        service->resetScenes(records);
    }
    auto scenes = std::make_shared<JVHIHeaderScenesListEntity>();
    for (const auto& scene : m_sceneList) {
        // A scene needs both flags: pinned to the top and started by hand.
        if (!jvsdk_toBool(scene["stickyOnTop"]) || !jvsdk_toBool(scene["isManualScene"]))
            continue;
        JVHISceneItemEntity item;
        item.name = scene["name"].stringValue();
        item.background = scene["background"].stringValue();
        item.coverIcon = scene["coverIcon"].stringValue();
        // The colour is kept without its "#"; one saved with it (a colour
        // of the cloud's style list, as the editor once kept it) is the same.
        std::string colour = scene["displayColor"].stringValue();
        if (colour.starts_with('#'))
            colour.erase(0, 1);
        // "FF8800" and "#FF8800" both arrive here as "#FF8800".
        item.backColor = jv_colorWithHexString(Value("#" + colour));
        item.model = scene;
        scenes->scenesList.push_back(std::move(item));
    }
    headerEntity().scenes = scenes;
}

void JVHomeHeaderRequest::forgetResultsOfAnotherHome()
{
    // Zero means no results are kept. Moving from home 7 to no home also counts as a change, since
    // getHomeId() then gives 0.
    if (m_resultsHomeId == 0 || m_resultsHomeId == getHomeId())
        return;
    // Until the new home's calls answer, its header shows nothing of the last one's.
    m_resultsHomeId = 0;
    m_weather.reset();
    m_dashModels.reset();
    m_sceneList.clear();
    // With the results emptied, this also hands the scene module an empty list.
    configHeaderViewModel();
}

void JVHomeHeaderRequest::updateHeader()
{
    // Comes first so that the visibility check at the end does not judge the new home by the old
    // one's weather and readings.
    forgetResultsOfAnotherHome();
    auto home = facts();
    headerEntity().currentHomeName = home ? home->name : "";
    headerEntity().isDefaultHome = home && home->name == jv_localized("jv_home_default_home_name");
    HomeFlags flags = m_homeFlags ? m_homeFlags() : HomeFlags {};
    headerEntity().isCurrentDefaultHome = flags.isCurrentDefaultHome;
    headerEntity().onlyOneHome = flags.onlyOneHome;
    // Without a source, having no current home stands for having no home at all.
    headerEntity().hasNoHome = m_hasNoHome ? m_hasNoHome() : !home;
    // The microphone shows only while a voice engine says it can listen.
    auto voice = JVModule::serviceOfProtocol<JVVoiceProtocol>();
    auto config = JVCustomConfig::sharedInstance();
    headerEntity().enableVoiceControl = voice
        && voice->enabled(config ? config->iflyAppKey().value_or("") : "", config ? config->ggAppKey().value_or("") : "");
    // Name, rooms or position may have changed without a new answer, so visibility is worked out
    // again.
    checkIfWeahterShouldShow();
    headerEntity().isShowIpc = flags.isShowIpc;
}

void JVHomeHeaderRequest::showErrorTips(bool internetReachable)
{
    if (internetReachable) {
        m_isShowError = false;
    } else {
        m_isShowError = true;
        m_errorTips = jv_localized("jv_no_net_info");
    }
    configureNetTips();
}

// Hides the tip while in the background; didBecomeActive() brings it back if the network is still
// unreachable.
void JVHomeHeaderRequest::didEnterBackground()
{
    m_isShowError = false;
    configureNetTips();
}

void JVHomeHeaderRequest::configureNetTips()
{
    // The text of the last error stays in the entity after the tip is hidden; the flag alone
    // decides whether it shows.
    headerEntity().networkTips = std::make_shared<JVHIHeaderNetworkTipsEntity>(m_errorTips, m_isShowError);
}
