/*
 * Pins down how XML text becomes a tree of nested dictionaries, and how a refused download becomes
 * an error that may carry the store's own code. Tests that care only about the resulting tree or
 * refusal go through readXml, a one-call parse. The state test builds a reader itself, so that it
 * can look at the stack, the waiting text and the kept error once objectWithData has run. The last
 * test feeds response bodies to storeRefusal, where an unreadable body must not hide the HTTP
 * status.
 */
#include <gtest/gtest.h>

#include "sdk/sweeper/JVSweeperDeviceService.h"
#include "sdk/sweeper/JarvoSmartSweeperXMLReader.h"

namespace {

// Copies the characters into bytes unchanged, so a literal reaches the parser exactly as written,
// line breaks and indentation included.
Result<Value> readXml(std::string_view text)
{
    return JarvoSmartSweeperXMLReader::dictionaryForXMLData(Bytes(text.begin(), text.end()));
}

TEST(JarvoSmartSweeperXMLReader, AStoreRefusalBecomesATree)
{
    // Each element is a dictionary under its name, with its characters under "text", so the code
    // is found at Error, Code, text.
    auto tree = readXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error>\n  <Code>AccessDenied</Code>\n"
                        "  <Message>Request has expired.</Message>\n  <RequestId>4442587FB7D0A2F9</RequestId>\n</Error>\n");
    // ASSERT rather than EXPECT: the lines below dereference the result, so a failed parse has to
    // end the test here.
    ASSERT_TRUE(tree) << tree.error().description();
    EXPECT_EQ((*tree)["Error"]["Code"]["text"].stringValue(), "AccessDenied");
    EXPECT_EQ((*tree)["Error"]["Message"]["text"].stringValue(), "Request has expired.");
    // The indentation after the last child is the document element's own text.
    EXPECT_EQ((*tree)["Error"]["text"].stringValue(), "");
}

TEST(JarvoSmartSweeperXMLReader, RepeatedChildrenAttributesAndText)
{
    // Attributes sit beside child elements as plain strings, without a "text" level. The three k
    // elements share one key and so become an array in document order. In the last one &#x41; is
    // hexadecimal 65, "A", and &#66; is decimal, "B".
    auto tree = readXml("<r a=\"1\" b='x &amp; y'><k>one</k><k>two</k><k>3 &lt; 4 &#x41;&#66;</k><e/></r>");
    ASSERT_TRUE(tree) << tree.error().description();
    const Value& r = (*tree)["r"];
    EXPECT_EQ(r["a"].stringValue(), "1");
    EXPECT_EQ(r["b"].stringValue(), "x & y");
    ASSERT_TRUE(r["k"].isArray());
    ASSERT_EQ(r["k"].count(), 3u);
    EXPECT_EQ(r["k"][0]["text"].stringValue(), "one");
    EXPECT_EQ(r["k"][2]["text"].stringValue(), "3 < 4 AB");
    // An element with no content still yields a dictionary, so its presence can be told from its
    // absence.
    EXPECT_TRUE(r["e"].isDictionary());
    // Text before a child goes to the next element that ends: the child.
    auto early = readXml("<r>lead<c>x</c></r>");
    ASSERT_TRUE(early);
    EXPECT_EQ((*early)["r"]["c"]["text"].stringValue(), "leadx");
    // The child took "lead" along with its own "x", and nothing came after it, so the parent gets
    // no text key at all.
    EXPECT_FALSE((*early)["r"].contains("text"));
}

TEST(JarvoSmartSweeperXMLReader, RefusesEntitiesAndBrokenDocuments)
{
    // The entries cover declared, undeclared and zero character entities, then mismatched tags, a
    // second root, text ahead of the root, a cut-off tag, an unquoted attribute and empty input.
    // Each must give an error, never a partial tree.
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

TEST(JarvoSmartSweeperXMLReader, TheReaderKeepsItsStateAndHandsOutTheParsersError)
{
    const std::string document = "<s:r xmlns:s=\"urn:s\"><s:k>one</s:k><s:k>two</s:k></s:r>";
    const Bytes data(document.begin(), document.end());
    // One document is parsed under each option set; element and child are the keys its tree should
    // then use.
    struct Case {
        unsigned options;
        const char* element;
        const char* child;
    };
    // Names as written until namespaces are processed; then local names.
    const Case cases[] = {
        { 0, "s:r", "s:k" },
        { JarvoSmartSweeperXMLReader::ProcessNamespaces, "r", "k" },
        { JarvoSmartSweeperXMLReader::ProcessNamespaces | JarvoSmartSweeperXMLReader::ReportNamespacePrefixes, "r",
            "k" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        // The reader writes here during objectWithData, not only inside initWithError, so this
        // variable has to outlive the parse.
        std::optional<NSError> error;
        auto reader = JarvoSmartSweeperXMLReader::initWithError(&error);
        auto root = reader->objectWithData(data, c.options);
        ASSERT_TRUE(root) << (error ? error->description() : "");
        EXPECT_FALSE(error);
        EXPECT_FALSE(reader->errorPointer());
        ASSERT_EQ((*root)[c.element][c.child].count(), 2u);
        // Index 1 holding "two" shows that repeated children keep document order with prefixed and
        // local names alike.
        EXPECT_EQ((*root)[c.element][c.child][1]["text"].stringValue(), "two");
        // Every element ended: only the root is left, and no text waits.
        ASSERT_EQ(reader->dictionaryStack().size(), 1u);
        EXPECT_EQ(reader->dictionaryStack().front(), *root);
        EXPECT_TRUE(reader->textInProgress().empty());
    }

    std::optional<NSError> error;
    auto reader = JarvoSmartSweeperXMLReader::initWithError(&error);
    // Code is still open when Error closes, so the parse fails on mismatched tags after it has
    // already read some text.
    const std::string broken = "<Error><Code>AccessDenied</Error>";
    EXPECT_FALSE(reader->objectWithData(Bytes(broken.begin(), broken.end()), 0));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), NSXMLParserErrorDomain);
    ASSERT_TRUE(reader->errorPointer());
    // The caller's copy and the reader's own must report the same failure.
    EXPECT_EQ(reader->errorPointer()->code(), error->code());
    // A reader without an out-parameter still fails, and keeps the error itself.
    auto quiet = JarvoSmartSweeperXMLReader::initWithError(nullptr);
    EXPECT_FALSE(quiet->objectWithData(Bytes(broken.begin(), broken.end()), 0));
    EXPECT_TRUE(quiet->errorPointer());
}

// A refused download is an error of the answer's status, whatever its body;
// only a readable store document adds the store's code.
TEST(JarvoSmartSweeperXMLReader, ARefusalKeepsItsStatusAndTheStoresCodeWhenReadable)
{
    // An empty storeCode means the error must carry no store code. messagePart is searched for
    // inside the message, so the surrounding wording may change.
    struct Case {
        const char* what;
        int status;
        const char* contentType;
        std::string body;
        const char* storeCode;
        const char* messagePart;
    };
    // For the first row the message joins Code and Message as "AccessDenied: Request has expired."
    // The next two bodies also mention AccessDenied but do not parse, so that text must not
    // surface as the store's code. The plain text row falls back to naming the status.
    const Case cases[] = {
        { "the store's refusal", 403, "application/xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error>\n  <Code>AccessDenied</Code>\n  <Message>Request has "
            "expired.</Message>\n</Error>\n",
            "AccessDenied", "AccessDenied: Request has expired." },
        { "a broken document", 403, "application/xml", "<Error><Code>AccessDenied</Code>", "", "unreadable" },
        { "a document type declaration", 403, "application/xml",
            "<!DOCTYPE Error [<!ENTITY c \"AccessDenied\">]><Error><Code>&c;</Code></Error>", "",
            "document type declaration" },
        { "a missing object", 404, "text/plain", "no such object", "", "HTTP 404" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NSError error = JVSweeperDeviceService::storeRefusal(c.status, c.contentType, Bytes(c.body.begin(), c.body.end()));
        // Checked for every row: the numeric code is the HTTP status even when a store code was
        // found.
        EXPECT_EQ(error.code(), c.status);
        EXPECT_EQ(error.stringCode(), c.storeCode);
        EXPECT_NE(error.message().find(c.messagePart), std::string::npos) << error.message();
    }
}

} // namespace
