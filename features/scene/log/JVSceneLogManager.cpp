/*
 * Requests pages of runs, gathers them in m_logs and answers each load with the whole log grouped
 * by day. The answer to a first page replaces the log and the cursor, while a next page sends the
 * cursor and appends. Each first-page request raises m_generation, and answers carrying an older
 * number are turned into a cancelled failure. m_logs keeps the rows as delivered, because
 * filterLogs marks up a copy. A run's details take their own path, through m_detail to the pop-up
 * the manager owns.
 */
#include "features/scene/log/JVSceneLogManager.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/scene/log/JVSceneLogDetailView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "sdk/scene/Model/JVSceneError.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "sdk/scene/Service/JarvoSmartSceneManager.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

namespace {

// Drops any fraction, so "1500.7" gives 1500. Text without a leading number, empty text included,
// makes std::stod throw and yields 0, which files the run under the day of the epoch instead of
// failing the whole log.
std::int64_t msOf(const std::string& text)
{
    try {
        std::size_t used = 0;
        double value = std::stod(text, &used);
        return used == 0 ? 0 : std::int64_t(value);
    } catch (...) {
        return 0;
    }
}

} // namespace

JVSceneLogManager::JVSceneLogManager()
{
    m_page = [](std::int64_t homeId, std::int64_t startMs, std::int64_t endMs, int size,
                 const std::optional<std::string>& lastId, std::int64_t lastTime,
                 std::function<void(const JarvoSmartSceneLogModel&)> success, Failure failure) {
        JarvoSmartSceneManager::sharedInstance()->getSmartSceneLogWithHomeId(homeId, startMs, endMs, size, lastId,
            lastTime, std::move(success), std::move(failure));
    };
    m_detail = [](std::int64_t homeId, const std::string& eventId, std::int64_t startMs, std::int64_t endMs,
                   std::int64_t returnType, std::function<void(const std::vector<JarvoSmartSceneLogDetailModel>&)> success,
                   Failure failure) {
        JarvoSmartSceneManager::sharedInstance()->getSmartSceneLogDetailWithHomeId(homeId, eventId, startMs, endMs,
            returnType, std::move(success), std::move(failure));
    };
    m_actionView = std::make_shared<JVSceneLogDetailView>();
}

void JVSceneLogManager::setCalls(PageCall page, DetailCall detail)
{
    m_page = std::move(page);
    m_detail = std::move(detail);
}

// m_homeId, when set, wins over the home store. The id is read anew for each load, and callers
// take 0 to mean that there is no current home.
std::int64_t JVSceneLogManager::homeId() const
{
    return m_homeId ? m_homeId() : JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
}

NSError JVSceneLogManager::noHome() const { return JVSceneError::make(jv_localized("jv_scene_log_no_home")); }

namespace {

struct Window {
    std::int64_t start, end;
};

// In milliseconds: a window ending on the whole second would leave out a
// run made in the current second.
Window window()
{
    // With now at 1700000000000 and a window of 604800 seconds, start is 1699395200000.
    auto now = std::int64_t(NSDate::now().timeIntervalSince1970() * 1000);
    return { now - JVSceneLogManager::kWindowSeconds * 1000, now };
}

// Answers on a later turn of the main queue, so the failure block does not run inside the call
// that started the load.
template<class F> void failSoon(F failure, NSError error)
{
    DispatchQueue::main()->async([failure, error] {
        if (failure)
            failure(error);
    });
}

} // namespace

void JVSceneLogManager::takeCursor(const std::vector<JarvoSmartSceneLogData>& page)
{
    // An empty page has no last run to continue from, so the cursor stays where it was.
    if (page.empty())
        return;
    m_lastEvent = page.back().eventId;
    m_lastTime = msOf(page.back().execTime);
}

void JVSceneLogManager::getSceneLogListWithSuccess_failure(std::function<void(const Days&)> success, Failure failure)
{
    std::int64_t home = homeId();
    if (home == 0)
        return failSoon(failure, noHome());
    // Raised only once a home is known: a load refused for want of one leaves a page under way
    // valid.
    std::uint64_t generation = ++m_generation;
    Window w = window();
    std::weak_ptr<JVSceneLogManager> weak = weak_from_this();
    m_page(home, w.start, w.end, kPageSize, std::nullopt, 0,
        [weak, generation, success, failure](const JarvoSmartSceneLogModel& page) {
            auto self = weak.lock();
            // If load 1 answers after load 2 has begun, 1 no longer matches m_generation: its rows
            // are dropped, yet its caller still gets an answer and can clear its waiting state. A
            // manager already gone is treated alike.
            if (!self || generation != self->m_generation) {
                if (failure)
                    failure(NSError(JVSDKErrorDomain, kCancelledCode, "cancelled"));
                return;
            }
            auto rows = page.datas.value_or(std::vector<JarvoSmartSceneLogData> {});
            // Cleared first because takeCursor ignores an empty page; otherwise an empty log would
            // keep pointing at a run of the old one.
            self->m_lastEvent.reset();
            self->m_lastTime = 0;
            self->takeCursor(rows);
            self->m_logs = rows;
            if (success)
                success(self->filterLogs(self->m_logs));
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVSceneLogManager::getMoreSceneLogListWithSuccess_failure(std::function<void(const Days&, bool ended)> success, Failure failure)
{
    std::int64_t home = homeId();
    if (home == 0)
        return failSoon(failure, noHome());
    // Read but not raised: a next page continues the current log, and only a newer first page
    // makes it stale.
    std::uint64_t generation = m_generation;
    Window w = window();
    std::weak_ptr<JVSceneLogManager> weak = weak_from_this();
    m_page(home, w.start, w.end, kPageSize, m_lastEvent, m_lastTime,
        [weak, generation, success, failure](const JarvoSmartSceneLogModel& page) {
            auto self = weak.lock();
            if (!self || generation != self->m_generation) {
                if (failure)
                    failure(NSError(JVSDKErrorDomain, kCancelledCode, "cancelled"));
                return;
            }
            auto rows = page.datas.value_or(std::vector<JarvoSmartSceneLogData> {});
            self->takeCursor(rows);
            self->m_logs.insert(self->m_logs.end(), rows.begin(), rows.end());
            // Only a short page ends the log. With pages of 20, an answer of 13 runs ends it; one
            // of exactly 20 does not, even if it was the last, and the empty page after it does.
            if (success)
                success(self->filterLogs(self->m_logs), rows.size() < std::size_t(kPageSize));
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVSceneLogManager::getSceneLogDetailEventId_returnType_success_failure(const std::string& eventId,
    std::int64_t returnType, std::function<void(const std::vector<JarvoSmartSceneLogDetailModel>&)> success,
    Failure failure)
{
    std::int64_t home = homeId();
    if (home == 0)
        return failSoon(failure, noHome());
    Window w = window();
    m_detail(home, eventId, w.start, w.end, returnType, std::move(success), [failure](const NSError& error) {
        if (failure)
            failure(error);
    });
}

void JVSceneLogManager::showEventDetail_title(const std::string& eventId, const std::string& title)
{
    if (auto top = JV_TopViewController())
        JVProgressHUD::showHUDAddedTo(top->view());
    std::weak_ptr<JVSceneLogManager> weak = weak_from_this();
    auto hide = [] {
        if (auto shown = JV_TopViewController())
            JVProgressHUD::hideHUDFor(shown->view());
    };
    getSceneLogDetailEventId_returnType_success_failure(eventId, kDetailReturnType,
        [weak, title, hide](const std::vector<JarvoSmartSceneLogDetailModel>& details) {
            // The HUD goes before the pop-up opens, and it goes even if the manager no longer
            // exists to show one.
            hide();
            if (auto self = weak.lock())
                self->m_actionView->showWithTitle_actList(title, details);
        },
        [hide](const NSError& error) {
            hide();
            JXProgressUtils::showError(error);
        });
}

namespace {

std::string formatted(std::int64_t ms, const std::string& pattern, const NSTimeZone& zone, const NSLocale& locale)
{
    NSDateFormatter f;
    f.setLocale(locale);
    f.setTimeZone(zone);
    f.setDateFormat(pattern);
    // Whole seconds, floored, so a run just before midnight stays on its day.
    return f.stringFromDate(NSDate::dateWithTimeIntervalSince1970(std::floor(double(ms) / 1000.0)));
}

} // namespace

std::string JVSceneLogManager::dateFromTimestamp(std::int64_t ms) const
{
    return formatted(ms, "yyyy-MM-dd", m_zone.value_or(NSTimeZone::defaultTimeZone()),
        m_locale.value_or(NSLocale::currentLocale()));
}

std::string JVSceneLogManager::timeFromTimestamp(std::int64_t ms) const
{
    NSLocale locale = m_locale.value_or(NSLocale::currentLocale());
    // The "j" template yields the locale's preferred hour pattern, and an 'a' in it marks a
    // 12-hour clock. Five past one in the afternoon then reads 01:05 after its day-period marker,
    // and 13:05 elsewhere.
    bool twelveHours = NSDateFormatter::dateFormatFromTemplate("j", locale).find('a') != std::string::npos;
    return formatted(ms, twelveHours ? "aaa hh:mm" : "HH:mm", m_zone.value_or(NSTimeZone::defaultTimeZone()), locale);
}

std::vector<std::string> JVSceneLogManager::fetchDetailDateInfoFrom(std::int64_t ms) const
{
    NSTimeZone zone = m_zone.value_or(NSTimeZone::defaultTimeZone());
    NSLocale locale = m_locale.value_or(NSLocale::currentLocale());
    return { formatted(ms, "dd", zone, locale), formatted(ms, "MMM", zone, locale), formatted(ms, "EEEE", zone, locale) };
}

// Regroups the whole log each time, since a new page may continue a day already shown. A day of
// three runs has places 0, 1, 2; when the next page adds a fourth, they become 0, 1, 1, 2.
JVSceneLogManager::Days JVSceneLogManager::filterLogs(std::vector<JarvoSmartSceneLogData> logs) const
{
    // Keys are year, month and day at fixed width, so the map's text order is also date order, and
    // walking it backwards below gives the newest day first.
    std::map<std::string, JarvoSmartSceneLogDaySortModel> days;
    for (auto& row : logs) {
        std::int64_t ms = msOf(row.execTime);
        // Provisional: a run counts as one in between until it proves to open its day, or to close
        // it in the last loop.
        row.indexType = 1;
        row.detailTime = timeFromTimestamp(ms);
        std::string key = dateFromTimestamp(ms);
        auto it = days.find(key);
        if (it != days.end()) {
            it->second.logs.push_back(row);
            continue;
        }
        JarvoSmartSceneLogDaySortModel day;
        auto texts = fetchDetailDateInfoFrom(ms);
        day.day = texts[0];
        day.month = texts[1];
        day.week = texts[2];
        day.date = key;
        row.indexType = 0;
        day.logs.push_back(row);
        days.emplace(key, std::move(day));
    }
    Days out;
    for (auto it = days.rbegin(); it != days.rend(); ++it) {
        auto& day = it->second;
        // No day here is empty, as each was created with its first run. A lone run turns from 0 to
        // -1, having no neighbour to be joined to; two runs end as 0 and 2.
        if (day.logs.size() == 1)
            day.logs.front().indexType = -1;
        else
            day.logs.back().indexType = 2;
        out.push_back(std::move(day));
    }
    return out;
}
