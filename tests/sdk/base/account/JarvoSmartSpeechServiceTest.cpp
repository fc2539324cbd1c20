#include "foundation/crypto/MessageDigest.h"
#include "platform/foundation/Hex.h"
#include "sdk/base/speech/JarvoSmartSpeechService.h"
#include "tests/sdk/base/account/AccountCloudFixture.h"

namespace {

class JarvoSmartSpeechServiceTest : public AccountCloudFixture {
protected:
    std::shared_ptr<JarvoSmartSpeechService> speech { std::make_shared<JarvoSmartSpeechService>() };

    Road recognise(const Bytes& audio, std::string& text)
    {
        return run([&](Done d, Failure f) {
            speech->convertToTextWithAudioData(audio, "16000", "wav", 42, [&, d](const std::string& t) { text = t; d(); }, f);
        });
    }
};

TEST_F(JarvoSmartSpeechServiceTest, RecognitionSendsTheAudioAsTheBodyAndItsParametersSigned)
{
    signIn();
    std::string text = "unset";
    Bytes audio = bytesFromString("turn on the lamp");
    Road first = recognise(audio, text);
    ASSERT_TRUE(first.succeeded) << (first.error ? first.error->description() : "");
    EXPECT_EQ(text, "turn on the lamp");
    EXPECT_EQ(speech->runningRecognitionCount(), 0u);
    auto calls = cloud->receivedCalls("jarvo.ai.speech.appHelper.asr");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].signatureValid);
    EXPECT_EQ(calls[0].common["et"].stringValue(), "0.0.1");
    EXPECT_EQ(calls[0].common["home_id"].stringValue(), "42");
    EXPECT_EQ(calls[0].common["sample_bytes"].stringValue(), "2");
    EXPECT_EQ(calls[0].common["audio_sign"].stringValue(),
        hexEncode(MessageDigest::digest(MessageDigest::Algorithm::SHA256, audio)));

    // No audio still sends a request, signed with the digest of nothing.
    ASSERT_TRUE(recognise(Bytes {}, text).succeeded);
    EXPECT_EQ(text, "");
    EXPECT_EQ(cloud->receivedCount("jarvo.ai.speech.appHelper.asr"), 2u);
}

TEST_F(JarvoSmartSpeechServiceTest, CommandsAndFailures)
{
    signIn();
    Value reply;
    Road command = run([&](Done d, Failure f) {
        speech->executeCommandWithSpeechText("turn on the lamp", 42, [&, d](const Value& r) { reply = r; d(); }, f);
    });
    ASSERT_TRUE(command.succeeded);
    EXPECT_EQ(reply["homeId"].stringValue(), "42");

    std::string text;
    cloud->injectFault(CloudFault::make("jarvo.ai.speech.appHelper.asr", CloudFault::Kind::DropConnection));
    Road down = recognise(bytesFromString("x"), text);
    ASSERT_TRUE(down.error);
    EXPECT_EQ(down.error->code(), 1500);
    EXPECT_EQ(speech->runningRecognitionCount(), 0u);
}

} // namespace
