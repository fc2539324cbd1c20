#pragma once
// JarvoSmartSweeperXMLReader: the object store's XML refusal bodies as a
// tree of dictionaries, read as the delegate of the platform's NSXMLParser.
// Every element is a dictionary of its attributes and its child elements; a
// child is kept under its name, and a second one of the same name turns that
// entry into a list. The element's trimmed text is kept under "text".
// Characters wait in one buffer for the next element that ends, so text
// before a child belongs to that child.
//
//   auto tree = JarvoSmartSweeperXMLReader::dictionaryForXMLData(body);
//   if (tree) code = (*tree)["Error"]["Code"]["text"].stringValue();
//
// Only the document itself is read: the parser refuses a document type
// declaration, so no entity beyond the predefined ones and character
// references exists. Bodies over kMaxBytes and nesting deeper than
// kMaxDepth are refused too.
//
// Thread-safety: a reader serves one parse on one thread; the class method
// is pure and runs on any thread.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSXMLParser.h"
#include "platform/foundation/Value.h"

class JarvoSmartSweeperXMLReader : public NSXMLParserDelegate {
public:
    static constexpr std::size_t kMaxBytes = 1 << 20;
    static constexpr std::size_t kMaxDepth = 64;
    static constexpr const char* kErrorDomain = "JarvoSmartSweeperXMLErrorDomain";

    // The bits of objectWithData's options.
    enum Options : unsigned {
        ProcessNamespaces = 1,
        ReportNamespacePrefixes = 2,
        ResolveExternalEntities = 4,
    };

    // The root dictionary, or the parse's error. Every option is off.
    static Result<Value> dictionaryForXMLData(const Bytes& data);

    // A reader for one parse; a failed parse leaves its error in *error when
    // error is given.
    static std::unique_ptr<JarvoSmartSweeperXMLReader> initWithError(std::optional<NSError>* error);
    // The root dictionary, or nothing when the parse fails.
    std::optional<Value> objectWithData(const Bytes& data, unsigned options);

    const std::vector<Value>& dictionaryStack() const { return m_dictionaryStack; }
    const std::string& textInProgress() const { return m_textInProgress; }
    const std::optional<NSError>& errorPointer() const { return m_error; }

    void parser_didStartElement_namespaceURI_qualifiedName_attributes(NSXMLParser& parser,
        const std::string& elementName, const std::string& namespaceURI, const std::string& qualifiedName,
        const std::map<std::string, std::string>& attributes) override;
    void parser_didEndElement_namespaceURI_qualifiedName(NSXMLParser& parser, const std::string& elementName,
        const std::string& namespaceURI, const std::string& qualifiedName) override;
    void parser_foundCharacters(NSXMLParser& parser, const std::string& string) override;
    void parser_parseErrorOccurred(NSXMLParser& parser, const NSError& parseError) override;

private:
    explicit JarvoSmartSweeperXMLReader(std::optional<NSError>* error);
    void fail(NSError error);

    // The open elements under the root: each is joined to the one below it
    // when it ends, under its name.
    std::vector<Value> m_dictionaryStack;
    std::vector<std::string> m_openNames;
    std::string m_textInProgress;
    std::optional<NSError> m_error;
    std::optional<NSError>* m_errorOut;
};
