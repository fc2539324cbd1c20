#pragma once
// Chooses the current home among the cached home list: only homes the user
// has joined (dealStatus 2) become current, else the first joined one; the
// choice is kept under "kCurrentHomeIdKey" in the configured app group's
// defaults, and "kJVJXNotificationHomeIdDidChanged" is posted only when the
// selected home changed. It also handles a removed home and marks a
// device's latest product warning read in the cloud.
//
//   auto biz = std::make_shared<JVSmartHouseHomeBiz>();
//   biz->updateCurrentIndex();              // after the home list loaded
//   if (auto home = biz->currentHome()) ...
//
// The list is the home cache's (JVHomeCacheService::getHomeList), in its
// order; the owner calls updateCurrentIndex() again when it changes. The
// choice is held as a home id, not a place in the list: a home's loaded
// detail, a sort or a home added or removed elsewhere moves the homes in
// it, and the current one must stay the one chosen. Until anything is
// chosen the first home of the list stands for the choice. The
// home manager (made on first use, with this object as its delegate) tells
// it of homes added and removed elsewhere and of the MQTT channel coming up;
// the object passes them on to its delegate and its two actions.
//
// Thread-safety: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSUserDefaults.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/device/Objects/JarvoSmartHomeManager.h"

class JVSmartHouseHomeBiz;

// Both operations optional.
class JVSmartHouseProtocol {
public:
    virtual ~JVSmartHouseProtocol() = default;
    virtual void homeBiz_didAddHome(JVSmartHouseHomeBiz&, const std::shared_ptr<JarvoSmartHomeModel>&) { }
    virtual void homeBiz_didDeleteHome(JVSmartHouseHomeBiz&, std::int64_t) { }
};

class JVSmartHouseHomeBiz : public JarvoSmartHomeManagerDelegate,
                            public std::enable_shared_from_this<JVSmartHouseHomeBiz> {
public:
    using HomePtr = std::shared_ptr<JarvoSmartHomeModel>;
    static constexpr const char* kCurrentHomeIdKey = "kCurrentHomeIdKey";
    static constexpr const char* kHomeIdDidChanged = "kJVJXNotificationHomeIdDidChanged";
    static constexpr const char* kDefaultHomeRemove = "kDefaultHomeRemove";
    static constexpr std::int64_t kInvited = 1, kJoined = 2;

    // The configured app group's defaults (the standard ones without a group).
    static std::shared_ptr<NSUserDefaults> getGroupDefault();
    // Remembers the current home; the error when the disk refused it.
    static Status updateCacheHomeId(std::int64_t homeId);
    // Tells the user a chosen home could not be written (a full disk).
    static void tellHomeChoiceNotSaved(const NSError& error);
    static std::optional<std::int64_t> cachedHomeId();
    static void clearCacheHome();
    // How the removal alert is shown (title, message, cancel); tests record.
    using AlertPresenter = std::function<void(const std::string&, const std::string&, const std::string&)>;
    static void setAlertPresenter(AlertPresenter presenter);

    JVSmartHouseHomeBiz();

    // The home of the last detail that loaded; a failed load goes back to it.
    std::int64_t lastHomeId() const { return m_lastHomeId; }
    void setLastHomeId(std::int64_t homeId) { m_lastHomeId = homeId; }
    void setDelegate(std::weak_ptr<JVSmartHouseProtocol> delegate) { m_delegate = std::move(delegate); }
    void setOnChangeCurrentHomeAction(std::function<void(const HomePtr&)> action) { m_onChangeCurrentHomeAction = std::move(action); }
    void setOnMqttChangedAction(std::function<void()> action) { m_onMqttChangedAction = std::move(action); }
    // The current home's place in the list as it is now (0 without one).
    std::size_t currentIndex() const;
    HomePtr currentHomeModel() const { return m_currentHomeModel; }
    // Made on first use, with this object as its delegate: from then on it
    // hears of homes added and removed and of the MQTT channel coming up.
    std::shared_ptr<JarvoSmartHomeManager> homeManager();

    void updateCurrentIndex();
    void updateIndexToAcceptHome();
    void updateHomeSelectIndex(std::size_t index);
    // Makes that home current when the list holds it (the list's place of a
    // home is only good until the list changes).
    void updateHomeSelectHomeId(std::int64_t homeId);
    HomePtr currentHome() const;
    std::vector<HomePtr> cachedHomes() const;
    bool hasNoHome() const;
    // The homes that are not invitations: none -> true, more than one ->
    // false, exactly one -> isCurrentDefaultHome().
    bool hasOneHome() const;
    // The current home is still the untouched default home: no place, no
    // rooms, the default name.
    bool isCurrentDefaultHome() const;
    // The top bar offers the multi-camera grid once the current home holds
    // as many cameras as the cloud's configuration asks (JVMultiCameraSettings).
    bool isShowIpc() const;
    // Loads the home list from the cloud into the cache.
    void fetchHomeListWithSuccess(std::function<void(const std::vector<HomePtr>&)> success,
        std::function<void(const NSError&)> failure);

    void readWaringMessageWithDevId(const std::string& devId, std::int64_t waringId, std::function<void()> success,
        std::function<void(const NSError&)> failure);

    // What the home manager reports.
    void homeManager_didAddHome(const HomePtr& home);
    void homeManager_didRemoveHome(std::int64_t homeId);
    void homeManager_didAddHome(JarvoSmartHomeManager&, const HomePtr& home) override { homeManager_didAddHome(home); }
    void homeManager_didRemoveHome(JarvoSmartHomeManager&, std::int64_t homeId) override
    {
        homeManager_didRemoveHome(homeId);
    }
    void serviceConnectedSuccess() override;

private:
    std::int64_t m_lastHomeId { 0 };
    std::weak_ptr<JVSmartHouseProtocol> m_delegate;
    std::function<void(const HomePtr&)> m_onChangeCurrentHomeAction;
    std::function<void()> m_onMqttChangedAction;
    // nullopt until something is chosen; 0 when a place outside the list was.
    std::optional<std::int64_t> m_selectedHomeId;
    HomePtr m_currentHomeModel;
    std::shared_ptr<JarvoSmartHomeManager> m_homeManager;
    std::shared_ptr<JarvoSmartRequest> m_request;

    std::int64_t selectedHomeId(const std::vector<HomePtr>& homes) const;
    void select(std::int64_t homeId, const std::vector<HomePtr>& homes);
};
