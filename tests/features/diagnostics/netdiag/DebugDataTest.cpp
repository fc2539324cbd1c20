// The developer tools' data helpers: the passphrase cipher against the
// openssl command line in both directions, UTF-8 healing by its byte rules,
// JSON with and without fragments, and regular-expression pieces.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "features/diagnostics/netdiag/debug/JVDebugData.h"
#include "foundation/helpers/NSObjectJVSDKJSON.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

std::string debugDataRun(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char chunk[512];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
            out.append(chunk, n);
        if (::pclose(pipe) != 0)
            return "<failed>";
    }
    return out;
}

void debugDataWrite(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Passphrases of many lengths and kinds: openssl takes them from a file's
// first line, so none holds a line break.
const std::vector<std::string> kDebugPassphrases {
    "k",
    "0123456789abcdef0123456789abcdef",                                      // exactly 32 bytes
    "0123456789abcdef0123456789abcdef!",                                     // one past the old key buffer
    std::string(100, 'p') + " Grüße, 鍵",                                    // long, not ASCII
};

} // namespace

TEST(DebugDataCipher, OpensslReadsWhatWeSealAndWeReadWhatOpensslSeals)
{
    testsupport::TempDir dir;
    const std::string plain = "diagnosis log\nline two\n" + std::string(1000, 'x');
    for (const auto& pass : kDebugPassphrases) {
        SCOPED_TRACE(pass.size());
        debugDataWrite(dir / "pass", pass);
        auto sealed = debug_AES256EncryptWithKey(bytesFromString(plain), pass);
        ASSERT_TRUE(sealed);
        EXPECT_EQ(std::string(sealed->begin(), sealed->begin() + 8), "Salted__");
        debugDataWrite(dir / "ours", stringFromBytes(*sealed));
        EXPECT_EQ(debugDataRun("openssl enc -d -aes-256-cbc -pbkdf2 -pass file:" + (dir / "pass").string() + " -in "
                      + (dir / "ours").string()),
            plain);

        debugDataWrite(dir / "plain", plain);
        ASSERT_NE(debugDataRun("openssl enc -aes-256-cbc -pbkdf2 -salt -pass file:" + (dir / "pass").string() + " -in "
                      + (dir / "plain").string() + " -out " + (dir / "theirs").string()),
            "<failed>");
        auto opened = debug_AES256DecryptWithKey(bytesFromString(testsupport::readFile(dir / "theirs")), pass);
        ASSERT_TRUE(opened);
        EXPECT_EQ(stringFromBytes(*opened), plain);
    }
}

TEST(DebugDataCipher, EqualInputsSealDifferentlyAndOnlyTheRightPassphraseOpens)
{
    const Bytes plain = bytesFromString("same log");
    auto a = debug_AES256EncryptWithKey(plain, "pass");
    auto b = debug_AES256EncryptWithKey(plain, "pass");
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b) << "a fresh salt each time, so no fixed IV";
    EXPECT_EQ(debug_AES256DecryptWithKey(*a, "pass"), plain);
    EXPECT_EQ(debug_AES256DecryptWithKey(*b, "pass"), plain);

    // Keys no longer cut to 32 bytes: two passphrases alike in their first
    // 32 bytes are two keys.
    const std::string longA = std::string(32, 'k') + "A", longB = std::string(32, 'k') + "B";
    const Bytes zs = bytesFromString(std::string(64, 'z'));
    auto sealedA = debug_AES256EncryptWithKey(zs, longA);
    ASSERT_TRUE(sealedA);
    // A wrong key fails the padding check, or (one time in 256) passes it
    // with other bytes: never the text.
    EXPECT_NE(debug_AES256DecryptWithKey(*sealedA, longB), zs);
    EXPECT_EQ(debug_AES256DecryptWithKey(*sealedA, longA), zs);

    // Empty data is the header and one block of padding; empty passphrases work.
    auto empty = debug_AES256EncryptWithKey({}, "");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), 32u);
    EXPECT_EQ(debug_AES256DecryptWithKey(*empty, ""), Bytes {});
}

TEST(DebugDataCipher, DataNotInTheSaltedFormGivesNothingAndDamageNeverTheText)
{
    const Bytes plain = bytesFromString("sixteen byte blk");
    auto sealed = debug_AES256EncryptWithKey(plain, "pass");
    ASSERT_TRUE(sealed);
    Bytes wrongMagic = *sealed;
    wrongMagic[0] = 's';
    Bytes cut(sealed->begin(), sealed->end() - 1);
    Bytes headerOnly(sealed->begin(), sealed->begin() + 16);
    Bytes lastByteFlipped = *sealed;
    lastByteFlipped.back() ^= 0x01;
    for (const Bytes& bad : { wrongMagic, cut, headerOnly, Bytes {}, bytesFromString("Salted__") }) {
        EXPECT_FALSE(debug_AES256DecryptWithKey(bad, "pass")) << bad.size();
    }
    // A damaged block or a wrong key mostly breaks the padding check, and
    // never gives the text back (CBC carries no integrity check).
    EXPECT_NE(debug_AES256DecryptWithKey(lastByteFlipped, "pass"), plain);
    EXPECT_NE(debug_AES256DecryptWithKey(*sealed, "wrong"), plain);
    EXPECT_EQ(debug_AES256DecryptWithKey(*sealed, "pass"), plain);
}

TEST(DebugDataHealing, BrokenSequencesBecomeOneReplacementEach)
{
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases {
        { "", "" },
        { "plain ascii", "plain ascii" },
        { "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80" },
        { "\x41\xC3\x41\x42", "A" + r + "B" },          // the byte after a bad lead goes with it
        { "\x41\xE2\x82", "A" },                         // cut off at the end: dropped
        { "\xF0\x9F\x98", "" },
        { "\xED\xA0\x80", r },                           // a surrogate
        { "\xC0\x80", r },                               // overlong
        { "\xE0\x80\xAF", r },                           // overlong three-byte
        { "\xF4\x90\x80\x80", r },                       // past U+10FFFF
        { "\xF8\x88\x80\x80\x80", r },                   // five bytes, never copied
        { "\xFC\x84\x80\x80\x80\x80x", r + "x" },        // six bytes
        { "\x80", r },
        { "\xFF", r },
        { "a\xFE\xBFz", "a" + r + r + "z" },             // stray bytes, each on its own
        { std::string("nul\0ok", 6), std::string("nul\0ok", 6) },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stringFromBytes(debug_dataByHealingUTF8Stream(bytesFromString(c.in))), c.out) << c.in;
        EXPECT_EQ(debug_UTF8String(bytesFromString(c.in)), c.out) << c.in;
    }
    // Past any buffer: a long text with bad bytes spread through it.
    std::string longIn, longOut;
    for (int i = 0; i < 3000; ++i) {
        longIn += "\xC3\xA9\x80";
        longOut += "\xC3\xA9" + r;
    }
    EXPECT_EQ(stringFromBytes(debug_dataByHealingUTF8Stream(bytesFromString(longIn))), longOut);
}

TEST(DebugDataText, JsonFragmentsAndErrorsAndRegexPieces)
{
    EXPECT_EQ(debug_objectFromJSONString("12").intValue(), 12);
    EXPECT_EQ(debug_objectFromJSONString("{\"a\":[1]}")["a"].arrayValue().size(), 1u);
    EXPECT_TRUE(debug_objectFromJSONString("{nope").isNil());
    EXPECT_FALSE(debug_objectFromJSONString("\"text\"", 0)) << "no fragments without the option";
    EXPECT_TRUE(debug_objectFromJSONString("\"text\"", kJVJSONReadingFragmentsAllowed));
    auto bad = debug_objectFromJSONString("[1,", 0);
    ASSERT_FALSE(bad);
    EXPECT_FALSE(bad.error().message().empty());

    using Pieces = std::vector<std::string>;
    EXPECT_EQ(subStringsWithRegexString("xAB yy ab", "(a)(b)"), (Pieces { "AB", "A", "B", "ab", "a", "b" }));
    EXPECT_EQ(subStringsWithRegexString("", "(a)"), std::nullopt);
    EXPECT_EQ(subStringsWithRegexString("abc", "(unclosed"), Pieces {});
    EXPECT_EQ(subStringsWithRegexString("abc", "z"), Pieces {});
    EXPECT_EQ(subStringsWithRegexString("ac", "a(b)?c"), (Pieces { "ac", "" }));
}
