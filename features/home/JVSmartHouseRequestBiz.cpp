#include "features/home/JVSmartHouseRequestBiz.h"

#include <cmath>
#include <mutex>

#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/mesh/blemesh/JarvoSmartBLEMeshDevice.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshDevice.h"

namespace {

std::mutex g_sceneLock;
JVSmartHouseRequestBiz::SceneListSource g_sceneSource;

NSError refusal(const char* text)
{
    return NSError(text, 0, text);
}

void finished(const JVSmartAsyncFinish& finish)
{
    if (finish)
        finish();
}

} // namespace

void JVSmartHouseRequestBiz::setSceneListSource(SceneListSource source)
{
    std::lock_guard lock(g_sceneLock);
    g_sceneSource = std::move(source);
}

bool JVSmartHouseRequestBiz::hasSceneListSource()
{
    std::lock_guard lock(g_sceneLock);
    return bool(g_sceneSource);
}

JVSmartHouseRequestBiz::JVSmartHouseRequestBiz()
    : m_request(std::make_shared<JarvoSmartRequest>())
{
}

std::int64_t JVSmartHouseRequestBiz::homeId() const
{
    auto input = m_input.lock();
    return input ? input->getHomeId() : 0;
}

std::shared_ptr<JVSmartHouseRequestCallback> JVSmartHouseRequestBiz::callbackFor(
    const std::weak_ptr<JVSmartHouseRequestBiz>& weak, std::int64_t asked)
{
    auto self = weak.lock();
    if (!self || self->homeId() != asked)
        return nullptr;
    return self->callback();
}

namespace {

using TaskStart = void (JVSmartHouseRequestBiz::*)(JVSmartAsyncFinish);

// A group's task: a task of the biz while it lives; gone, it just finishes.
JVSmartAsyncTask groupTask(std::weak_ptr<JVSmartHouseRequestBiz> weak, TaskStart start)
{
    return [weak, start](JVSmartAsyncFinish finish) {
        if (auto self = weak.lock())
            ((*self).*start)(finish);
        else
            finish();
    };
}

} // namespace

void JVSmartHouseRequestBiz::fetchHeaderData()
{
    std::weak_ptr<JVSmartHouseRequestBiz> weak = weak_from_this();
    JVSmartAsyncGroup::addGroupBlockToNew()(groupTask(weak, &JVSmartHouseRequestBiz::weatherTaskWithFinishCallback))
        ->addGroupBlock()(groupTask(weak, &JVSmartHouseRequestBiz::dashboardInfoTaskWithFinishCallback))
        ->addGroupBlock()(groupTask(weak, &JVSmartHouseRequestBiz::sceneListTaskWithFinishCallback))
        ->setGroupCompleteCallback()([weak] {
            if (auto self = weak.lock())
                if (auto cb = self->callback())
                    cb->receivedHeaderDataCallback();
        })
        ->run()();
}

void JVSmartHouseRequestBiz::fetchAll()
{
    std::weak_ptr<JVSmartHouseRequestBiz> weak = weak_from_this();
    JVSmartAsyncGroup::addGroupBlockToNew()(groupTask(weak, &JVSmartHouseRequestBiz::weatherTaskWithFinishCallback))
        ->addGroupBlock()(groupTask(weak, &JVSmartHouseRequestBiz::dashboardInfoTaskWithFinishCallback))
        ->addGroupBlock()(groupTask(weak, &JVSmartHouseRequestBiz::sceneListTaskWithFinishCallback))
        ->addGroupBlock()(groupTask(weak, &JVSmartHouseRequestBiz::homeDetailTaskWithFinishCallback))
        ->setGroupCompleteCallback()([weak] {
            if (auto self = weak.lock())
                if (auto cb = self->callback())
                    cb->receivedAllDataCallback();
        })
        ->run()();
}

void JVSmartHouseRequestBiz::weatherTaskWithFinishCallback(JVSmartAsyncFinish finish)
{
    auto input = m_input.lock();
    double lon = input ? input->getLongitude() : 0, lat = input ? input->getLatitude() : 0;
    if (std::fabs(lon) <= 1e-6 && std::fabs(lat) <= 1e-6) {
        if (auto cb = callback())
            cb->receivedWeatherDataSuccess(Value(), refusal(kLocationIllegal));
        return finished(finish);
    }
    std::weak_ptr<JVSmartHouseRequestBiz> weak = weak_from_this();
    std::int64_t gid = homeId();
    m_request->requestWithApiName("jarvo.p.weather.city.aggregate", Value::dict({ { "lon", lon }, { "lat", lat } }), "2.0",
        [weak, finish, gid](const Value& result) {
            if (auto cb = callbackFor(weak, gid))
                cb->receivedWeatherDataSuccess(result, std::nullopt);
            finished(finish);
        },
        [weak, finish, gid](const NSError& error) {
            if (auto cb = callbackFor(weak, gid))
                cb->receivedWeatherDataSuccess(Value(), error);
            finished(finish);
        });
}

void JVSmartHouseRequestBiz::dashboardInfoTaskWithFinishCallback(JVSmartAsyncFinish finish)
{
    std::int64_t gid = homeId();
    if (gid == 0) {
        if (auto cb = callback())
            cb->receivedDashBoardDataSuccess(Value(), refusal(kHomeIdIllegal));
        return finished(finish);
    }
    std::weak_ptr<JVSmartHouseRequestBiz> weak = weak_from_this();
    m_request->requestWithApiName("jarvo.m.location.dashboard.list", Value::dict({ { "gid", gid }, { "limit", 0 } }), "3.0",
        [weak, finish, gid](const Value& result) {
            if (auto cb = callbackFor(weak, gid))
                cb->receivedDashBoardDataSuccess(result, std::nullopt);
            finished(finish);
        },
        [weak, finish, gid](const NSError& error) {
            if (auto cb = callbackFor(weak, gid))
                cb->receivedDashBoardDataSuccess(Value(), error);
            finished(finish);
        });
}

void JVSmartHouseRequestBiz::sceneListTaskWithFinishCallback(JVSmartAsyncFinish finish)
{
    std::int64_t gid = homeId();
    if (gid == 0) {
        if (auto cb = callback())
            cb->receivedSenceListDataSuccess(std::nullopt, refusal(kHomeIdIllegal));
        return finished(finish);
    }
    SceneListSource source;
    {
        std::lock_guard lock(g_sceneLock);
        source = g_sceneSource;
    }
    if (!source) {
        if (auto cb = callback())
            cb->receivedSenceListDataSuccess(Value::array(), std::nullopt);
        return finished(finish);
    }
    std::weak_ptr<JVSmartHouseRequestBiz> weak = weak_from_this();
    source(gid,
        [weak, finish, gid](const Value& scenes) {
            if (auto cb = callbackFor(weak, gid))
                cb->receivedSenceListDataSuccess(scenes, std::nullopt);
            finished(finish);
        },
        [weak, finish, gid](const NSError& error) {
            if (auto cb = callbackFor(weak, gid))
                cb->receivedSenceListDataSuccess(std::nullopt, error);
            finished(finish);
        });
}

void JVSmartHouseRequestBiz::warningInfoTaskWithFinishCallback(JVSmartAsyncFinish finish)
{
    std::int64_t gid = homeId();
    if (gid == 0) {
        if (auto cb = callback())
            cb->receivedWarningInfoDataSuccess(std::nullopt, refusal(kHomeIdIllegal));
        return finished(finish);
    }
    std::weak_ptr<JVSmartHouseRequestBiz> weak = weak_from_this();
    m_request->requestWithApiName("jarvo.m.device.latest.product.warn.info", Value::dict(), Value::dict({ { "gid", gid } }),
        "1.0",
        [weak, finish, gid](const Value& result) {
            if (auto cb = callbackFor(weak, gid))
                cb->receivedWarningInfoDataSuccess(JarvoDeviceNoticeModel::arrayFromJSON(result), std::nullopt);
            finished(finish);
        },
        [weak, finish, gid](const NSError& error) {
            if (auto cb = callbackFor(weak, gid))
                cb->receivedWarningInfoDataSuccess(std::nullopt, error);
            finished(finish);
        });
}

void JVSmartHouseRequestBiz::homeDetailTaskWithFinishCallback(JVSmartAsyncFinish finish)
{
    std::int64_t gid = homeId();
    if (gid == 0) {
        if (auto cb = callback())
            cb->receivedHomeDetailDataSuccess(m_home, refusal(kHomeIdIllegal));
        return finished(finish);
    }
    m_home = JarvoSmartHome::homeWithHomeId(gid);
    std::weak_ptr<JVSmartHouseRequestBiz> weak = weak_from_this();
    auto home = m_home;
    ++m_detailLoads;
    // Counted off whether or not the answer is still wanted.
    auto answered = [weak] {
        if (auto self = weak.lock())
            --self->m_detailLoads;
    };
    m_home->getHomeDetailWithSuccess(
        [weak, finish, home, gid, answered](const std::shared_ptr<JarvoSmartHomeModel>&) {
            answered();
            if (auto cb = callbackFor(weak, gid)) {
                // Nodes of the home's meshes are reached through a proxy or a
                // logged-in node of them.
                JVSIGMeshKit::joinHome(gid);
                JVBLEMeshKit::joinHome(gid);
                cb->receivedHomeDetailDataSuccess(home, std::nullopt);
            }
            finished(finish);
        },
        [weak, finish, home, gid, answered](const NSError& error) {
            answered();
            if (auto cb = callbackFor(weak, gid))
                cb->receivedHomeDetailDataSuccess(home, error);
            finished(finish);
        });
}
