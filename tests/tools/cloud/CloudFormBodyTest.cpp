#include <gtest/gtest.h>

#include "tools/cloud/CloudFormBody.h"

TEST(CloudFormBody, DecodesPairsAsTheAppWritesThem)
{
    auto params = CloudFormBody::parse("a=jarvo.p.time.get&lang=zh%20CN&eq=a%3Db%26c&plus=%2B+&empty=&noValue&u=%E4%B8%AD&");
    ASSERT_TRUE(params);
    EXPECT_EQ((*params)["a"].stringValue(), "jarvo.p.time.get");
    EXPECT_EQ((*params)["lang"].stringValue(), "zh CN");
    EXPECT_EQ((*params)["eq"].stringValue(), "a=b&c");
    EXPECT_EQ((*params)["plus"].stringValue(), "++");
    EXPECT_TRUE((*params).contains("empty"));
    EXPECT_EQ((*params)["empty"].stringValue(), "");
    EXPECT_EQ((*params)["noValue"].stringValue(), "");
    EXPECT_EQ((*params)["u"].stringValue(), "\xE4\xB8\xAD");
    EXPECT_EQ(params->count(), 7u);
}

TEST(CloudFormBody, RefusesTextsThatCouldHideAParameter)
{
    struct Case {
        const char* body;
        const char* why;
    };
    const Case cases[] = {
        { "a=1&a=2&", "a repeated key" },
        { "a=1&a%3D=2&b=%", "a dangling escape" },
        { "a=%4", "a short escape" },
        { "a=%zz", "a non-hex escape" },
        { "=value&", "an empty key" },
    };
    for (const auto& c : cases)
        EXPECT_FALSE(CloudFormBody::parse(c.body)) << c.why;
}

TEST(CloudFormBody, EmptyTextIsNoParameters)
{
    auto params = CloudFormBody::parse("&&");
    ASSERT_TRUE(params);
    EXPECT_EQ(params->count(), 0u);
}
