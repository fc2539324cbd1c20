#pragma once
// JXSocialLoginModel: what a social-network login hands to the account
// module, so the two need not know each other's classes.
//
//   auto model = JXSocialLoginModel::modelWithJSON(reply);
//   if (model->accessToken()) ...

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

class JXSocialLoginModel : public NSObject {
    JV_CLASS(JXSocialLoginModel, NSObject)
public:
    // Each of the eight keys present in `json` sets its field; the others
    // stay unset (type 0). "type" is read through its integer value.
    static std::shared_ptr<JXSocialLoginModel> modelWithJSON(const Value& json);

    const std::optional<std::string>& userId() const { return m_userId; }
    void setUserId(std::optional<std::string> v) { m_userId = std::move(v); }
    const std::optional<std::string>& accessToken() const { return m_accessToken; }
    void setAccessToken(std::optional<std::string> v) { m_accessToken = std::move(v); }
    const std::optional<std::string>& accessTokenSecret() const { return m_accessTokenSecret; }
    void setAccessTokenSecret(std::optional<std::string> v) { m_accessTokenSecret = std::move(v); }
    const std::optional<std::string>& code() const { return m_code; }
    void setCode(std::optional<std::string> v) { m_code = std::move(v); }
    const std::optional<std::string>& nickName() const { return m_nickName; }
    void setNickName(std::optional<std::string> v) { m_nickName = std::move(v); }
    const std::optional<std::string>& headPic() const { return m_headPic; }
    void setHeadPic(std::optional<std::string> v) { m_headPic = std::move(v); }
    const std::optional<std::string>& expirationDate() const { return m_expirationDate; }
    void setExpirationDate(std::optional<std::string> v) { m_expirationDate = std::move(v); }
    std::uint64_t type() const { return m_type; }
    void setType(std::uint64_t type) { m_type = type; }

private:
    std::optional<std::string> m_userId;
    std::optional<std::string> m_accessToken;
    std::optional<std::string> m_accessTokenSecret;
    std::optional<std::string> m_code;
    std::optional<std::string> m_nickName;
    std::optional<std::string> m_headPic;
    std::optional<std::string> m_expirationDate;
    std::uint64_t m_type { 0 };
};
