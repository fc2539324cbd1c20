// A representative run of the account roads with every log line kept, then
// a search of those lines for any piece of each secret the run handled: the
// app secret, session ids and codes, the password and its digest, the
// cloud's password tokens and the providers' access tokens.
#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/crypto/NSStringJVSDKCrypto.h"
#include "tests/sdk/base/account/AccountCloudFixture.h"

#include <regex>

namespace {

class SecretLogScanTest : public AccountCloudFixture {
protected:
    static constexpr const char* kScanKey = "scanappkey";
    // Letters outside the hex digits, so no piece reads as a digest.
    static constexpr const char* kScanSecret = "kTqZ9mRwLpXvN7sy";

    void useScanApp()
    {
        ASSERT_TRUE(cloud->registerApp(kScanKey, kScanSecret, kBundleId));
        image = cloud->securityImage(kScanKey).value_or(Bytes {});
        JarvoSmartCore::setAppKey_imageData(kScanKey, kScanSecret, image);
        JVEnvConfig::sharedInstance()->setAppKey(kScanKey);
        JVEnvConfig::sharedInstance()->setSecretKey(kScanSecret);
    }

    void keepSession()
    {
        if (auto session = JarvoUser::sharedInstance(); session && !session->sid().empty()) {
            minted.push_back(session->sid());
            minted.push_back(session->ecode());
        }
    }

    Bytes image;
    // Chosen by the test, with no run of hex digits: any four characters
    // of one in the log are a leak.
    std::vector<std::string> secrets;
    // Hex ids, tokens and digests: four of their characters turn up by
    // chance in the log's other hex and base64 a few runs in a hundred,
    // eight never do.
    std::vector<std::string> minted;
};

TEST_F(SecretLogScanTest, NoPieceOfASecretReachesTheLog)
{
    useScanApp();
    makeAccount();
    LogCapture log;
    JarvoSmartSDK::sharedInstance()->setDebugMode(true);

    ASSERT_TRUE(run([&](Done d, Failure f) { user->loginByEmail(kCountry, kEmail, kPassword, d, f); }).succeeded);
    keepSession();
    ASSERT_TRUE(run([&](Done d, Failure f) { user->updateNickname("Annie", d, f); }).succeeded);
    ASSERT_TRUE(run([&](Done d, Failure f) { user->loginOut(d, f); }).succeeded);

    ASSERT_TRUE(run([&](Done d, Failure f) { user->sendVerifyCode(kCountry, kMobile, 1, d, f); }).succeeded);
    ASSERT_TRUE(run([&](Done d, Failure f) { user->loginWithMobile(kMobile, kCountry, sentCode(kMobile), d, f); }).succeeded);
    keepSession();
    ASSERT_TRUE(run([&](Done d, Failure f) { user->loginOut(d, f); }).succeeded);

    ASSERT_TRUE(run([&](Done d, Failure f) { user->loginByUid("uid-ann", kPassword, kCountry, d, f); }).succeeded);
    keepSession();
    // A refused signature logs the app's credentials.
    cloud->injectFault(CloudFault::serverError("jarvo.m.user.info.get", "SING_VALIDATE_FALED", "bad sign"));
    EXPECT_TRUE(run([&](Done d, Failure f) { user->updateUserInfo(d, f); }).error);
    ASSERT_TRUE(run([&](Done d, Failure f) { user->loginOut(d, f); }).succeeded);

    const std::string accessToken = "fbTok-Qw8zLmHy";
    cloud->linkSocialIdentity("fb", accessToken, "uid-ann");
    ASSERT_TRUE(run([&](Done d, Failure f) { user->loginByFacebook(kCountry, accessToken, d, f); }).succeeded);
    keepSession();
    ASSERT_TRUE(run([&](Done d, Failure f) { user->cancelAccount(d, f); }).succeeded);
    JarvoSmartSDK::sharedInstance()->setDebugMode(false);

    secrets.push_back(kScanSecret);
    secrets.push_back(kPassword);
    secrets.push_back(accessToken);
    minted.push_back(jvsdk_md5String(kPassword));
    for (const char* api : { "jarvo.m.user.email.password.login", "jarvo.m.user.uid.password.login" })
        for (const auto& call : cloud->receivedCalls(api))
            minted.push_back(call.params["token"].stringValue());
    ASSERT_EQ(secrets.size(), 3u);
    ASSERT_GE(minted.size(), 9u);

    auto lines = log.lines();
    ASSERT_GT(lines.size(), 20u);
    bool sawSignError = false;
    std::string imageDigest = jvsdk_md5String(image);
    for (std::string line : lines) {
        sawSignError = sawSignError || line.find("SING_VALIDATE_FALED: appKey") != std::string::npos;
        // The image's digest is public and the sign-error line names it.
        for (std::size_t at; (at = line.find(imageDigest)) != std::string::npos;)
            line.replace(at, imageDigest.size(), "<image>");
        // So is the cloud's public key, whose random letters would match
        // pieces of any secret now and then.
        line = std::regex_replace(line, std::regex(R"("pbKey": "[^"]*")"), R"("pbKey": "<key>")");
        auto scan = [&](const std::vector<std::string>& group, std::size_t pieceSize) {
            for (const std::string& secret : group) {
                ASSERT_GE(secret.size(), pieceSize);
                for (std::size_t i = 0; i + pieceSize <= secret.size(); ++i) {
                    std::string piece = secret.substr(i, pieceSize);
                    // Four digits occur in every time stamp, four of a-f in
                    // words ("facebook"); such pieces tell nothing.
                    if (piece.find_first_not_of("0123456789") == std::string::npos
                        || piece.find_first_not_of("abcdef") == std::string::npos)
                        continue;
                    EXPECT_EQ(line.find(piece), std::string::npos) << "\"" << piece << "\" of a secret in: " << line;
                }
            }
        };
        scan(secrets, 4);
        scan(minted, 8);
    }
    EXPECT_TRUE(sawSignError);
}

} // namespace
