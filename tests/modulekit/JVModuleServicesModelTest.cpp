#include <gtest/gtest.h>

#include "modulekit/JVInfraredModel.h"
#include "modulekit/JVModuleHookInfo.h"
#include "modulekit/JVModuleServiceInfo.h"
#include "modulekit/JVSocialShareModel.h"
#include "modulekit/JXSocialLoginModel.h"

namespace {

TEST(JVModuleServicesModelTest, SocialLoginModelReadsPresentKeys)
{
    auto empty = JXSocialLoginModel::modelWithJSON(Value::dict());
    EXPECT_FALSE(empty->userId());
    EXPECT_FALSE(empty->accessToken());
    EXPECT_EQ(empty->type(), 0u);

    auto model = JXSocialLoginModel::modelWithJSON(Value::dict({ { "userId", "u1" }, { "accessToken", "tok" },
        { "accessTokenSecret", "sec" }, { "code", "c" }, { "nickName", "Ann" }, { "headPic", "https://x/p.png" },
        { "expirationDate", "2030-01-01" }, { "type", "3" } }));
    EXPECT_EQ(model->userId(), "u1");
    EXPECT_EQ(model->accessToken(), "tok");
    EXPECT_EQ(model->accessTokenSecret(), "sec");
    EXPECT_EQ(model->code(), "c");
    EXPECT_EQ(model->nickName(), "Ann");
    EXPECT_EQ(model->headPic(), "https://x/p.png");
    EXPECT_EQ(model->expirationDate(), "2030-01-01");
    EXPECT_EQ(model->type(), 3u);
}

TEST(JVModuleServicesModelTest, ShareModelStartsEmptyWithItsShareType)
{
    auto share = JVSocialShareModel::modelWithShareType(7);
    EXPECT_EQ(share->shareType(), 7u);
    EXPECT_EQ(share->mediaType(), 0u);
    EXPECT_TRUE(share->title().empty());
    EXPECT_FALSE(share->image());
}

TEST(JVModuleServicesModelTest, InfraredModelClearReleasesWhatCallbacksCapture)
{
    auto captured = std::make_shared<int>(1);
    std::weak_ptr<int> weak = captured;
    JVInfraredModel model;
    model.setSuccess([captured](const Value&) {});
    model.setFailure([captured](const NSError&) {});
    captured.reset();
    EXPECT_FALSE(weak.expired());
    model.clear();
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(model.success());
    EXPECT_FALSE(model.failure());
}

TEST(JVModuleServicesModelTest, DeclarationRecords)
{
    EXPECT_FALSE(JVModuleServiceInfo::serviceInfoWith("", "JVX"));
    EXPECT_FALSE(JVModuleServiceInfoMake("P", ""));
    auto info = JVModuleServiceInfoMake("P", "JVX");
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->isSingleton());
    info->setSingleton(false);
    JVModuleServiceInfo copy = *info;
    EXPECT_FALSE(copy.isSingleton());
    EXPECT_EQ(copy.implClass(), "JVX");

    auto hook = JVModuleHookInfo::hookInfoWith("P", "showLogin");
    EXPECT_EQ(hook.hookSelectorArr(), std::vector<std::string> { "showLogin" });
    EXPECT_EQ(hook.impl(), nullptr);
}

} // namespace
