/*
 * Maps one advertisement between its JSON dictionary and the struct; localUrl is not written, so
 * it has to be derived from the media cache again after each load.
 */
#include "app/splash/JVSplashModel.h"

JVSplashModel JVSplashModel::fromValue(const Value& v)
{
    JVSplashModel m;
    m.identifier = v["id"].stringValue();
    m.targetUser = v["uid"].stringValue();
    m.resourceUrl = v["uri"].stringValue();
    m.duration = v["duration"].doubleValue();
    m.action = v["jumpLink"].stringValue();
    m.width = v["width"].doubleValue();
    m.height = v["height"].doubleValue();
    m.inForceDate = v["startTime"].doubleValue();
    m.expireDate = v["endTime"].doubleValue();
    // Negative values become 0 before the cast, since -1 would otherwise turn into a huge unsigned
    // number.
    m.type = static_cast<unsigned long>(std::max<std::int64_t>(0, v["contentType"].intValue()));
    return m;
}

Value JVSplashModel::toValue() const
{
    return Value::dict({ { "id", identifier }, { "uid", targetUser }, { "uri", resourceUrl }, { "duration", duration },
        { "jumpLink", action }, { "width", width }, { "height", height }, { "startTime", inForceDate },
        { "endTime", expireDate }, { "contentType", std::int64_t(type) } });
}
