#pragma once
// CloudHomeScreenCalls: what the home screen's header asks the local cloud:
// the weather at a position (a fixed table of cities, the nearest one
// answers), a home's sensor dashboard and its devices' latest product
// warnings, and marking a warning read. Dashboard items and warnings are set
// by tests and tools here; a home's calls answer only the home's members.
//
//   "jarvo.p.weather.city.aggregate" 2.0 ("lon", "lat")
//   "jarvo.m.location.dashboard.list" 3.0 ("gid", "limit", "options")
//   "jarvo.m.location.dashboard.sort" 1.0 ("ids"; query "gid")
//   "jarvo.m.device.latest.product.warn.info" 1.0 (query "gid")
//   "jarvo.m.device.latest.product.warn.read" 1.0 ("devId", "latestProdWarnId", "uid")
//
// docs/protocols.md, section 19.
//
// Thread-safety: every method may be called from any thread.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"

class LocalCloud;

struct CloudDashboardItem {
    std::int64_t infoId { 0 };
    std::string roomName, name, unit, value, icon;
    // "temp" readings are kept in Celsius and answered in the asked unit.
    std::string fieldName;
    // The reading offers a choice of units.
    bool show { false };
};

struct CloudDeviceWarning {
    std::int64_t id { 0 };
    std::string devId;
    std::int64_t dpId { 0 };
    std::int64_t warnLevel { 0 };
    // Milliseconds since 1970.
    double latestWarnTime { 0 };
    bool read { false };
};

class CloudHomeScreenCalls {
public:
    static std::shared_ptr<CloudHomeScreenCalls> registerInto(LocalCloud& cloud);

    void setDashboard(std::int64_t homeId, std::vector<CloudDashboardItem> items);
    std::vector<CloudDashboardItem> dashboard(std::int64_t homeId) const;
    // Puts the readings named by `ids` first, in that order; false (and
    // nothing changed) when an id is not one of the home's readings.
    bool reorderDashboard(std::int64_t homeId, const std::vector<std::int64_t>& ids);
    // Gives the warning its id and answers it.
    std::int64_t addWarning(CloudDeviceWarning warning);
    std::vector<CloudDeviceWarning> warnings() const;
    // The weather table as the calls answer it, for tests that compare;
    // its icons are the cloud's own pictures, its city and condition in
    // the language of a call's "lang" (English without one).
    static Value weatherAt(const LocalCloud& cloud, double lon, double lat, std::string_view lang = {});

private:
    mutable std::mutex m_lock;
    std::map<std::int64_t, std::vector<CloudDashboardItem>> m_dashboards;
    std::vector<CloudDeviceWarning> m_warnings;
    std::int64_t m_nextWarningId { 9001 };
};
