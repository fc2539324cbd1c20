#pragma once
// JarvoSmartSweeperXMLReader: the object store's XML refusal bodies as a
// tree of dictionaries. Every element is a dictionary of its attributes and
// its child elements; a child is kept under its name, and a second one of
// the same name turns that entry into a list. The element's trimmed text is
// kept under "text". Characters wait in one buffer for the next element
// that ends, so text before a child belongs to that child.
//
//   auto tree = JarvoSmartSweeperXMLReader::dictionaryForXMLData(body);
//   if (tree) code = (*tree)["Error"]["Code"]["text"].stringValue();
//
// Only the document itself is read: a document type declaration (and with
// it every entity but the five predefined ones and character references)
// is refused, so no body can make the reader fetch or expand anything.
// Bodies over kMaxBytes and nesting deeper than kMaxDepth are refused too.
//
// Thread-safety: pure; any thread.

#include <cstddef>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JarvoSmartSweeperXMLReader {
public:
    static constexpr std::size_t kMaxBytes = 1 << 20;
    static constexpr std::size_t kMaxDepth = 64;
    static constexpr const char* kErrorDomain = "JarvoSmartSweeperXMLErrorDomain";

    static Result<Value> dictionaryForXMLData(const Bytes& data);
};
