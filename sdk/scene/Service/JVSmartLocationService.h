#pragma once
// JVSmartLocationService: the weather cities' calls: a country's cities,
// the city nearest a position and a city by its id (docs/protocols.md,
// the weather city calls). Each answers the cloud's result unchanged.
//
//   service->getCityInfoByCityId("1796236", [](const Value& city) { ... }, onError);
//
// Thread-safety: call on the main thread; every call ends in exactly one
// of its blocks there.

#include <string>

#include "sdk/base/api/JarvoSmartRequest.h"

class JVSmartLocationService : public JarvoSmartRequest {
    JV_CLASS(JVSmartLocationService, JarvoSmartRequest)
public:
    using Raw = JarvoSmartRequest::Success;
    using Failure = JarvoSmartRequest::Failure;

    // "" lists every country's.
    void getCityListWithCountryCode(const std::string& countryCode, Raw success, Failure failure);
    // Latitude and longitude as decimal text, sent unchanged.
    void getCityInfo(const std::string& latitude, const std::string& longitude, Raw success, Failure failure);
    void getCityInfoByCityId(const std::string& cityId, Raw success, Failure failure);
};
