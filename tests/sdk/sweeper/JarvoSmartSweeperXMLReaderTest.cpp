#include <gtest/gtest.h>

#include "sdk/sweeper/JarvoSmartSweeperXMLReader.h"

namespace {

Result<Value> readXml(std::string_view text)
{
    return JarvoSmartSweeperXMLReader::dictionaryForXMLData(Bytes(text.begin(), text.end()));
}

TEST(JarvoSmartSweeperXMLReader, AStoreRefusalBecomesATree)
{
    auto tree = readXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error>\n  <Code>AccessDenied</Code>\n"
                        "  <Message>Request has expired.</Message>\n  <RequestId>4442587FB7D0A2F9</RequestId>\n</Error>\n");
    ASSERT_TRUE(tree) << tree.error().description();
    EXPECT_EQ((*tree)["Error"]["Code"]["text"].stringValue(), "AccessDenied");
    EXPECT_EQ((*tree)["Error"]["Message"]["text"].stringValue(), "Request has expired.");
    // The indentation after the last child is the document element's own text.
    EXPECT_EQ((*tree)["Error"]["text"].stringValue(), "");
}

TEST(JarvoSmartSweeperXMLReader, RepeatedChildrenAttributesAndText)
{
    auto tree = readXml("<r a=\"1\" b='x &amp; y'><k>one</k><k>two</k><k>3 &lt; 4 &#x41;&#66;</k><e/></r>");
    ASSERT_TRUE(tree) << tree.error().description();
    const Value& r = (*tree)["r"];
    EXPECT_EQ(r["a"].stringValue(), "1");
    EXPECT_EQ(r["b"].stringValue(), "x & y");
    ASSERT_TRUE(r["k"].isArray());
    ASSERT_EQ(r["k"].count(), 3u);
    EXPECT_EQ(r["k"][0]["text"].stringValue(), "one");
    EXPECT_EQ(r["k"][2]["text"].stringValue(), "3 < 4 AB");
    EXPECT_TRUE(r["e"].isDictionary());
    // Text before a child goes to the next element that ends: the child.
    auto early = readXml("<r>lead<c>x</c></r>");
    ASSERT_TRUE(early);
    EXPECT_EQ((*early)["r"]["c"]["text"].stringValue(), "leadx");
    EXPECT_FALSE((*early)["r"].contains("text"));
}

TEST(JarvoSmartSweeperXMLReader, RefusesEntitiesAndBrokenDocuments)
{
    const char* bad[] = {
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>",
        "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;\">]><r>&b;</r>",
        "<r>&unknown;</r>",
        "<r>&#0;</r>",
        "<r><a></r>",
        "<r></r><r></r>",
        "text<r/>",
        "<r",
        "<r a=1/>",
        "",
    };
    for (const char* text : bad)
        EXPECT_FALSE(readXml(text)) << text;
    std::string deep;
    for (int i = 0; i < 100; ++i)
        deep += "<d>";
    EXPECT_FALSE(readXml(deep)) << "nesting is capped";
    EXPECT_FALSE(JarvoSmartSweeperXMLReader::dictionaryForXMLData(Bytes(JarvoSmartSweeperXMLReader::kMaxBytes + 1, ' ')));
}

} // namespace
