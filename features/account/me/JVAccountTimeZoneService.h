#pragma once
// JVAccountTimeZoneService: the cloud's list of time zones
// ("jarvo.m.timezone.list"), the last copy kept in memory, and the text of
// the signed-in user's zone.
//
//   JVAccountTimeZoneService::sharedInstance()->getTimeZoneList(
//       [](const std::vector<JVTimeZoneModel>& zones) { ... }, [](const NSError& e) { ... });
//
// A failed fetch keeps the previous list. Exactly one block runs per fetch.
//
// Thread-safety: main thread only; the shared instance is made once.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "uikit/pickers/JVTimeZoneModel.h"

class JVAccountTimeZoneService : public std::enable_shared_from_this<JVAccountTimeZoneService> {
public:
    using ListSuccess = std::function<void(const std::vector<JVTimeZoneModel>& zones)>;

    static std::shared_ptr<JVAccountTimeZoneService> sharedInstance();

    void getTimeZoneList(ListSuccess success, std::function<void(const NSError&)> failure);
    // The last list received; nullopt before the first success.
    const std::optional<std::vector<JVTimeZoneModel>>& timeZoneList() const { return m_timeZoneList; }
    // The display of the first zone whose id is the user's; nullopt when none.
    static std::optional<std::string> getTimeZoneDisplayWithList(const std::vector<JVTimeZoneModel>& zones);

    void reset() { m_timeZoneList.reset(); m_request.reset(); }

private:
    std::shared_ptr<JarvoSmartRequest> m_request;
    std::optional<std::vector<JVTimeZoneModel>> m_timeZoneList;
};
