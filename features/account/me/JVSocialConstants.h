#pragma once
// JVSocialConstants: the share module's texts and errors for platform
// services. Texts come from the table "JXSocialString" of
// JVSocialModule.bundle in the main bundle, in the user's language (the key
// itself when no table has it); errors are SDK errors of code 1501 whose
// message is such a text.
//
//   failure(JVSocialConstants::jv_socialLoginError());
//
// Thread-safety: any thread (the bundle's tables are read once).

#include <string>

#include "platform/foundation/NSError.h"

class JVSocialConstants {
public:
    static constexpr const char* kBundleName = "JVSocialModule.bundle";
    static constexpr const char* kTableName = "JXSocialString";
    static constexpr long kErrorCode = 1501;

    // The table's text for `key`.
    static std::string text(const std::string& key);

    static NSError jv_socialLoginError();
    static NSError jv_socialNetworkError();
    static NSError jv_socialQzoneShareNotSupported();

    static std::string jv_socialNameQQ();
    static std::string jv_socialNameQzone();
    static std::string jv_socialNameWeChat();
    static std::string jv_socialNameWeibo();
    static std::string jv_socialNameFacebook();
    static std::string jv_socialNameInstagram();
    static std::string jv_socialShareAppNotInstallTips();
    static std::string jv_socialTwitterAccountNotConnected();
    static std::string jv_socialWeiboShareUnbind();
    static std::string jv_socialTwitterShareUnbind();
    static std::string jv_socialFacebookShareUnbind();
};
