/*
 * Feeds small XML documents to NSXMLParser and compares what its delegate hears with an expected
 * list of lines. A recording delegate turns each callback into one string, keeps errors in a
 * separate list, and can also interfere by aborting or by asking for a nested parse. Most cases
 * sit in tables, with a new log and a new parser for each, so no state passes from one case to the
 * next. Options and delegate are set before parse(), and the result is then read from its answer,
 * from parserError() and from the log.
 */
#include <gtest/gtest.h>

#include <expat.h>

#include <cstdio>

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSXMLParser.h"

namespace {

// Writes each event down as one line, so a case reads as the document's story.
class EventLog : public NSXMLParserDelegate {
public:
    std::vector<std::string> events;
    std::vector<NSError> errors;
    // Abort at the start of the element of this name.
    std::string abortAt;
    // Ask for a parse again at the first start, and keep its answer.
    bool parseAgain = false;
    // Stays empty until a nested parse has answered, which keeps "not asked" apart from "answered
    // false".
    std::optional<bool> againAnswer;

    void parser_didStartElement_namespaceURI_qualifiedName_attributes(NSXMLParser& parser,
        const std::string& elementName, const std::string& namespaceURI, const std::string& qualifiedName,
        const std::map<std::string, std::string>& attributes) override
    {
        std::string line = "start " + elementName;
        // The braces appear only when the parser supplied namespace details, so the expected lines
        // show whether names were processed.
        if (!namespaceURI.empty() || !qualifiedName.empty())
            line += " {" + namespaceURI + "} " + qualifiedName;
        // The map is sorted by name, so attributes are listed in that order and not as written:
        // b='x' a="1" in the document gives a first, then b.
        for (const auto& [name, value] : attributes)
            line += " " + name + "=" + value;
        events.push_back(line);
        // The event is recorded before the abort, so the element that stopped the parse is the
        // last line of the log. An empty abortAt matches no element, since element names are not
        // empty.
        if (elementName == abortAt)
            parser.abortParsing();
        // The answer is stored only after parse() returns. A parser that really started over would
        // come back here with the answer still empty and recurse again, so the refusal has to be
        // immediate.
        if (parseAgain && !againAnswer)
            againAnswer = parser.parse();
    }
    void parser_didEndElement_namespaceURI_qualifiedName(NSXMLParser&, const std::string& elementName,
        const std::string& namespaceURI, const std::string& qualifiedName) override
    {
        std::string line = "end " + elementName;
        if (!namespaceURI.empty() || !qualifiedName.empty())
            line += " {" + namespaceURI + "} " + qualifiedName;
        events.push_back(line);
    }
    // Expat may hand over one run of text in several calls, for example around a reference. Any
    // other logged event ends the run; a comment logs nothing, so the text on both sides of it
    // becomes one line.
    void parser_foundCharacters(NSXMLParser&, const std::string& string) override
    {
        // Pieces of one run of text join, as a reader would join them.
        if (!events.empty() && events.back().starts_with("text "))
            events.back() += string;
        else
            events.push_back("text " + string);
    }
    void parser_didStartMappingPrefix_toURI(NSXMLParser&, const std::string& prefix,
        const std::string& namespaceURI) override
    {
        // The default namespace has an empty prefix, which gives "map =urn:plain" here and "unmap
        // " with a trailing space below.
        events.push_back("map " + prefix + "=" + namespaceURI);
    }
    void parser_didEndMappingPrefix(NSXMLParser&, const std::string& prefix) override
    {
        events.push_back("unmap " + prefix);
    }
    // Kept out of the events, so a test can compare the event list exactly and count the errors by
    // themselves.
    void parser_parseErrorOccurred(NSXMLParser&, const NSError& parseError) override { errors.push_back(parseError); }
};

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

TEST(NSXMLParser, TellsTheDelegateOfEachElementAndItsTextInOrder)
{
    struct Case {
        const char* what;
        std::string document;
        std::vector<std::string> events;
    };
    // Whitespace inside an element is reported as text, while the newline after the closing Error
    // tag lies outside the document element and is not. &#x41; and &#66; are the characters 65 and
    // 66, "A" and "B". The Latin-1 byte E9 comes out as the two UTF-8 bytes C3 A9.
    const Case cases[] = {
        { "a store's refusal",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error>\n  <Code>AccessDenied</Code>\n</Error>\n",
            { "start Error", "text \n  ", "start Code", "text AccessDenied", "end Code", "text \n", "end Error" } },
        { "attributes, references and character data",
            "<r b='x &amp; y' a=\"1\"><k>3 &lt; 4 &#x41;&#66;</k><![CDATA[<raw>]]><e/></r>",
            { "start r a=1 b=x & y", "start k", "text 3 < 4 AB", "end k", "text <raw>", "start e", "end e",
                "end r" } },
        { "a Latin-1 document reads as UTF-8",
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><n>caf\xE9</n>",
            { "start n", "text caf\xC3\xA9", "end n" } },
        { "comments and processing instructions are skipped",
            "<!-- a --><r><?tool do?>x<!-- b -->y</r>", { "start r", "text xy", "end r" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EventLog log;
        NSXMLParser parser(bytesOf(c.document));
        parser.setDelegate(&log);
        // The streamed part is evaluated only when the assertion fails, so the error is not
        // dereferenced after a parse that succeeded.
        ASSERT_TRUE(parser.parse()) << parser.parserError()->description();
        EXPECT_EQ(log.events, c.events);
        EXPECT_FALSE(parser.parserError());
        EXPECT_TRUE(log.errors.empty());
    }
}

TEST(NSXMLParser, NamespacesAreNamesAsWrittenUntilProcessed)
{
    // The root uses the prefix s, while item has none and falls under the default namespace. The
    // prefixed attribute shows that attribute names stay as written even when element names are
    // processed.
    const std::string document = "<s:list xmlns:s=\"urn:store\" xmlns=\"urn:plain\"><item s:id=\"7\"/></s:list>";
    struct Case {
        bool process;
        bool prefixes;
        std::vector<std::string> events;
    };
    // Without processing, the xmlns declarations are ordinary attributes; with it, they disappear
    // from the attribute list. Mappings are told before the element that declares them and ended
    // after its end, in reverse order: s then the default going in, the default then s coming out.
    const Case cases[] = {
        { false, false,
            { "start s:list xmlns=urn:plain xmlns:s=urn:store", "start item s:id=7", "end item", "end s:list" } },
        // Prefixes without processing have nothing to map.
        { false, true,
            { "start s:list xmlns=urn:plain xmlns:s=urn:store", "start item s:id=7", "end item", "end s:list" } },
        { true, false,
            { "start list {urn:store} s:list", "start item {urn:plain} item s:id=7", "end item {urn:plain} item",
                "end list {urn:store} s:list" } },
        { true, true,
            { "map s=urn:store", "map =urn:plain", "start list {urn:store} s:list",
                "start item {urn:plain} item s:id=7", "end item {urn:plain} item", "end list {urn:store} s:list",
                "unmap ", "unmap s" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "process " << c.process << ", prefixes " << c.prefixes);
        EventLog log;
        NSXMLParser parser(bytesOf(document));
        parser.setShouldProcessNamespaces(c.process);
        parser.setShouldReportNamespacePrefixes(c.prefixes);
        parser.setDelegate(&log);
        ASSERT_TRUE(parser.parse()) << parser.parserError()->description();
        EXPECT_EQ(log.events, c.events);
    }
}

TEST(NSXMLParser, MalformedAndDeclaringDocumentsAreErrorsToldOnce)
{
    // A file an external entity would read, to show it never is.
    std::string secretPath = std::string(testing::TempDir()) + "nsxmlparser-secret.txt";
    FILE* secret = fopen(secretPath.c_str(), "w");
    // The file has to exist, or finding nothing of it in the events would prove nothing.
    ASSERT_TRUE(secret);
    fputs("the secret", secret);
    fclose(secret);
    struct Case {
        const char* what;
        std::string document;
        // Holds either one of the parser's own codes or an expat XML_ERROR_ value; the parser
        // reports both kinds under one error domain.
        long code;
    };
    // The multiplying entities would expand to only 2 x 5 x 10 = 100 characters, so that document
    // is refused for its declarations and not for its size. An element left open and an empty
    // input both end in expat's "no elements" error.
    const Case cases[] = {
        { "an external entity", "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secretPath
                + "\">]><r>&x;</r>",
            NSXMLParserDocumentTypeRefusedError },
        { "an external subset", "<!DOCTYPE r SYSTEM \"file://" + secretPath + "\"><r/>",
            NSXMLParserDocumentTypeRefusedError },
        { "entities that multiply",
            "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]><r>&b;&b;</r>",
            NSXMLParserDocumentTypeRefusedError },
        { "an undeclared entity", "<r>&unknown;</r>", XML_ERROR_UNDEFINED_ENTITY },
        { "a mismatched end tag", "<r><a></r>", XML_ERROR_TAG_MISMATCH },
        { "two document elements", "<r></r><r></r>", XML_ERROR_JUNK_AFTER_DOC_ELEMENT },
        { "an unfinished element", "<r><a>", XML_ERROR_NO_ELEMENTS },
        { "nothing at all", "", XML_ERROR_NO_ELEMENTS },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EventLog log;
        NSXMLParser parser(bytesOf(c.document));
        // Asks for external entities outright, to show that the refusal holds even with the option
        // on.
        parser.setShouldResolveExternalEntities(true);
        parser.setDelegate(&log);
        EXPECT_FALSE(parser.parse());
        ASSERT_TRUE(parser.parserError());
        EXPECT_EQ(parser.parserError()->domain(), NSXMLParserErrorDomain);
        EXPECT_EQ(parser.parserError()->code(), c.code) << parser.parserError()->description();
        EXPECT_NE(parser.parserError()->message().find("line 1"), std::string::npos);
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_EQ(log.errors[0].code(), parser.parserError()->code());
        // The word is in both the file's text and its name, so an event that let either through
        // would be caught.
        for (const auto& event : log.events)
            EXPECT_EQ(event.find("secret"), std::string::npos) << event;
        // A second parse answers the same and tells nobody again.
        EXPECT_FALSE(parser.parse());
        EXPECT_EQ(log.errors.size(), 1u);
    }
    std::remove(secretPath.c_str());
}

TEST(NSXMLParser, TheDelegateStopsTheParseWhereItAsks)
{
    EventLog log;
    log.abortAt = "b";
    NSXMLParser parser(bytesOf("<r><a>1</a><b>2</b><c>3</c></r>"));
    parser.setDelegate(&log);
    EXPECT_FALSE(parser.parse());
    // Neither the text nor the end of b follows, and c is not reached: events stop right at the
    // call that asked for the abort.
    EXPECT_EQ(log.events, (std::vector<std::string> { "start r", "start a", "text 1", "end a", "start b" }));
    ASSERT_TRUE(parser.parserError());
    EXPECT_EQ(parser.parserError()->code(), NSXMLParserDelegateAbortedParseError);
    EXPECT_TRUE(log.errors.empty()) << "the delegate asked; it is not told";
    // A parse asked for within the parse answers false and reads nothing twice.
    EventLog again;
    again.parseAgain = true;
    NSXMLParser twice(bytesOf("<r><a/></r>"));
    twice.setDelegate(&again);
    EXPECT_TRUE(twice.parse());
    // An empty optional does not equal false, so this also proves that the nested parse was really
    // asked for.
    EXPECT_EQ(again.againAnswer, false);
    EXPECT_EQ(again.events, (std::vector<std::string> { "start r", "start a", "end a", "end r" }));
    // Without a delegate the document is still checked whole.
    NSXMLParser alone(bytesOf("<r><a></r>"));
    EXPECT_FALSE(alone.parse());
    EXPECT_TRUE(alone.parserError());
    // The line number can still be read after the failed parse; the document has just one line.
    EXPECT_EQ(alone.lineNumber(), 1);
}

} // namespace
