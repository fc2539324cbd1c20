#include "features/family/biz/JVFamilyPlaces.h"

#include <cmath>
#include <memory>
#include <optional>

#include "features/family/biz/JVFamilyErrors.h"
#include "features/family/biz/JVFamilyHeld.h"
#include "sdk/base/api/JarvoSmartRequest.h"

namespace {

std::optional<JVPlacemark> placemark(const Value& v)
{
    if (!v.isDictionary() || !v["name"].isString())
        return std::nullopt;
    JVPlacemark p { v["name"].stringValue(), v["locality"].stringValue(), v["address"].stringValue(),
        { v["lat"].doubleValue(), v["lon"].doubleValue() } };
    if (!JVFamilyPlaces::isValid(p.coordinate))
        return std::nullopt;
    return p;
}

NSError malformed(const char* what)
{
    return JVFamilyErrors::make(JVFamilyErrors::kMalformedAnswer, std::string("the cloud's ") + what + " is malformed");
}

} // namespace

bool JVFamilyPlaces::isValid(JVLocationCoordinate2D c)
{
    return std::isfinite(c.latitude) && std::isfinite(c.longitude) && std::fabs(c.latitude) <= 90
        && std::fabs(c.longitude) <= 180;
}

void JVFamilyPlaces::reverseGeocode(JVLocationCoordinate2D coordinate, std::function<void(const JVPlacemark&)> success,
    Failure failure)
{
    if (!isValid(coordinate))
        return JVOnceOnMain::fail(failure, JVFamilyErrors::make(JVFamilyErrors::kInvalidCoordinate, "not a coordinate"));
    auto request = std::make_shared<JarvoSmartRequest>();
    auto [ok, bad] = jvfamily_answered<JarvoSmartRequest, JVPlacemark>(request, std::move(success), failure);
    request->requestWithApiName(kReverseApi,
        Value::dict({ { "lat", coordinate.latitude }, { "lon", coordinate.longitude } }), "1.0",
        [ok, bad](const Value& result) {
            if (auto p = placemark(result))
                ok(*p);
            else
                bad(malformed("place"));
        },
        bad);
}

void JVFamilyPlaces::search(const std::string& text, JVLocationCoordinate2D near,
    std::function<void(const std::vector<JVPlacemark>&)> success, Failure failure)
{
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return JVOnceOnMain::fail(failure, JVFamilyErrors::make(JVFamilyErrors::kNameEmpty, "nothing to search for"));
    Value params = Value::dict({ { "keyword", text } });
    if (isValid(near)) {
        params.set("lat", near.latitude);
        params.set("lon", near.longitude);
    }
    auto request = std::make_shared<JarvoSmartRequest>();
    auto [ok, bad] = jvfamily_answered<JarvoSmartRequest, std::vector<JVPlacemark>>(request, std::move(success), failure);
    request->requestWithApiName(kSearchApi, params, "1.0",
        [ok, bad](const Value& result) {
            if (!result.isArray())
                return bad(malformed("search answer"));
            std::vector<JVPlacemark> found;
            for (const auto& v : result.arrayValue())
                if (auto p = placemark(v))
                    found.push_back(*p);
            ok(found);
        },
        bad);
}

std::string JVFamilyPlaces::placeText(const JVPlacemark& p)
{
    if (p.locality.empty() || p.name.empty())
        return p.locality.empty() ? p.name : p.locality;
    return p.locality + " " + p.name;
}
