#include "features/account/login/JVAppleIdAuthorizationModel.h"

namespace {

struct Part {
    const char* name;
    std::optional<std::string> JVPersonNameComponents::*field;
};

constexpr Part kParts[] = {
    { "namePrefix", &JVPersonNameComponents::namePrefix },
    { "givenName", &JVPersonNameComponents::givenName },
    { "middleName", &JVPersonNameComponents::middleName },
    { "familyName", &JVPersonNameComponents::familyName },
    { "nameSuffix", &JVPersonNameComponents::nameSuffix },
    { "nickname", &JVPersonNameComponents::nickname },
};

} // namespace

Value JVPersonNameComponents::toJSONObject() const
{
    Value object = Value(Value::Dictionary {});
    for (const auto& part : kParts)
        if (const auto& value = this->*part.field)
            object.set(part.name, *value);
    return object;
}

JVPersonNameComponents JVPersonNameComponents::fromJSONObject(const Value& object)
{
    JVPersonNameComponents name;
    for (const auto& part : kParts)
        if (object[part.name].isString())
            name.*part.field = object[part.name].stringValue();
    return name;
}

std::string JVAppleIdAuthorizationModel::description() const
{
    std::string text = "JVAppleIdAuthorizationModel{userStatus=" + std::to_string(userStatus);
    if (!userIdentifier.empty())
        text += ", userIdentifier";
    if (!identityToken.empty())
        text += ", identityToken";
    if (!authorizationCode.empty())
        text += ", authorizationCode";
    if (email)
        text += ", email";
    if (fullName)
        text += ", fullName";
    return text + "}";
}
