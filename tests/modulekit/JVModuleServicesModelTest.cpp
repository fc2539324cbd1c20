#include <gtest/gtest.h>

#include "modulekit/JVHomekitDevice.h"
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

std::shared_ptr<HMService> makersService(std::initializer_list<const char*> types)
{
    auto service = std::make_shared<HMService>(JVHomekitDevice::kJarvoServiceType);
    for (const char* type : types)
        service->addCharacteristic(std::make_shared<HMCharacteristic>(type, Value(type)));
    return service;
}

TEST(JVModuleServicesModelTest, AnAccessoryGivesItsReachabilityAndTheMakersCharacteristics)
{
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<HMService>> services;
        bool jarvo, active, token, pid;
    };
    auto other = std::make_shared<HMService>("0000003E-0000-1000-8000-0026BB765291");
    other->addCharacteristic(std::make_shared<HMCharacteristic>(JVHomekitDevice::kPidCharacteristicType));
    const Case cases[] = {
        { "no service of the maker's", { other }, false, false, false, false },
        { "the maker's service, all three",
            { other, makersService({ JVHomekitDevice::kActiveCharacteristicType, JVHomekitDevice::kTokenCharacteristicType,
                         JVHomekitDevice::kPidCharacteristicType }) },
            true, true, true, true },
        { "the maker's service without a token",
            { makersService({ JVHomekitDevice::kActiveCharacteristicType, JVHomekitDevice::kPidCharacteristicType, "FFFF" }) }, true,
            true, false, true },
        { "an empty service of the maker's", { makersService({}) }, true, false, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto accessory = std::make_shared<HMAccessory>("Lamp", true);
        for (const auto& service : c.services)
            accessory->addService(service);
        auto device = JVHomekitDevice::homeKitDeviceWithAccessory(accessory);
        EXPECT_EQ(device->accessory(), accessory);
        EXPECT_TRUE(device->reachable());
        EXPECT_EQ(device->jarvoService(), c.jarvo);
        EXPECT_EQ(device->active() != nullptr, c.active);
        EXPECT_EQ(device->token() != nullptr, c.token);
        EXPECT_EQ(device->pid() != nullptr, c.pid);
        if (device->pid()) {
            EXPECT_EQ(device->pid()->value(), Value(JVHomekitDevice::kPidCharacteristicType)) << "the maker's, not another service's";
        }
    }

    // A second accessory without the token keeps the one found before.
    auto device = JVHomekitDevice::homeKitDeviceWithAccessory(nullptr);
    EXPECT_FALSE(device->reachable());
    auto first = std::make_shared<HMAccessory>("Lamp", true);
    first->addService(makersService({ JVHomekitDevice::kTokenCharacteristicType }));
    device->setAccessory(first);
    auto token = device->token();
    ASSERT_TRUE(token);
    auto second = std::make_shared<HMAccessory>("Lamp", false);
    second->addService(makersService({ JVHomekitDevice::kPidCharacteristicType }));
    device->setAccessory(second);
    EXPECT_FALSE(device->reachable()) << "the new accessory's reachability";
    EXPECT_EQ(device->token(), token);
    EXPECT_TRUE(device->pid());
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
