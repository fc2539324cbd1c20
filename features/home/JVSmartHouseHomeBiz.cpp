#include "features/home/JVSmartHouseHomeBiz.h"

#include "sdk/device/Service/JVMultiCameraSettings.h"

#include <algorithm>
#include <mutex>

#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartHomeManager.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

std::mutex g_alertLock;
JVSmartHouseHomeBiz::AlertPresenter g_alertPresenter;

void presentAlert(const std::string& title, const std::string& message, const std::string& cancel)
{
    JVSmartHouseHomeBiz::AlertPresenter presenter;
    {
        std::lock_guard lock(g_alertLock);
        presenter = g_alertPresenter;
    }
    if (presenter)
        presenter(title, message, cancel);
    else
        JVAlertView::simpleAlertWithTitle(title, message, cancel);
}

} // namespace

void JVSmartHouseHomeBiz::setAlertPresenter(AlertPresenter presenter)
{
    std::lock_guard lock(g_alertLock);
    g_alertPresenter = std::move(presenter);
}

std::shared_ptr<NSUserDefaults> JVSmartHouseHomeBiz::getGroupDefault()
{
    auto config = JVCustomConfig::sharedInstance();
    if (config && config->appGroupName() && !config->appGroupName()->empty())
        return NSUserDefaults::initWithSuiteName(*config->appGroupName());
    return NSUserDefaults::standardUserDefaults();
}

Status JVSmartHouseHomeBiz::updateCacheHomeId(std::int64_t homeId)
{
    if (homeId <= 0)
        return {};
    auto defaults = getGroupDefault();
    defaults->setObject(Value(homeId), kCurrentHomeIdKey);
    return defaults->save();
}

void JVSmartHouseHomeBiz::tellHomeChoiceNotSaved(const NSError& error)
{
    // The choice holds for this run and is written when the disk takes it
    // again; the user hears that the next launch may not have it yet.
    presentAlert(jv_localized(NSFileManager::isOutOfSpace(error) ? "jv_home_choice_not_saved_disk_full"
                                                                   : "jv_home_choice_not_saved"),
        "", jv_localized("confirm"));
}

std::optional<std::int64_t> JVSmartHouseHomeBiz::cachedHomeId()
{
    Value stored = getGroupDefault()->objectForKey(kCurrentHomeIdKey);
    if (stored.isNil() || stored.isNull())
        return std::nullopt;
    return stored.intValue();
}

void JVSmartHouseHomeBiz::clearCacheHome()
{
    getGroupDefault()->removeObjectForKey(kCurrentHomeIdKey);
}

JVSmartHouseHomeBiz::JVSmartHouseHomeBiz()
    : m_request(std::make_shared<JarvoSmartRequest>())
{
}

std::shared_ptr<JarvoSmartHomeManager> JVSmartHouseHomeBiz::homeManager()
{
    if (!m_homeManager) {
        m_homeManager = std::make_shared<JarvoSmartHomeManager>();
        if (auto self = weak_from_this().lock())
            m_homeManager->setDelegate(self);
    }
    return m_homeManager;
}

std::vector<JVSmartHouseHomeBiz::HomePtr> JVSmartHouseHomeBiz::cachedHomes() const
{
    return JVHomeCacheService::sharedInstance()->getHomeList();
}

std::int64_t JVSmartHouseHomeBiz::selectedHomeId(const std::vector<HomePtr>& homes) const
{
    if (m_selectedHomeId)
        return *m_selectedHomeId;
    return !homes.empty() && homes.front() ? homes.front()->homeId() : 0;
}

JVSmartHouseHomeBiz::HomePtr JVSmartHouseHomeBiz::currentHome() const
{
    auto homes = cachedHomes();
    std::int64_t id = selectedHomeId(homes);
    for (const auto& home : homes)
        if (home && home->homeId() == id)
            return home->dealStatus() == kJoined ? home : nullptr;
    return nullptr;
}

std::size_t JVSmartHouseHomeBiz::currentIndex() const
{
    auto homes = cachedHomes();
    std::int64_t id = selectedHomeId(homes);
    for (std::size_t i = 0; i < homes.size(); ++i)
        if (homes[i] && homes[i]->homeId() == id)
            return i;
    return 0;
}

bool JVSmartHouseHomeBiz::hasNoHome() const
{
    for (const auto& home : cachedHomes())
        if (home && home->dealStatus() != kInvited)
            return false;
    return true;
}

bool JVSmartHouseHomeBiz::hasOneHome() const
{
    std::size_t count = 0;
    for (const auto& home : cachedHomes())
        if (home && home->dealStatus() != kInvited)
            ++count;
    if (count == 0)
        return true;
    return count == 1 && isCurrentDefaultHome();
}

bool JVSmartHouseHomeBiz::isCurrentDefaultHome() const
{
    auto current = currentHome();
    if (!current)
        return false;
    auto home = JarvoSmartHome::homeWithHomeId(current->homeId());
    auto model = home->homeModel();
    if (!model)
        return false;
    return model->geoName().empty() && model->latitude() == 0 && model->longitude() == 0 && home->roomList().empty()
        && model->name() == jv_localized("jv_home_default_home_name");
}

bool JVSmartHouseHomeBiz::isShowIpc() const
{
    auto current = currentHome();
    auto home = current ? JarvoSmartHome::homeWithHomeId(current->homeId()) : nullptr;
    if (!home)
        return false;
    return JVMultiCameraSettings::offered(home->deviceList());
}

void JVSmartHouseHomeBiz::fetchHomeListWithSuccess(std::function<void(const std::vector<HomePtr>&)> success,
    std::function<void(const NSError&)> failure)
{
    // The manager lives until the call ends, even past this object.
    auto manager = homeManager();
    manager->getHomeListWithSuccess(
        [manager, success = std::move(success)](const std::vector<HomePtr>& homes) {
            if (success)
                success(homes);
        },
        [manager, failure = std::move(failure)](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVSmartHouseHomeBiz::updateCurrentIndex()
{
    auto stored = cachedHomeId();
    if (!stored)
        return updateIndexToAcceptHome();
    for (const auto& home : cachedHomes()) {
        if (home && home->homeId() == *stored && home->dealStatus() == kJoined) {
            m_selectedHomeId = home->homeId();
            m_currentHomeModel = home;
            return;
        }
    }
    updateIndexToAcceptHome();
}

void JVSmartHouseHomeBiz::updateIndexToAcceptHome()
{
    auto homes = cachedHomes();
    for (std::size_t i = 0; i < homes.size(); ++i)
        if (homes[i] && homes[i]->dealStatus() == kJoined)
            return updateHomeSelectIndex(i);
    // Only invitations or nothing: no current home; the screen shows its
    // no-home page, and the invitation dialog belongs to the home helpers.
}

void JVSmartHouseHomeBiz::updateHomeSelectIndex(std::size_t index)
{
    auto homes = cachedHomes();
    select(index < homes.size() && homes[index] ? homes[index]->homeId() : 0, homes);
}

void JVSmartHouseHomeBiz::updateHomeSelectHomeId(std::int64_t homeId)
{
    auto homes = cachedHomes();
    for (const auto& home : homes)
        if (home && home->homeId() == homeId)
            return select(homeId, homes);
}

void JVSmartHouseHomeBiz::select(std::int64_t homeId, const std::vector<HomePtr>& homes)
{
    std::int64_t old = selectedHomeId(homes);
    m_selectedHomeId = homeId;
    m_currentHomeModel = currentHome();
    if (m_currentHomeModel)
        if (auto saved = updateCacheHomeId(m_currentHomeModel->homeId()); !saved)
            tellHomeChoiceNotSaved(saved.error());
    if (homeId != old)
        NSNotificationCenter::defaultCenter().post(kHomeIdDidChanged);
}

void JVSmartHouseHomeBiz::homeManager_didAddHome(const HomePtr& home)
{
    if (auto delegate = m_delegate.lock())
        delegate->homeBiz_didAddHome(*this, home);
}

void JVSmartHouseHomeBiz::homeManager_didRemoveHome(std::int64_t homeId)
{
    std::int64_t leaving = JVSLKVOperator::longLongValueForKey(kDefaultHomeRemove).intValue();
    if (m_currentHomeModel && homeId == m_currentHomeModel->homeId()) {
        if (homeId != leaving)
            presentAlert(jv_localized("jv_remove_out_family_title") + "\"" + m_currentHomeModel->name() + "\"",
                jv_localized("jv_remove_out_family_subtitle"), jv_localized("cancel_tip"));
        clearCacheHome();
        updateIndexToAcceptHome();
        if (auto home = currentHome(); home && m_onChangeCurrentHomeAction)
            m_onChangeCurrentHomeAction(home);
    } else if (!currentHome()) {
        updateIndexToAcceptHome();
    }
    if (auto delegate = m_delegate.lock())
        delegate->homeBiz_didDeleteHome(*this, homeId);
    if (leaving > 0)
        JVSLKVOperator::setNumberValue(Value(0), kDefaultHomeRemove);
}

void JVSmartHouseHomeBiz::serviceConnectedSuccess()
{
    if (m_onMqttChangedAction && currentHome())
        m_onMqttChangedAction();
}

void JVSmartHouseHomeBiz::readWaringMessageWithDevId(const std::string& devId, std::int64_t waringId,
    std::function<void()> success, std::function<void(const NSError&)> failure)
{
    auto user = JarvoSmartUser::sharedInstance();
    m_request->requestWithApiName("jarvo.m.device.latest.product.warn.read",
        Value::dict({ { "devId", devId }, { "latestProdWarnId", waringId }, { "uid", user ? user->uid() : "" } }), "1.0",
        [success](const Value&) {
            if (success)
                success();
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}
