// The voice dictionary: the guide names the account's own devices, the
// help list comes in groups with icons, a missing block is simply not
// called, and without a session the cloud refuses with an error object.

#include <gtest/gtest.h>

#include "features/settings/voice/JVSpeechControllerService.h"
#include "sdk/base/session/JarvoUser.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tools/cloud/CloudStore.h"

namespace {

// Every test starts signed in as uid-1, with one home holding one device. The lamp's name matters:
// the expected phrases below are built from "Living room lamp".
class VoiceDictionary : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so the failure has to
        // be checked here before cloud is used.
        if (HasFatalFailure())
            return;
        signIn("uid-1");
        CloudHome home;
        home.ownerUid = "uid-1";
        home.name = "Voice home";
        auto homeId = cloud->store().createHome(home);
        ASSERT_TRUE(homeId);
        CloudDevice lamp;
        lamp.devId = "voice-lamp-1";
        lamp.homeId = *homeId;
        lamp.name = "Living room lamp";
        lamp.productId = "demo.lamp";
        ASSERT_TRUE(cloud->store().putDevice(lamp));
    }

    struct Answer {
        std::optional<Value> result;
        std::optional<NSError> error;
    };
    // Turns a two-callback call into a plain return value by running the loop until either
    // callback has fired. On a timeout both members stay empty and the EXPECT has already marked
    // the test failed.
    template<class Call> Answer ask(Call call)
    {
        Answer answer;
        call([&](const Value& v) { answer.result = v; }, [&](const NSError& e) { answer.error = e; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return answer.result || answer.error; }, 20));
        return answer;
    }

    JVSpeechControllerService service;
};

} // namespace

TEST_F(VoiceDictionary, TheGuideNamesTheAccountsDevicesAndTheHelpComesInGroups)
{
    auto guide = ask([&](auto s, auto f) { service.fetchGuideInfo(s, f); });
    ASSERT_TRUE(guide.result);
    const Value& list = (*guide.result)["voiceList"];
    ASSERT_TRUE(list.isArray());
    ASSERT_FALSE(list.arrayValue().empty());
    EXPECT_EQ(list[0], Value("Turn off the Living room lamp"));
    EXPECT_LE(list.arrayValue().size(), 4u);

    auto help = ask([&](auto s, auto f) { service.fetchHelpInfo(s, f); });
    ASSERT_TRUE(help.result);
    ASSERT_TRUE(help.result->isArray());
    ASSERT_EQ(help.result->arrayValue().size(), 3u);
    for (const auto& group : help.result->arrayValue()) {
        EXPECT_TRUE(group["url"].stringValue().starts_with("https://"));
        EXPECT_FALSE(group["dics"].arrayValue().empty());
    }
    EXPECT_EQ((*help.result)[0]["dics"][0], Value("Turn on the Living room lamp"));
}

TEST_F(VoiceDictionary, WithoutASessionTheCallFailsOnceAndMissingBlocksAreFine)
{
    // With no blocks there is no callback to wait for, so the request's arrival at the cloud is
    // the sign that the call ran. The count is taken first because only an increase proves it.
    std::size_t before = cloud->receivedCount("jarvo.m.voice.dic.list");
    service.fetchHelpInfo(nullptr, nullptr);
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCount("jarvo.m.voice.dic.list") > before; }, 20));

    JarvoUser::clearUserInfo();
    NSRunLoop::runUntilIdle();
    // Counting both blocks together shows a second call of either one, which the Answer alone
    // would hide by overwriting.
    int calls = 0;
    Answer answer;
    service.fetchGuideInfo([&](const Value& v) { ++calls, answer.result = v; }, [&](const NSError& e) { ++calls, answer.error = e; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return calls > 0; }, 20));
    ASSERT_TRUE(callsAnswered());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(answer.error);
}
