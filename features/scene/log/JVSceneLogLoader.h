#pragma once
// JVSceneLogLoader: the execution log of the current home for the last
// seven days, page by page (20 runs, the cursor being the last run's event
// id and time), grouped into days in the device's time zone, newest day
// first, each run with its display time and its place on the day's
// timeline. Every answer carries the whole log loaded so far.
//
//   loader->loadFirst([](const auto& days) { show(days); }, showError);
//   loader->loadMore([](const auto& days, bool ended) { ... }, showError);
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

struct JarvoSmartSceneLogDaySortModel {
    // "yyyy-MM-dd", the sort key.
    std::string date;
    std::string day, week, month;
    std::vector<JarvoSmartSceneLogData> logs;
};

class JVSceneLogLoader : public std::enable_shared_from_this<JVSceneLogLoader> {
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
        std::int64_t endMs, std::function<void(const std::vector<JarvoSmartSceneLogDetailModel>&)> success,
        Failure failure)>;

    // The scene manager's calls and the current home store, by default.
    JVSceneLogLoader();
    void setHomeIdSource(std::function<std::int64_t()> source) { m_homeId = std::move(source); }
    void setCalls(PageCall page, DetailCall detail);
    // The device's zone and locale unless set (tests).
    void setZone(NSTimeZone zone) { m_zone = std::move(zone); }
    void setLocale(NSLocale locale) { m_locale = std::move(locale); }

    void loadFirst(std::function<void(const Days&)> success, Failure failure);
    void loadMore(std::function<void(const Days&, bool ended)> success, Failure failure);
    void loadDetail(const std::string& eventId,
        std::function<void(const std::vector<JarvoSmartSceneLogDetailModel>&)> success, Failure failure);

    const std::vector<JarvoSmartSceneLogData>& loaded() const { return m_logs; }
    const std::optional<std::string>& lastEvent() const { return m_lastEvent; }

    // Groups runs into days (their delivery order kept inside a day) and
    // fills their display time and timeline place (-1 alone, 0 first,
    // 1 between, 2 last).
    Days group(std::vector<JarvoSmartSceneLogData> logs) const;
    std::string dayKey(std::int64_t ms) const;
    std::string displayTime(std::int64_t ms) const;
    // Day of month, abbreviated month, weekday.
    std::vector<std::string> dayTexts(std::int64_t ms) const;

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
};
