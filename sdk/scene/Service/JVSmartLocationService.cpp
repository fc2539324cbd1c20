#include "sdk/scene/Service/JVSmartLocationService.h"

JV_REGISTER_CLASS(JVSmartLocationService);

void JVSmartLocationService::getCityListWithCountryCode(const std::string& countryCode, Raw success, Failure failure)
{
    requestWithApiName("jarvo.p.weather.city.info.list", Value::dict({ { "countryCode", countryCode } }), "1.0",
        std::move(success), std::move(failure));
}

void JVSmartLocationService::getCityInfo(const std::string& latitude, const std::string& longitude, Raw success,
    Failure failure)
{
    requestWithApiName("jarvo.p.weather.city.info.position", Value::dict({ { "lat", latitude }, { "lon", longitude } }), "1.0",
        std::move(success), std::move(failure));
}

void JVSmartLocationService::getCityInfoByCityId(const std::string& cityId, Raw success, Failure failure)
{
    requestWithApiName("jarvo.p.weather.city.info.id", Value::dict({ { "cityId", cityId } }), "1.0", std::move(success),
        std::move(failure));
}
