#pragma once
// JVSceneLogManager: the execution log of the current home for the last
// seven days, page by page (20 runs, the cursor being the last run's event
// id and time), grouped into days in the device's time zone, newest day
// first, each run with its display time and its place on the day's
// timeline. Every answer carries the whole log loaded so far.
//
//   loader->getSceneLogListWithSuccess_failure([](const auto& days) { show(days); }, showError);
//   loader->getMoreSceneLogListWithSuccess_failure([](const auto& days, bool ended) { ... }, showError);
//   loader->showEventDetail_title(run.eventId, run.execResultMsg);   // the pop-up of a failed run
//
// A first-page load (a pull to refresh) cancels a next page still under
// way: that page's failure block hears "cancelled" and its rows are
// dropped, so an old page never lands after the new first one. Without a
// current home every load fails at once with an error and sends nothing.
//
// Thread-safety: main thread; every load ends in exactly one of its
// blocks there.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSTimeZone.h"
#include "sdk/scene/Model/JarvoSmartSceneLogModel.h"

class JVSceneLogDetailView;

struct JarvoSmartSceneLogDaySortModel {
    // "yyyy-MM-dd", the sort key.
    std::string date;
    std::string day, week, month;
    std::vector<JarvoSmartSceneLogData> logs;
};

class JVSceneLogManager : public std::enable_shared_from_this<JVSceneLogManager> {
public:
    using Days = std::vector<JarvoSmartSceneLogDaySortModel>;
    using Failure = std::function<void(const NSError&)>;

    static constexpr std::int64_t kWindowSeconds = 604800;
    static constexpr int kPageSize = 20;
    static constexpr std::int64_t kDetailReturnType = 1;
    // The failure code of a page a newer load replaced.
    static constexpr std::int64_t kCancelledCode = -999;

    // The page call: home, window, size, cursor (nullopt for the first page).
    using PageCall = std::function<void(std::int64_t homeId, std::int64_t startMs, std::int64_t endMs, int size,
        const std::optional<std::string>& lastId, std::int64_t lastTime,
        std::function<void(const JarvoSmartSceneLogModel&)> success, Failure failure)>;
    using DetailCall = std::function<void(std::int64_t homeId, const std::string& eventId, std::int64_t startMs,
        std::int64_t endMs, std::int64_t returnType,
        std::function<void(const std::vector<JarvoSmartSceneLogDetailModel>&)> success, Failure failure)>;

    // The scene manager's calls and the current home store, by default.
    JVSceneLogManager();
    void setHomeIdSource(std::function<std::int64_t()> source) { m_homeId = std::move(source); }
    void setCalls(PageCall page, DetailCall detail);
    // The device's zone and locale unless set (tests).
    void setZone(NSTimeZone zone) { m_zone = std::move(zone); }
    void setLocale(NSLocale locale) { m_locale = std::move(locale); }

    void getSceneLogListWithSuccess_failure(std::function<void(const Days&)> success, Failure failure);
    void getMoreSceneLogListWithSuccess_failure(std::function<void(const Days&, bool ended)> success, Failure failure);
    void getSceneLogDetailEventId_returnType_success_failure(const std::string& eventId, std::int64_t returnType,
        std::function<void(const std::vector<JarvoSmartSceneLogDetailModel>&)> success, Failure failure);
    // Asks what each action of the run did (return type 1), with a loading
    // HUD on the top screen, and shows it in the pop-up under `title`; a
    // failure is shown instead.
    void showEventDetail_title(const std::string& eventId, const std::string& title);
    // The pop-up the details show in: made with the manager, shown again
    // for each run.
    const std::shared_ptr<JVSceneLogDetailView>& actionView() const { return m_actionView; }

    const std::vector<JarvoSmartSceneLogData>& previousLogs() const { return m_logs; }
    // The cursor: the last row's event id and time ("" and nullopt before
    // any row).
    const std::optional<std::string>& lastEvent() const { return m_lastEvent; }
    std::optional<std::string> lastExecTime() const
    {
        return m_lastEvent ? std::optional<std::string>(std::to_string(m_lastTime)) : std::nullopt;
    }

    // Groups runs into days (their delivery order kept inside a day) and
    // fills their display time and timeline place (-1 alone, 0 first,
    // 1 between, 2 last).
    Days filterLogs(std::vector<JarvoSmartSceneLogData> logs) const;
    std::string dateFromTimestamp(std::int64_t ms) const;
    std::string timeFromTimestamp(std::int64_t ms) const;
    // Day of month, abbreviated month, weekday.
    std::vector<std::string> fetchDetailDateInfoFrom(std::int64_t ms) const;

private:
    std::int64_t homeId() const;
    NSError noHome() const;
    void takeCursor(const std::vector<JarvoSmartSceneLogData>& page);

    std::function<std::int64_t()> m_homeId;
    PageCall m_page;
    DetailCall m_detail;
    std::optional<NSTimeZone> m_zone;
    std::optional<NSLocale> m_locale;
    std::optional<std::string> m_lastEvent;
    std::int64_t m_lastTime { 0 };
    std::vector<JarvoSmartSceneLogData> m_logs;
    std::uint64_t m_generation { 0 };
    std::shared_ptr<JVSceneLogDetailView> m_actionView;
};
