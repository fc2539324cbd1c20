#include "modulekit/JXSocialLoginModel.h"

JV_REGISTER_CLASS(JXSocialLoginModel);

namespace {

// Present keys set their field; a null or non-text value reads as text the
// way the platform's value conversion prints it.
void readText(const Value& json, const char* key, void (JXSocialLoginModel::*setter)(std::optional<std::string>),
    JXSocialLoginModel& model)
{
    if (!json.contains(key))
        return;
    const Value& value = json[key];
    (model.*setter)(value.isNilOrNull() ? std::nullopt : std::optional<std::string>(value.stringValue()));
}

} // namespace

std::shared_ptr<JXSocialLoginModel> JXSocialLoginModel::modelWithJSON(const Value& json)
{
    auto model = std::make_shared<JXSocialLoginModel>();
    if (!json.isDictionary())
        return model;
    readText(json, "userId", &JXSocialLoginModel::setUserId, *model);
    readText(json, "accessToken", &JXSocialLoginModel::setAccessToken, *model);
    readText(json, "accessTokenSecret", &JXSocialLoginModel::setAccessTokenSecret, *model);
    readText(json, "code", &JXSocialLoginModel::setCode, *model);
    readText(json, "nickName", &JXSocialLoginModel::setNickName, *model);
    readText(json, "headPic", &JXSocialLoginModel::setHeadPic, *model);
    readText(json, "expirationDate", &JXSocialLoginModel::setExpirationDate, *model);
    if (json.contains("type"))
        model->setType(static_cast<std::uint64_t>(json["type"].intValue()));
    return model;
}
