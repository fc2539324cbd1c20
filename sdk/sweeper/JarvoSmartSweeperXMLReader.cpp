#include "sdk/sweeper/JarvoSmartSweeperXMLReader.h"

#include <utility>

namespace {

bool isXMLSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string trimmedXMLText(const std::string& text)
{
    std::size_t start = 0, end = text.size();
    while (start < end && isXMLSpace(text[start]))
        ++start;
    while (end > start && isXMLSpace(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

} // namespace

Result<Value> JarvoSmartSweeperXMLReader::dictionaryForXMLData(const Bytes& data)
{
    std::optional<NSError> error;
    auto reader = initWithError(&error);
    if (auto root = reader->objectWithData(data, 0))
        return *root;
    return std::unexpected(error.value_or(NSError(kErrorDomain, 1, "XML: the document is unreadable")));
}

std::unique_ptr<JarvoSmartSweeperXMLReader> JarvoSmartSweeperXMLReader::initWithError(std::optional<NSError>* error)
{
    return std::unique_ptr<JarvoSmartSweeperXMLReader>(new JarvoSmartSweeperXMLReader(error));
}

JarvoSmartSweeperXMLReader::JarvoSmartSweeperXMLReader(std::optional<NSError>* error)
    : m_errorOut(error)
{
}

void JarvoSmartSweeperXMLReader::fail(NSError error)
{
    if (m_error)
        return;
    m_error = error;
    if (m_errorOut)
        *m_errorOut = std::move(error);
}

std::optional<Value> JarvoSmartSweeperXMLReader::objectWithData(const Bytes& data, unsigned options)
{
    m_dictionaryStack.assign(1, Value::dict({}));
    m_openNames.clear();
    m_textInProgress.clear();
    m_error.reset();
    if (data.size() > kMaxBytes) {
        fail(NSError(kErrorDomain, 2, "XML: the body is too large"));
        return std::nullopt;
    }
    NSXMLParser parser(data);
    parser.setShouldProcessNamespaces(options & ProcessNamespaces);
    parser.setShouldReportNamespacePrefixes(options & ReportNamespacePrefixes);
    parser.setShouldResolveExternalEntities(options & ResolveExternalEntities);
    parser.setDelegate(this);
    bool read = parser.parse();
    if (!read || m_error) {
        // An abort of our own is not told back to us: keep the parser's word.
        if (parser.parserError())
            fail(*parser.parserError());
        return std::nullopt;
    }
    return m_dictionaryStack.front();
}

void JarvoSmartSweeperXMLReader::parser_didStartElement_namespaceURI_qualifiedName_attributes(NSXMLParser& parser,
    const std::string& elementName, const std::string&, const std::string&,
    const std::map<std::string, std::string>& attributes)
{
    if (m_openNames.size() >= kMaxDepth) {
        fail(NSError(kErrorDomain, 3, "XML: elements nested too deep at line " + std::to_string(parser.lineNumber())));
        parser.abortParsing();
        return;
    }
    Value element = Value::dict({});
    for (const auto& [name, value] : attributes)
        element.set(name, value);
    m_dictionaryStack.push_back(std::move(element));
    m_openNames.push_back(elementName);
}

void JarvoSmartSweeperXMLReader::parser_didEndElement_namespaceURI_qualifiedName(NSXMLParser&,
    const std::string&, const std::string&, const std::string&)
{
    if (m_openNames.empty())
        return;
    Value element = std::move(m_dictionaryStack.back());
    m_dictionaryStack.pop_back();
    std::string name = std::move(m_openNames.back());
    m_openNames.pop_back();
    if (!m_textInProgress.empty()) {
        element.set("text", trimmedXMLText(m_textInProgress));
        m_textInProgress.clear();
    }
    Value& parent = m_dictionaryStack.back();
    Value existing = parent[name];
    if (existing.isNil()) {
        parent.set(name, std::move(element));
    } else if (existing.isArray()) {
        existing.append(std::move(element));
        parent.set(name, std::move(existing));
    } else {
        parent.set(name, Value::array({ std::move(existing), std::move(element) }));
    }
}

void JarvoSmartSweeperXMLReader::parser_foundCharacters(NSXMLParser&, const std::string& string)
{
    m_textInProgress += string;
}

void JarvoSmartSweeperXMLReader::parser_parseErrorOccurred(NSXMLParser&, const NSError& parseError)
{
    fail(parseError);
}
