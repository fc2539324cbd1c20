#include "sdk/sweeper/JarvoSmartSweeperConfigModel.h"

#include <cstdio>
#include <ctime>

namespace {

std::string textOf(const Value& value)
{
    if (value.isString())
        return value.stringValue();
    if (value.isNumber())
        return std::to_string(value.intValue());
    return {};
}

bool allDigits(const std::string& text)
{
    if (text.empty() || text.size() > 12)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

std::optional<JarvoSmartSweeperConfigModel> JarvoSmartSweeperConfigModel::fromValue(const Value& value)
{
    if (!value.isDictionary())
        return std::nullopt;
    JarvoSmartSweeperConfigModel model;
    model.expiration = textOf(value["expiration"]);
    model.region = value["region"].stringValue();
    model.token = value["token"].stringValue();
    model.sk = value["sk"].stringValue();
    model.provider = value["provider"].stringValue();
    model.endpoint = value["endpoint"].stringValue();
    model.ak = value["ak"].stringValue();
    model.bucket = value["bucket"].stringValue();
    model.pathConfig = value["pathConfig"].isDictionary() ? value["pathConfig"] : Value::dict({});
    return model;
}

double JarvoSmartSweeperConfigModel::expiresAt() const
{
    if (allDigits(expiration))
        return static_cast<double>(std::stoll(expiration));
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char zone = 0;
    if (std::sscanf(expiration.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second,
            &zone) != 7
        || zone != 'Z' || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return 0;
    std::tm parts {};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    return static_cast<double>(timegm(&parts));
}
