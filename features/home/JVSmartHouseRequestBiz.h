#pragma once
// The home screen's header calls: the weather at the home's position, the
// home's sensor dashboard, the pinned-scene list and the latest product
// warnings of the home's devices. Each task reads the home id and position
// from its input delegate when it starts, tells its callback delegate
// (result, error) and then calls its finish callback, on success, on
// failure and on a refused parameter alike, so a group always completes.
// An answer that comes once the input has moved to another home is not
// told (its finish still runs): a home switched away from must not paint
// its detail, readings or scenes over the one chosen after it.
//
//   biz->setInputDelegate(self); biz->setCallbackDelegate(self);
//   biz->fetchHeaderData();      // ... receivedHeaderDataCallback() once, main queue
//   biz->fetchAll();             // ... and the detail: receivedAllDataCallback()
//
// Refusals never reach the cloud: home id 0 fails at once with the error
// ("homeId param illegal", 0), a home at (0, 0) with ("location param
// illegal", 0). The scene list comes from the scene-list source when one is
// registered; without one the list is empty.
//
// Thread-safety: main thread. Delegates are held weakly.

#include <functional>
#include <memory>
#include <optional>

#include "features/home/JVSmartAsyncGroup.h"
#include "features/home/JarvoDeviceNoticeModel.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/base/api/JarvoSmartRequest.h"

class JarvoSmartHome;

class JVSmartHouseRequestInput {
public:
    virtual ~JVSmartHouseRequestInput() = default;
    virtual double getLongitude() = 0;
    virtual double getLatitude() = 0;
    virtual std::int64_t getHomeId() = 0;
};

// Every operation is optional: the defaults do nothing.
class JVSmartHouseRequestCallback {
public:
    virtual ~JVSmartHouseRequestCallback() = default;
    virtual void receivedWeatherDataSuccess(const Value&, const std::optional<NSError>&) { }
    virtual void receivedDashBoardDataSuccess(const Value&, const std::optional<NSError>&) { }
    virtual void receivedWarningInfoDataSuccess(const std::optional<std::vector<JarvoDeviceNoticeModel>>&,
        const std::optional<NSError>&) { }
    virtual void receivedSenceListDataSuccess(const std::optional<Value>&, const std::optional<NSError>&) { }
    virtual void receivedHeaderDataCallback() { }
    // After fetchAll's four tasks, whatever their outcome.
    virtual void receivedAllDataCallback() { }
    // The home object whose detail is now in the cache, or the error.
    virtual void receivedHomeDetailDataSuccess(const std::shared_ptr<JarvoSmartHome>&, const std::optional<NSError>&) { }
};

class JVSmartHouseRequestBiz : public std::enable_shared_from_this<JVSmartHouseRequestBiz> {
public:
    static constexpr const char* kHomeIdIllegal = "homeId param illegal";
    static constexpr const char* kLocationIllegal = "location param illegal";

    // The scene service's list of a home's scenes: success gets the scene
    // array, failure an error; exactly one of them, on the main queue.
    using SceneListSource = std::function<void(std::int64_t homeId, std::function<void(const Value&)> success,
        std::function<void(const NSError&)> failure)>;
    static void setSceneListSource(SceneListSource source);
    static bool hasSceneListSource();

    JVSmartHouseRequestBiz();

    void setInputDelegate(std::weak_ptr<JVSmartHouseRequestInput> input) { m_input = std::move(input); }
    void setCallbackDelegate(std::weak_ptr<JVSmartHouseRequestCallback> callback) { m_callback = std::move(callback); }
    // The cloud facade; tests and owners may share one.
    std::shared_ptr<JarvoSmartRequest> request() const { return m_request; }

    void fetchWeatherData() { weatherTaskWithFinishCallback(nullptr); }
    void fetchDashBoardData() { dashboardInfoTaskWithFinishCallback(nullptr); }
    void fetchSenceListData() { sceneListTaskWithFinishCallback(nullptr); }
    void fetchWaringInfoData() { warningInfoTaskWithFinishCallback(nullptr); }
    void fetchHomeDetailData() { homeDetailTaskWithFinishCallback(nullptr); }
    // Weather, dashboard and scene list side by side, then
    // receivedHeaderDataCallback() once on the main queue.
    void fetchHeaderData();
    // The header's three and the home detail side by side, then
    // receivedAllDataCallback() once on the main queue.
    void fetchAll();

    void weatherTaskWithFinishCallback(JVSmartAsyncFinish finish);
    void dashboardInfoTaskWithFinishCallback(JVSmartAsyncFinish finish);
    void sceneListTaskWithFinishCallback(JVSmartAsyncFinish finish);
    void warningInfoTaskWithFinishCallback(JVSmartAsyncFinish finish);
    void homeDetailTaskWithFinishCallback(JVSmartAsyncFinish finish);
    // The home object of the last detail load.
    std::shared_ptr<JarvoSmartHome> home() const { return m_home; }
    // Detail loads asked and not yet answered. A load's answer reaches the
    // cache off the main queue after its call has ended on the wire, so the
    // call counts alone do not say a home has loaded.
    int homeDetailLoadsOnTheirWay() const { return m_detailLoads; }

private:
    std::shared_ptr<JVSmartHouseRequestCallback> callback() const { return m_callback.lock(); }
    std::int64_t homeId() const;
    // The delegate to tell of an answer asked for home `asked`; none once the
    // input has moved to another home.
    static std::shared_ptr<JVSmartHouseRequestCallback> callbackFor(const std::weak_ptr<JVSmartHouseRequestBiz>& weak,
        std::int64_t asked);

    std::weak_ptr<JVSmartHouseRequestInput> m_input;
    std::weak_ptr<JVSmartHouseRequestCallback> m_callback;
    std::shared_ptr<JarvoSmartRequest> m_request;
    std::shared_ptr<JarvoSmartHome> m_home;
    int m_detailLoads { 0 };
};
