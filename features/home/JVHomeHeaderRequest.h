#pragma once
// The home header's loader: runs the weather, dashboard and scene-list calls
// as one group, turns their results into the header entity (weather part
// with or without a position, the sensor readings kept per home, the pinned
// tap-to-run scenes) and keeps the network-tip state. The results belong to
// the home they were asked for: once another home is current, updateHeader()
// drops them, and answers asked for the earlier home are not taken (the
// request biz tells none). The success callback of a fetch runs once with
// nil when all three calls ended, whatever their outcome; the failure
// callback is never called.
//
//   auto loader = JVHomeHeaderRequest::create([weak] { return facts of the current home; });
//   loader->fetchDataByType(0, [](const Value&) { reload the header views }, nullptr);
//
// Thread-safety: main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/home/JVHICommonHeaderEntity.h"
#include "features/home/JVHomeIndexDataProvider.h"
#include "features/home/JVSmartHouseRequestBiz.h"

// What the header needs to know of the current home.
struct JVHomeHeaderFacts {
    std::int64_t homeId { 0 };
    std::string name;
    std::string geoName;
    double longitude { 0 };
    double latitude { 0 };
    std::size_t roomCount { 0 };
};

class JVHomeHeaderRequest : public JVSmartHouseRequestInput,
                            public JVSmartHouseRequestCallback,
                            public std::enable_shared_from_this<JVHomeHeaderRequest> {
public:
    // nullopt: there is no current home.
    using FactsSource = std::function<std::optional<JVHomeHeaderFacts>()>;
    // True when the user has no joined home.
    using NoHomeSource = std::function<bool()>;

    static std::shared_ptr<JVHomeHeaderRequest> create(FactsSource facts, NoHomeSource hasNoHome);
    // The user's one home is still the untouched default home, and the
    // current home is such a home (the header then shows the avatar).
    struct HomeFlags {
        bool onlyOneHome { false };
        bool isCurrentDefaultHome { false };
        bool isShowIpc { false };
    };
    using HomeFlagsSource = std::function<HomeFlags()>;
    void setHomeFlagsSource(HomeFlagsSource source) { m_homeFlags = std::move(source); }

    void fetchDataByType(std::int64_t type, std::function<void(const Value&)> success,
        std::function<void(const NSError&)> failure);
    JVHICommonHeaderEntity& headerEntity() { return *m_headerProvider->headerEntity; }
    // Serves the header views and the top bar.
    std::shared_ptr<JVHomeIndexDataProvider> getDataProvider() const { return m_headerProvider; }
    std::shared_ptr<JVSmartHouseRequestBiz> requestBiz() const { return m_requestBiz; }

    void updateHeader();
    void showErrorTips(bool internetReachable);
    void didBecomeActive(bool internetReachable) { showErrorTips(internetReachable); }
    void didEnterBackground();

    void configHeaderViewModel();
    void configWeahter();
    void configSceneList();
    void checkIfWeahterShouldShow();
    void configureNetTips();
    // The sun from 08:00 to 19:59, the moon otherwise.
    static std::string getWeatherIcon(std::int64_t hour);

    // The brand's dashboard switch (isDashboardEnable); read at creation.
    bool dashboardEnabled { false };

    // JVSmartHouseRequestInput
    double getLongitude() override;
    double getLatitude() override;
    std::int64_t getHomeId() override;
    // JVSmartHouseRequestCallback
    void receivedWeatherDataSuccess(const Value& result, const std::optional<NSError>& error) override;
    void receivedDashBoardDataSuccess(const Value& result, const std::optional<NSError>& error) override;
    void receivedSenceListDataSuccess(const std::optional<Value>& scenes, const std::optional<NSError>& error) override;
    void receivedHeaderDataCallback() override;

private:
    std::optional<JVHomeHeaderFacts> facts() const { return m_facts ? m_facts() : std::nullopt; }
    void forgetResultsOfAnotherHome();

    FactsSource m_facts;
    NoHomeSource m_hasNoHome;
    HomeFlagsSource m_homeFlags;
    bool m_isShowError { false };
    std::optional<Value> m_weather;
    std::optional<std::vector<JVHIWeatherDashEntity>> m_dashModels;
    std::vector<Value> m_sceneList;
    std::shared_ptr<JVHomeIndexDataProvider> m_headerProvider { std::make_shared<JVHomeIndexDataProvider>() };
    std::shared_ptr<JVSmartHouseRequestBiz> m_requestBiz;
    std::function<void(const Value&)> m_successCb;
    std::function<void(const NSError&)> m_failueCb;
    std::string m_errorTips;
    std::int64_t m_lastHomeId { 0 };
    // The home the kept weather, readings and scenes were answered for.
    std::int64_t m_resultsHomeId { 0 };
};
