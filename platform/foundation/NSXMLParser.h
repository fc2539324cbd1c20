#pragma once
// NSXMLParser: an event-driven XML reader over expat. parse() reads the
// whole document at once and tells the delegate, in document order, of
// each element that starts and ends, the characters between (in one or
// more pieces, CDATA sections and references already expanded) and, with
// prefixes reported, the namespace prefixes that come into and out of scope.
//
//   struct Titles : NSXMLParserDelegate { ... };
//   Titles titles;
//   NSXMLParser parser(body);
//   parser.setDelegate(&titles);
//   if (!parser.parse()) log(parser.parserError()->description());
//
// Only the document itself is read: a document type declaration is refused
// as an error, so no internal or external entity can be declared, expanded
// or fetched, whatever shouldResolveExternalEntities says. References to
// the five predefined entities and character references are expanded; any
// other reference is an error.
//
// Thread-safety: one parser on one thread at a time; it keeps no state
// outside itself. The delegate is not owned and must outlive parse().

#include <map>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

inline constexpr const char* NSXMLParserErrorDomain = "NSXMLParserErrorDomain";

// The parser's own error codes; a malformed document gives expat's error
// number (1 and up, below these) as its code.
enum NSXMLParserError : long {
    NSXMLParserDocumentTypeRefusedError = 510,
    NSXMLParserDelegateAbortedParseError = 512,
};

class NSXMLParser;

class NSXMLParserDelegate {
public:
    virtual ~NSXMLParserDelegate() = default;

    // Without processed namespaces, elementName is the name as written and
    // namespaceURI and qualifiedName are empty; with them, elementName is the
    // local name, namespaceURI the element's namespace and qualifiedName the
    // name as written.
    virtual void parser_didStartElement_namespaceURI_qualifiedName_attributes(NSXMLParser&,
        const std::string& elementName, const std::string& namespaceURI, const std::string& qualifiedName,
        const std::map<std::string, std::string>& attributes)
    {
        (void)elementName, (void)namespaceURI, (void)qualifiedName, (void)attributes;
    }
    virtual void parser_didEndElement_namespaceURI_qualifiedName(NSXMLParser&, const std::string& elementName,
        const std::string& namespaceURI, const std::string& qualifiedName)
    {
        (void)elementName, (void)namespaceURI, (void)qualifiedName;
    }
    virtual void parser_foundCharacters(NSXMLParser&, const std::string& string) { (void)string; }
    // Told only with both processed namespaces and reported prefixes; the
    // default namespace has the empty prefix.
    virtual void parser_didStartMappingPrefix_toURI(NSXMLParser&, const std::string& prefix,
        const std::string& namespaceURI)
    {
        (void)prefix, (void)namespaceURI;
    }
    virtual void parser_didEndMappingPrefix(NSXMLParser&, const std::string& prefix) { (void)prefix; }
    // Told once when the document is malformed or refused; not when the
    // delegate itself aborted the parse.
    virtual void parser_parseErrorOccurred(NSXMLParser&, const NSError& parseError) { (void)parseError; }
};

class NSXMLParser {
public:
    explicit NSXMLParser(Bytes data);
    NSXMLParser(const NSXMLParser&) = delete;
    NSXMLParser& operator=(const NSXMLParser&) = delete;

    void setDelegate(NSXMLParserDelegate* delegate) { m_delegate = delegate; }
    NSXMLParserDelegate* delegate() const { return m_delegate; }

    bool shouldProcessNamespaces() const { return m_processNamespaces; }
    void setShouldProcessNamespaces(bool on) { m_processNamespaces = on; }
    bool shouldReportNamespacePrefixes() const { return m_reportPrefixes; }
    void setShouldReportNamespacePrefixes(bool on) { m_reportPrefixes = on; }
    // Kept for callers that set it; a document that could name an external
    // entity is refused before one is read (see above).
    bool shouldResolveExternalEntities() const { return m_resolveExternalEntities; }
    void setShouldResolveExternalEntities(bool on) { m_resolveExternalEntities = on; }

    // Reads the document; true when it was well-formed and read to its end.
    // A parser parses once; later calls return the first answer.
    bool parse();
    // From a delegate method: stop after this event; parse() returns false
    // with NSXMLParserDelegateAbortedParseError.
    void abortParsing();
    const std::optional<NSError>& parserError() const { return m_error; }

    // Where the parser is (1-based): during parse() the event's place,
    // after it where the parse stopped; 0 before.
    long lineNumber() const;
    long columnNumber() const;

private:
    friend struct NSXMLParserEvents;

    Bytes m_data;
    NSXMLParserDelegate* m_delegate { nullptr };
    bool m_processNamespaces { false };
    bool m_reportPrefixes { false };
    bool m_resolveExternalEntities { false };
    std::optional<bool> m_answer;
    std::optional<NSError> m_error;
    void* m_expat { nullptr };
    bool m_aborted { false };
    bool m_refusedDocumentType { false };
    long m_line { 0 };
    long m_column { 0 };
};
