#include <gtest/gtest.h>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "sdk/base/lan/JVLanRecordCipher.h"

namespace {

const Bytes kSessionKey = bytesFromString("0123456789abcdef");

Bytes sealed(const Bytes& clear)
{
    return *jvsdk_aes128EncryptWithKeyData(clear, kSessionKey);
}

JarvoSmartSocketReadModel record(std::int32_t type, std::int32_t code, Bytes data)
{
    JarvoSmartSocketReadModel out;
    out.setType(type);
    out.setCode(code);
    out.setData(std::move(data));
    return out;
}

TEST(JVLanRecordCipherTest, CommandsSevenAndThirteenCarryTheHeaderOthersTheirJSON)
{
    Value body = Value::dict({ { "s", 2 }, { "o", 258 }, { "dps", Value::dict({ { "1", true } }) } });
    Bytes expected = bytesFromString("3.4");
    expected.insert(expected.end(), { 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 1, 2 });
    Bytes json = bytesFromString(Value::dict({ { "dps", Value::dict({ { "1", true } }) } }).toJSON());
    expected.insert(expected.end(), json.begin(), json.end());
    for (std::int32_t type : { 7, 13 })
        EXPECT_EQ(JVLanRecordCipher::commandPayload(type, body, 3.4), expected) << type;
    EXPECT_EQ(JVLanRecordCipher::commandPayload(9, body, 3.4), bytesFromString(body.toJSON()));

    auto opened = jvsdk_aes128DecryptWithKeyData(JVLanRecordCipher::sealCommand(7, body, 3.4, kSessionKey), kSessionKey);
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened, expected);
}

TEST(JVLanRecordCipherTest, RecordsOpenToTheirBodyReportOrError)
{
    Bytes report = bytesFromString("3.4");
    report.insert(report.end(), { 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 6 });
    Bytes json = bytesFromString(R"({"data":{"dps":{"1":false}}})");
    report.insert(report.end(), json.begin(), json.end());
    auto reportRecord = record(8, 0, sealed(report));
    ASSERT_TRUE(JVLanRecordCipher::openRecord(reportRecord, kSessionKey));
    EXPECT_EQ(reportRecord.body(), Value::dict({ { "dps", Value::dict({ { "1", false } }) }, { "s", 5 }, { "o", 6 } }));
    EXPECT_EQ(reportRecord.data(), report);

    auto reply = record(9, 0, sealed(bytesFromString(R"({"t":1})")));
    ASSERT_TRUE(JVLanRecordCipher::openRecord(reply, kSessionKey));
    EXPECT_EQ(reply.body(), Value::dict({ { "t", 1 } }));

    auto failed = record(9, 1, sealed(bytesFromString("data format error")));
    ASSERT_TRUE(JVLanRecordCipher::openRecord(failed, kSessionKey));
    EXPECT_EQ(failed.error(), "data format error");

    auto shortReport = record(8, 0, sealed(bytesFromString("3.4")));
    EXPECT_FALSE(JVLanRecordCipher::openRecord(shortReport, kSessionKey)) << "shorter than its header";
    auto unreadable = record(8, 0, sealed(Bytes(report.begin(), report.begin() + 15)));
    EXPECT_FALSE(JVLanRecordCipher::openRecord(unreadable, kSessionKey)) << "a header without JSON";

    Bytes garbage = bytesFromString("not sealed with this key");
    auto foreign = record(9, 0, garbage);
    EXPECT_TRUE(JVLanRecordCipher::openRecord(foreign, kSessionKey)) << "left as it came";
    EXPECT_EQ(foreign.data(), garbage);
}

} // namespace
