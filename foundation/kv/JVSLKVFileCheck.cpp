#include "foundation/kv/JVSLKVFileCheck.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

// The on-disk form of LMDB 0.9 (version 1) on a 64-bit machine.
namespace {

constexpr std::uint32_t kMagic = 0xBEEFC0DE;
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kPageHeader = 16;
constexpr std::size_t kNodeHeader = 8;
constexpr std::uint64_t kNoPage = ~std::uint64_t(0);
constexpr std::uint16_t kBranch = 0x01, kLeaf = 0x02, kOverflow = 0x04, kMeta = 0x08, kLeaf2 = 0x20, kSubPage = 0x40;
constexpr std::uint16_t kKindBits = kBranch | kLeaf | kOverflow | kMeta | kLeaf2 | kSubPage;
constexpr std::uint16_t kBigData = 0x01, kSubData = 0x02, kDupData = 0x04;
constexpr int kMaxDepth = 64;

// Meta offsets inside its page.
constexpr std::size_t kMetaAt = kPageHeader;
constexpr std::size_t kDbSize = 48;
constexpr std::size_t kDbsAt = kMetaAt + 24;
constexpr std::size_t kLastPageAt = kDbsAt + 2 * kDbSize;
constexpr std::size_t kTxnIdAt = kLastPageAt + 8;

template<class T> T load(const std::uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

struct Meta {
    std::uint32_t pageSize { 0 };
    std::uint64_t freeRoot { kNoPage };
    std::uint64_t mainRoot { kNoPage };
    std::uint64_t lastPage { 0 };
    std::uint64_t txnId { 0 };
};

class Walker {
public:
    Walker(std::ifstream& file, const Meta& meta)
        : m_file(file)
        , m_pageSize(meta.pageSize)
        , m_lastPage(meta.lastPage)
        , m_inUse(meta.lastPage + 1, false)
    {
    }

    std::optional<std::string> walk(std::uint64_t root, bool freeTree)
    {
        if (root == kNoPage)
            return std::nullopt;
        struct Step {
            std::uint64_t page;
            int depth;
        };
        std::vector<Step> todo { { root, 1 } };
        std::vector<std::uint8_t> page;
        while (!todo.empty()) {
            Step step = todo.back();
            todo.pop_back();
            if (step.depth > kMaxDepth)
                return "tree deeper than " + std::to_string(kMaxDepth);
            if (auto fault = take(step.page, 1))
                return fault;
            if (auto fault = read(step.page, 1, page))
                return fault;
            std::uint16_t kind = load<std::uint16_t>(&page[10]) & kKindBits;
            std::uint16_t lower = load<std::uint16_t>(&page[12]);
            std::uint16_t upper = load<std::uint16_t>(&page[14]);
            if (kind != kBranch && kind != kLeaf)
                return "page " + std::to_string(step.page) + " is neither branch nor leaf";
            if (lower < kPageHeader || upper > m_pageSize || lower > upper || (lower - kPageHeader) % 2)
                return "page " + std::to_string(step.page) + " has bad bounds";
            std::size_t count = (lower - kPageHeader) / 2;
            if (kind == kBranch && count == 0)
                return "empty branch page " + std::to_string(step.page);
            for (std::size_t i = 0; i < count; ++i) {
                std::size_t at = load<std::uint16_t>(&page[kPageHeader + 2 * i]);
                if (at < upper || at + kNodeHeader > m_pageSize)
                    return "node outside page " + std::to_string(step.page);
                std::uint64_t lo = load<std::uint16_t>(&page[at]);
                std::uint64_t hi = load<std::uint16_t>(&page[at + 2]);
                std::uint16_t flags = load<std::uint16_t>(&page[at + 4]);
                std::size_t keySize = load<std::uint16_t>(&page[at + 6]);
                std::size_t dataAt = at + kNodeHeader + keySize;
                if (dataAt > m_pageSize)
                    return "key outside page " + std::to_string(step.page);
                if (kind == kBranch) {
                    todo.push_back({ lo | hi << 16 | std::uint64_t(flags) << 32, step.depth + 1 });
                    continue;
                }
                std::size_t dataSize = std::size_t(lo | hi << 16);
                if (flags & (kSubData | kDupData))
                    return "unexpected sub-database in page " + std::to_string(step.page);
                if (freeTree && keySize != 8)
                    return "bad free-list key in page " + std::to_string(step.page);
                if (!(flags & kBigData)) {
                    if (dataAt + dataSize > m_pageSize)
                        return "value outside page " + std::to_string(step.page);
                    if (freeTree)
                        if (auto fault = noteFree(&page[dataAt], dataSize))
                            return fault;
                    continue;
                }
                if (dataAt + 8 > m_pageSize)
                    return "overflow reference outside page " + std::to_string(step.page);
                if (auto fault = overflow(load<std::uint64_t>(&page[dataAt]), dataSize, freeTree))
                    return fault;
            }
        }
        return std::nullopt;
    }

    // A page listed as free must not be one the trees use, nor be listed twice.
    std::optional<std::string> checkFreePages() const
    {
        std::vector<bool> seen(m_lastPage + 1, false);
        for (std::uint64_t p : m_free) {
            if (p < 2 || p > m_lastPage)
                return "free page " + std::to_string(p) + " outside the file";
            if (m_inUse[p])
                return "free page " + std::to_string(p) + " is in use";
            if (seen[p])
                return "free page " + std::to_string(p) + " listed twice";
            seen[p] = true;
        }
        return std::nullopt;
    }

private:
    std::optional<std::string> take(std::uint64_t first, std::uint64_t count)
    {
        if (first < 2 || first > m_lastPage || count > m_lastPage - first + 1)
            return "page " + std::to_string(first) + " outside the file";
        for (std::uint64_t p = first; p < first + count; ++p) {
            if (m_inUse[p])
                return "page " + std::to_string(p) + " reached twice";
            m_inUse[p] = true;
        }
        return std::nullopt;
    }

    std::optional<std::string> read(std::uint64_t first, std::uint64_t count, std::vector<std::uint8_t>& out) const
    {
        out.resize(std::size_t(count * m_pageSize));
        m_file.clear();
        m_file.seekg(std::streamoff(first * m_pageSize));
        if (!m_file.read(reinterpret_cast<char*>(out.data()), std::streamsize(out.size())))
            return "page " + std::to_string(first) + " cannot be read";
        if (load<std::uint64_t>(out.data()) != first)
            return "page " + std::to_string(first) + " carries another page's number";
        return std::nullopt;
    }

    std::optional<std::string> overflow(std::uint64_t first, std::size_t dataSize, bool freeTree)
    {
        std::vector<std::uint8_t> head;
        if (first < 2 || first > m_lastPage)
            return "overflow page " + std::to_string(first) + " outside the file";
        if (auto fault = read(first, 1, head))
            return fault;
        std::uint16_t kind = load<std::uint16_t>(&head[10]) & kKindBits;
        std::uint64_t pages = load<std::uint32_t>(&head[12]);
        if (kind != kOverflow || pages == 0 || pages * m_pageSize < kPageHeader + dataSize)
            return "bad overflow page " + std::to_string(first);
        if (auto fault = take(first, pages))
            return fault;
        if (!freeTree)
            return std::nullopt;
        std::vector<std::uint8_t> run;
        if (auto fault = read(first, pages, run))
            return fault;
        return noteFree(run.data() + kPageHeader, dataSize);
    }

    // A free-list value: a count, then that many page numbers.
    std::optional<std::string> noteFree(const std::uint8_t* data, std::size_t size)
    {
        if (size < 8)
            return "short free list";
        std::uint64_t count = load<std::uint64_t>(data);
        if (count > size / 8 - 1)
            return "free list longer than its value";
        for (std::uint64_t i = 1; i <= count; ++i)
            m_free.push_back(load<std::uint64_t>(data + 8 * i));
        return std::nullopt;
    }

    std::ifstream& m_file;
    std::uint64_t m_pageSize;
    std::uint64_t m_lastPage;
    std::vector<bool> m_inUse;
    std::vector<std::uint64_t> m_free;
};

std::optional<Meta> readMeta(std::ifstream& file, std::uint64_t at)
{
    std::uint8_t page[kTxnIdAt + 8];
    file.clear();
    file.seekg(std::streamoff(at));
    if (!file.read(reinterpret_cast<char*>(page), sizeof page))
        return std::nullopt;
    if (!(load<std::uint16_t>(&page[10]) & kMeta) || load<std::uint32_t>(&page[kMetaAt]) != kMagic
        || load<std::uint32_t>(&page[kMetaAt + 4]) != kVersion)
        return std::nullopt;
    Meta m;
    m.pageSize = load<std::uint32_t>(&page[kDbsAt]);
    m.freeRoot = load<std::uint64_t>(&page[kDbsAt + 40]);
    m.mainRoot = load<std::uint64_t>(&page[kDbsAt + kDbSize + 40]);
    m.lastPage = load<std::uint64_t>(&page[kLastPageAt]);
    m.txnId = load<std::uint64_t>(&page[kTxnIdAt]);
    if (m.pageSize < 512 || m.pageSize > 65536 || (m.pageSize & (m.pageSize - 1)))
        return std::nullopt;
    return m;
}

// Reads the entries tree of one meta page, leaving out what cannot be read.
class Salvager {
public:
    Salvager(std::ifstream& file, std::uint64_t pageSize, std::uint64_t pagesInFile)
        : m_file(file)
        , m_pageSize(pageSize)
        , m_pages(pagesInFile)
        , m_seen(pagesInFile, false)
    {
    }

    std::vector<std::pair<std::string, std::string>> entries(std::uint64_t root)
    {
        std::vector<std::pair<std::string, std::string>> found;
        struct Step {
            std::uint64_t page;
            int depth;
        };
        std::vector<Step> todo { { root, 1 } };
        std::vector<std::uint8_t> page;
        while (!todo.empty()) {
            Step step = todo.back();
            todo.pop_back();
            if (step.depth > kMaxDepth)
                continue;
            if (!readOnce(step.page, 1, page)) {
                ++m_lost;
                continue;
            }
            std::uint16_t kind = load<std::uint16_t>(&page[10]) & kKindBits;
            std::uint16_t lower = load<std::uint16_t>(&page[12]);
            std::uint16_t upper = load<std::uint16_t>(&page[14]);
            if ((kind != kBranch && kind != kLeaf) || lower < kPageHeader || upper > m_pageSize || lower > upper)
                continue;
            std::size_t count = (lower - kPageHeader) / 2;
            for (std::size_t i = 0; i < count; ++i) {
                std::size_t at = load<std::uint16_t>(&page[kPageHeader + 2 * i]);
                if (at < upper || at + kNodeHeader > m_pageSize)
                    continue;
                std::uint64_t lo = load<std::uint16_t>(&page[at]);
                std::uint64_t hi = load<std::uint16_t>(&page[at + 2]);
                std::uint16_t flags = load<std::uint16_t>(&page[at + 4]);
                std::size_t keySize = load<std::uint16_t>(&page[at + 6]);
                std::size_t dataAt = at + kNodeHeader + keySize;
                if (dataAt > m_pageSize)
                    continue;
                if (kind == kBranch) {
                    todo.push_back({ lo | hi << 16 | std::uint64_t(flags) << 32, step.depth + 1 });
                    continue;
                }
                if (flags & (kSubData | kDupData))
                    continue;
                std::string key(reinterpret_cast<const char*>(&page[at + kNodeHeader]), keySize);
                std::size_t dataSize = std::size_t(lo | hi << 16);
                if (!(flags & kBigData)) {
                    if (dataAt + dataSize <= m_pageSize)
                        found.emplace_back(std::move(key),
                            std::string(reinterpret_cast<const char*>(&page[dataAt]), dataSize));
                    continue;
                }
                if (dataAt + 8 > m_pageSize)
                    continue;
                if (auto value = overflowValue(load<std::uint64_t>(&page[dataAt]), dataSize))
                    found.emplace_back(std::move(key), std::move(*value));
            }
        }
        return found;
    }

    // The pages the free tree lists, and its own pages, as far as they can
    // be read: none of them holds a live entry.
    void skipFreePages(std::uint64_t root)
    {
        std::vector<std::uint64_t> todo { root };
        std::vector<std::uint8_t> page;
        while (!todo.empty() && todo.size() < m_pages) {
            std::uint64_t at = todo.back();
            todo.pop_back();
            if (!readOnce(at, 1, page))
                continue;
            std::uint16_t kind = load<std::uint16_t>(&page[10]) & kKindBits;
            std::uint16_t lower = load<std::uint16_t>(&page[12]);
            std::uint16_t upper = load<std::uint16_t>(&page[14]);
            if ((kind != kBranch && kind != kLeaf) || lower < kPageHeader || upper > m_pageSize || lower > upper)
                continue;
            for (std::size_t i = 0; i < std::size_t(lower - kPageHeader) / 2; ++i) {
                std::size_t node = load<std::uint16_t>(&page[kPageHeader + 2 * i]);
                if (node < upper || node + kNodeHeader > m_pageSize)
                    continue;
                std::uint64_t lo = load<std::uint16_t>(&page[node]);
                std::uint64_t hi = load<std::uint16_t>(&page[node + 2]);
                std::uint16_t flags = load<std::uint16_t>(&page[node + 4]);
                std::size_t dataAt = node + kNodeHeader + load<std::uint16_t>(&page[node + 6]);
                if (kind == kBranch) {
                    todo.push_back(lo | hi << 16 | std::uint64_t(flags) << 32);
                    continue;
                }
                std::size_t dataSize = std::size_t(lo | hi << 16);
                std::optional<std::string> list;
                if (!(flags & kBigData) && dataAt + dataSize <= m_pageSize)
                    list = std::string(reinterpret_cast<const char*>(&page[dataAt]), dataSize);
                else if ((flags & kBigData) && dataAt + 8 <= m_pageSize)
                    list = overflowValue(load<std::uint64_t>(&page[dataAt]), dataSize);
                if (!list || list->size() < 8)
                    continue;
                auto* ids = reinterpret_cast<const std::uint8_t*>(list->data());
                std::uint64_t count = std::min<std::uint64_t>(load<std::uint64_t>(ids), list->size() / 8 - 1);
                for (std::uint64_t n = 1; n <= count; ++n)
                    if (std::uint64_t free = load<std::uint64_t>(ids + 8 * n); free < m_pages)
                        m_seen[free] = true;
            }
        }
    }

    // Entries of leaf pages no readable branch led to (their parents were
    // cut off or damaged), for names the walk did not find; a name found in
    // several such pages is taken from the highest one.
    std::vector<std::pair<std::string, std::string>> scanUnreached(std::size_t keySize,
        const std::vector<std::pair<std::string, std::string>>& known)
    {
        std::map<std::string, std::string> found;
        std::set<std::string> names;
        for (const auto& entry : known)
            names.insert(entry.first);
        std::vector<std::uint8_t> page;
        for (std::uint64_t at = 2; at < m_pages; ++at) {
            if (!readOnce(at, 1, page))
                continue;
            std::uint16_t kind = load<std::uint16_t>(&page[10]) & kKindBits;
            std::uint16_t lower = load<std::uint16_t>(&page[12]);
            std::uint16_t upper = load<std::uint16_t>(&page[14]);
            if (kind != kLeaf || lower < kPageHeader || upper > m_pageSize || lower > upper)
                continue;
            for (std::size_t i = 0; i < std::size_t(lower - kPageHeader) / 2; ++i) {
                std::size_t node = load<std::uint16_t>(&page[kPageHeader + 2 * i]);
                if (node < upper || node + kNodeHeader > m_pageSize)
                    continue;
                std::uint64_t lo = load<std::uint16_t>(&page[node]);
                std::uint64_t hi = load<std::uint16_t>(&page[node + 2]);
                std::uint16_t flags = load<std::uint16_t>(&page[node + 4]);
                std::size_t size = load<std::uint16_t>(&page[node + 6]);
                std::size_t dataAt = node + kNodeHeader + size;
                std::size_t dataSize = std::size_t(lo | hi << 16);
                if ((keySize && size != keySize) || dataAt > m_pageSize || (flags & (kSubData | kDupData)))
                    continue;
                std::string name(reinterpret_cast<const char*>(&page[node + kNodeHeader]), size);
                if (names.contains(name))
                    continue;
                if (!(flags & kBigData)) {
                    if (dataAt + dataSize <= m_pageSize)
                        found[name] = std::string(reinterpret_cast<const char*>(&page[dataAt]), dataSize);
                } else if (dataAt + 8 <= m_pageSize) {
                    if (auto value = overflowValue(load<std::uint64_t>(&page[dataAt]), dataSize))
                        found[name] = std::move(*value);
                }
            }
        }
        return { found.begin(), found.end() };
    }

    // References the walk met that led to a page it could not read.
    std::size_t lostPages() const { return m_lost; }

private:
    bool readOnce(std::uint64_t first, std::uint64_t count, std::vector<std::uint8_t>& out)
    {
        if (first < 2 || first >= m_pages || count > m_pages - first || m_seen[first])
            return false;
        m_seen[first] = true;
        out.resize(std::size_t(count * m_pageSize));
        m_file.clear();
        m_file.seekg(std::streamoff(first * m_pageSize));
        return m_file.read(reinterpret_cast<char*>(out.data()), std::streamsize(out.size()))
            && load<std::uint64_t>(out.data()) == first;
    }

    std::optional<std::string> overflowValue(std::uint64_t first, std::size_t dataSize)
    {
        std::vector<std::uint8_t> head;
        if (first < 2 || first >= m_pages)
            return std::nullopt;
        m_file.clear();
        m_file.seekg(std::streamoff(first * m_pageSize));
        head.resize(kPageHeader);
        if (!m_file.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()))
            || load<std::uint64_t>(head.data()) != first)
            return std::nullopt;
        std::uint64_t pages = load<std::uint32_t>(&head[12]);
        if ((load<std::uint16_t>(&head[10]) & kKindBits) != kOverflow || pages == 0
            || pages * m_pageSize < kPageHeader + dataSize)
            return std::nullopt;
        std::vector<std::uint8_t> run;
        if (!readOnce(first, pages, run))
            return std::nullopt;
        return std::string(reinterpret_cast<const char*>(run.data() + kPageHeader), dataSize);
    }

    std::ifstream& m_file;
    std::uint64_t m_pageSize;
    std::uint64_t m_pages;
    std::vector<bool> m_seen;
    std::size_t m_lost { 0 };
};

} // namespace

namespace JVSLKVFileCheck {

Salvage salvageWithReport(const std::string& dataFile, std::size_t keySize)
{
    Salvage out;
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(dataFile, ec);
    std::ifstream file(dataFile, std::ios::binary);
    if (ec || !file || size == 0)
        return out;
    std::vector<Meta> metas;
    if (auto first = readMeta(file, 0)) {
        metas.push_back(*first);
        if (auto second = readMeta(file, first->pageSize); second && second->pageSize == first->pageSize)
            metas.push_back(*second);
    }
    // Newest first: the older meta page is the commit before, which may
    // still lead to pages the newest one's damage hides.
    if (metas.size() == 2 && metas[1].txnId > metas[0].txnId)
        std::swap(metas[0], metas[1]);
    if (metas.empty())
        return out;
    out.pagesInFile = std::uint64_t(size) / metas[0].pageSize;
    out.pagesInUse = metas[0].lastPage + 1;
    for (const Meta& meta : metas) {
        Salvager salvager(file, meta.pageSize, out.pagesInFile);
        salvager.skipFreePages(meta.freeRoot);
        out.entries = salvager.entries(meta.mainRoot);
        out.unreadablePages = salvager.lostPages();
        // A tree whose branches were all read holds everything; else the
        // leaves under the lost ones may still be in the file (a cut
        // usually takes the newest pages: the root and the branches).
        if (out.unreadablePages > 0 || out.entries.empty()) {
            auto scanned = salvager.scanUnreached(keySize, out.entries);
            out.foundByScan = scanned.size();
            out.entries.insert(out.entries.end(), scanned.begin(), scanned.end());
        }
        if (!out.entries.empty())
            return out;
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> salvage(const std::string& dataFile)
{
    return salvageWithReport(dataFile).entries;
}

std::optional<std::string> check(const std::string& dataFile)
{
    std::error_code ec;
    if (!std::filesystem::exists(dataFile, ec))
        return std::nullopt;
    std::uintmax_t size = std::filesystem::file_size(dataFile, ec);
    std::ifstream file(dataFile, std::ios::binary);
    if (ec || !file)
        return "cannot be read";
    if (size == 0)
        return std::nullopt;
    auto first = readMeta(file, 0);
    if (!first)
        return "no valid first meta page";
    auto second = readMeta(file, first->pageSize);
    if (second && second->pageSize != first->pageSize)
        return "meta pages disagree on the page size";
    const Meta& meta = second && second->txnId > first->txnId ? *second : *first;
    if (meta.lastPage < 1 || meta.lastPage > std::uint64_t(size) / 2)
        return "bad last page " + std::to_string(meta.lastPage);
    if (std::uint64_t(size) < (meta.lastPage + 1) * meta.pageSize)
        return "truncated: " + std::to_string(size) + " bytes, pages up to "
            + std::to_string(meta.lastPage) + " in use";
    Walker walker(file, meta);
    if (auto fault = walker.walk(meta.freeRoot, true))
        return fault;
    if (auto fault = walker.walk(meta.mainRoot, false))
        return fault;
    return walker.checkFreePages();
}

} // namespace JVSLKVFileCheck
