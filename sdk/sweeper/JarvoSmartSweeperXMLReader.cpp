#include "sdk/sweeper/JarvoSmartSweeperXMLReader.h"

#include <string>
#include <string_view>
#include <vector>


namespace {

class XMLReaderPass {
public:
    explicit XMLReaderPass(std::string_view text)
        : m_text(text)
    {
        m_stack.push_back(Value::dict({}));
    }

    Result<Value> run()
    {
        skipDeclarationAndSpace();
        bool sawRoot = false;
        while (m_pos < m_text.size()) {
            if (m_text[m_pos] == '<') {
                if (auto failed = markup(sawRoot); !failed)
                    return std::unexpected(failed.error());
            } else {
                if (m_names.empty() && !isSpace(m_text[m_pos]))
                    return fail("text outside the document element");
                auto text = characters();
                if (!text)
                    return std::unexpected(text.error());
                m_buffer += *text;
            }
        }
        if (!sawRoot || !m_names.empty())
            return fail("the document ends inside an element");
        return m_stack.front();
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool isNameChar(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
            || c == '.' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
    }

    std::unexpected<NSError> fail(const std::string& what) const
    {
        return std::unexpected(NSError(JarvoSmartSweeperXMLReader::kErrorDomain, 1,
            "XML: " + what + " at byte " + std::to_string(m_pos)));
    }

    void skipSpace()
    {
        while (m_pos < m_text.size() && isSpace(m_text[m_pos]))
            ++m_pos;
    }

    void skipDeclarationAndSpace()
    {
        if (m_text.starts_with("\xEF\xBB\xBF"))
            m_pos = 3;
        skipSpace();
    }

    bool skipPast(std::string_view end)
    {
        auto found = m_text.find(end, m_pos);
        if (found == std::string_view::npos)
            return false;
        m_pos = found + end.size();
        return true;
    }

    std::string name()
    {
        std::size_t start = m_pos;
        while (m_pos < m_text.size() && isNameChar(m_text[m_pos]))
            ++m_pos;
        return std::string(m_text.substr(start, m_pos - start));
    }

    Result<std::string> decode(std::string_view raw) const
    {
        std::string out;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                out += raw[i];
                continue;
            }
            auto end = raw.find(';', i);
            if (end == std::string_view::npos)
                return fail("an unfinished reference");
            std::string_view ref = raw.substr(i + 1, end - i - 1);
            if (ref == "lt")
                out += '<';
            else if (ref == "gt")
                out += '>';
            else if (ref == "amp")
                out += '&';
            else if (ref == "quot")
                out += '"';
            else if (ref == "apos")
                out += '\'';
            else if (ref.size() > 1 && ref[0] == '#') {
                bool hex = ref[1] == 'x';
                std::string_view digits = ref.substr(hex ? 2 : 1);
                if (digits.empty() || digits.size() > 6)
                    return fail("a bad character reference");
                std::uint32_t code = 0;
                for (char c : digits) {
                    int v = (c >= '0' && c <= '9') ? c - '0'
                        : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                    if (v < 0)
                        return fail("a bad character reference");
                    code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
                }
                if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                    return fail("a bad character reference");
                appendUtf8(out, code);
            } else {
                return fail("an entity other than the predefined ones");
            }
            i = end;
        }
        return out;
    }

    static void appendUtf8(std::string& out, std::uint32_t code)
    {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    Result<std::string> characters()
    {
        std::size_t start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != '<')
            ++m_pos;
        return decode(m_text.substr(start, m_pos - start));
    }

    Status markup(bool& sawRoot)
    {
        std::string_view rest = m_text.substr(m_pos);
        if (rest.starts_with("<?")) {
            if (!skipPast("?>"))
                return fail("an unfinished processing instruction");
            return {};
        }
        if (rest.starts_with("<!--")) {
            if (!skipPast("-->"))
                return fail("an unfinished comment");
            return {};
        }
        if (rest.starts_with("<![CDATA[")) {
            if (m_names.empty())
                return fail("character data outside the document element");
            m_pos += 9;
            auto end = m_text.find("]]>", m_pos);
            if (end == std::string_view::npos)
                return fail("unfinished character data");
            m_buffer += m_text.substr(m_pos, end - m_pos);
            m_pos = end + 3;
            return {};
        }
        if (rest.starts_with("<!"))
            return fail("a document type declaration");
        if (rest.starts_with("</"))
            return endElement();
        if (sawRoot && m_names.empty())
            return fail("a second document element");
        sawRoot = true;
        return startElement();
    }

    Status startElement()
    {
        ++m_pos;
        std::string element = name();
        if (element.empty())
            return fail("an element without a name");
        if (m_names.size() >= JarvoSmartSweeperXMLReader::kMaxDepth)
            return fail("elements nested too deep");
        Value node = Value::dict({});
        while (true) {
            skipSpace();
            if (m_pos >= m_text.size())
                return fail("an unfinished start tag");
            char c = m_text[m_pos];
            if (c == '>' || c == '/')
                break;
            std::string attribute = name();
            if (attribute.empty())
                return fail("a bad attribute");
            skipSpace();
            if (m_pos >= m_text.size() || m_text[m_pos] != '=')
                return fail("an attribute without a value");
            ++m_pos;
            skipSpace();
            if (m_pos >= m_text.size() || (m_text[m_pos] != '"' && m_text[m_pos] != '\''))
                return fail("an unquoted attribute");
            char quote = m_text[m_pos++];
            auto end = m_text.find(quote, m_pos);
            if (end == std::string_view::npos)
                return fail("an unfinished attribute");
            std::string_view raw = m_text.substr(m_pos, end - m_pos);
            if (raw.find('<') != std::string_view::npos)
                return fail("a \"<\" in an attribute");
            JV_TRY(std::string value, decode(raw));
            node.set(attribute, value);
            m_pos = end + 1;
        }
        bool empty = m_text[m_pos] == '/';
        if (empty && (m_pos + 1 >= m_text.size() || m_text[m_pos + 1] != '>'))
            return fail("a bad empty-element tag");
        m_pos += empty ? 2 : 1;
        m_stack.push_back(std::move(node));
        m_names.push_back(element);
        if (empty)
            close();
        return {};
    }

    Status endElement()
    {
        m_pos += 2;
        std::string element = name();
        skipSpace();
        if (m_pos >= m_text.size() || m_text[m_pos] != '>')
            return fail("an unfinished end tag");
        ++m_pos;
        if (m_names.empty() || m_names.back() != element)
            return fail("an end tag that does not match");
        close();
        return {};
    }

    static std::string trimmed(const std::string& text)
    {
        std::size_t start = 0, end = text.size();
        while (start < end && isSpace(text[start]))
            ++start;
        while (end > start && isSpace(text[end - 1]))
            --end;
        return text.substr(start, end - start);
    }

    // The element ends: it takes the buffered text and joins its parent.
    void close()
    {
        Value node = std::move(m_stack.back());
        m_stack.pop_back();
        std::string element = std::move(m_names.back());
        m_names.pop_back();
        if (!m_buffer.empty()) {
            node.set("text", trimmed(m_buffer));
            m_buffer.clear();
        }
        Value& parent = m_stack.back();
        Value existing = parent[element];
        if (existing.isNil()) {
            parent.set(element, std::move(node));
        } else if (existing.isArray()) {
            existing.append(std::move(node));
            parent.set(element, std::move(existing));
        } else {
            parent.set(element, Value::array({ std::move(existing), std::move(node) }));
        }
    }

    std::string_view m_text;
    std::size_t m_pos { 0 };
    std::vector<Value> m_stack;
    std::vector<std::string> m_names;
    std::string m_buffer;
};

} // namespace

Result<Value> JarvoSmartSweeperXMLReader::dictionaryForXMLData(const Bytes& data)
{
    if (data.size() > kMaxBytes)
        return std::unexpected(NSError(kErrorDomain, 2, "XML: the body is too large"));
    std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    return XMLReaderPass(text).run();
}
