#include "platform/foundation/NSXMLParser.h"

#include <expat.h>

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// Namespace-processed names arrive as "uri\x01local\x01prefix"; the prefix
// part only when the name was written with one, the uri only in a namespace.
constexpr char kXMLNameSeparator = '\x01';

struct XMLSplitName {
    std::string namespaceURI;
    std::string localName;
    std::string qualifiedName;
};

XMLSplitName xmlSplitName(std::string_view name)
{
    auto first = name.find(kXMLNameSeparator);
    if (first == std::string_view::npos)
        return { {}, std::string(name), std::string(name) };
    XMLSplitName split;
    split.namespaceURI = std::string(name.substr(0, first));
    std::string_view rest = name.substr(first + 1);
    auto second = rest.find(kXMLNameSeparator);
    split.localName = std::string(rest.substr(0, second));
    split.qualifiedName = second == std::string_view::npos
        ? split.localName
        : std::string(rest.substr(second + 1)) + ":" + split.localName;
    return split;
}

} // namespace

// expat's callbacks, with the parser as their user data.
struct NSXMLParserEvents {
    static NSXMLParser& of(void* data) { return *static_cast<NSXMLParser*>(data); }
    static bool listening(const NSXMLParser& parser)
    {
        return parser.m_delegate && !parser.m_aborted && !parser.m_refusedDocumentType;
    }

    static void startElement(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        NSXMLParser& parser = of(data);
        if (!listening(parser))
            return;
        std::map<std::string, std::string> values;
        for (int i = 0; attributes[i]; i += 2)
            values[xmlSplitName(attributes[i]).qualifiedName] = attributes[i + 1];
        XMLSplitName split = xmlSplitName(name);
        if (parser.m_processNamespaces)
            parser.m_delegate->parser_didStartElement_namespaceURI_qualifiedName_attributes(parser,
                split.localName, split.namespaceURI, split.qualifiedName, values);
        else
            parser.m_delegate->parser_didStartElement_namespaceURI_qualifiedName_attributes(parser, name, {}, {},
                values);
    }

    static void endElement(void* data, const XML_Char* name)
    {
        NSXMLParser& parser = of(data);
        if (!listening(parser))
            return;
        XMLSplitName split = xmlSplitName(name);
        if (parser.m_processNamespaces)
            parser.m_delegate->parser_didEndElement_namespaceURI_qualifiedName(parser, split.localName,
                split.namespaceURI, split.qualifiedName);
        else
            parser.m_delegate->parser_didEndElement_namespaceURI_qualifiedName(parser, name, {}, {});
    }

    static void characters(void* data, const XML_Char* text, int length)
    {
        NSXMLParser& parser = of(data);
        if (listening(parser))
            parser.m_delegate->parser_foundCharacters(parser, std::string(text, static_cast<std::size_t>(length)));
    }

    static void startPrefix(void* data, const XML_Char* prefix, const XML_Char* uri)
    {
        NSXMLParser& parser = of(data);
        if (listening(parser) && parser.m_reportPrefixes)
            parser.m_delegate->parser_didStartMappingPrefix_toURI(parser, prefix ? prefix : "", uri ? uri : "");
    }

    static void endPrefix(void* data, const XML_Char* prefix)
    {
        NSXMLParser& parser = of(data);
        if (listening(parser) && parser.m_reportPrefixes)
            parser.m_delegate->parser_didEndMappingPrefix(parser, prefix ? prefix : "");
    }

    // A document type declaration could declare entities that expand or
    // fetch; the parse stops at its first character.
    static void documentType(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        NSXMLParser& parser = of(data);
        parser.m_refusedDocumentType = true;
        XML_StopParser(static_cast<XML_Parser>(parser.m_expat), XML_FALSE);
    }
};

NSXMLParser::NSXMLParser(Bytes data)
    : m_data(std::move(data))
{
}

long NSXMLParser::lineNumber() const
{
    return m_expat ? static_cast<long>(XML_GetCurrentLineNumber(static_cast<XML_Parser>(m_expat))) : m_line;
}

long NSXMLParser::columnNumber() const
{
    return m_expat ? static_cast<long>(XML_GetCurrentColumnNumber(static_cast<XML_Parser>(m_expat))) + 1 : m_column;
}

void NSXMLParser::abortParsing()
{
    if (!m_expat || m_aborted)
        return;
    m_aborted = true;
    XML_StopParser(static_cast<XML_Parser>(m_expat), XML_FALSE);
}

bool NSXMLParser::parse()
{
    if (m_answer)
        return *m_answer;
    // Asked again from a delegate method: the parse under way answers.
    if (m_expat)
        return false;
    XML_Parser expat = m_processNamespaces ? XML_ParserCreateNS(nullptr, kXMLNameSeparator) : XML_ParserCreate(nullptr);
    if (!expat) {
        m_error = NSError(NSXMLParserErrorDomain, XML_ERROR_NO_MEMORY, "XML: the parser could not be made");
        m_answer = false;
        return false;
    }
    m_expat = expat;
    XML_SetUserData(expat, this);
    if (m_processNamespaces)
        XML_SetReturnNSTriplet(expat, XML_TRUE);
    XML_SetParamEntityParsing(expat, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetElementHandler(expat, &NSXMLParserEvents::startElement, &NSXMLParserEvents::endElement);
    XML_SetCharacterDataHandler(expat, &NSXMLParserEvents::characters);
    XML_SetNamespaceDeclHandler(expat, &NSXMLParserEvents::startPrefix, &NSXMLParserEvents::endPrefix);
    XML_SetStartDoctypeDeclHandler(expat, &NSXMLParserEvents::documentType);

    bool read = true;
    // expat takes an int length; a longer document is read in pieces.
    constexpr std::size_t kPiece = 1 << 24;
    std::size_t offset = 0;
    do {
        std::size_t piece = std::min(kPiece, m_data.size() - offset);
        bool last = offset + piece == m_data.size();
        if (XML_Parse(expat, reinterpret_cast<const char*>(m_data.data()) + offset, static_cast<int>(piece),
                last ? XML_TRUE : XML_FALSE)
            != XML_STATUS_OK) {
            read = false;
            break;
        }
        offset += piece;
    } while (offset < m_data.size());

    m_line = static_cast<long>(XML_GetCurrentLineNumber(expat));
    m_column = static_cast<long>(XML_GetCurrentColumnNumber(expat)) + 1;
    if (!read) {
        std::string where = " at line " + std::to_string(m_line) + ", column " + std::to_string(m_column);
        if (m_aborted) {
            m_error = NSError(NSXMLParserErrorDomain, NSXMLParserDelegateAbortedParseError,
                "XML: the reader stopped" + where);
        } else {
            m_error = m_refusedDocumentType
                ? NSError(NSXMLParserErrorDomain, NSXMLParserDocumentTypeRefusedError,
                      "XML: a document type declaration is refused" + where)
                : NSError(NSXMLParserErrorDomain, XML_GetErrorCode(expat),
                      std::string("XML: ") + XML_ErrorString(XML_GetErrorCode(expat)) + where);
        }
    }
    XML_ParserFree(expat);
    m_expat = nullptr;
    m_answer = read;
    if (!read && !m_aborted && m_delegate)
        m_delegate->parser_parseErrorOccurred(*this, *m_error);
    return read;
}
