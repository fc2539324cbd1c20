// The sealed picture format against openssl's command line and the CBC
// vectors of NIST SP 800-38A, and its failures.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "sdk/camera/coder/JVImageAESCoder.h"
#include "tests/support/TestSupport.h"

namespace {

// Takes two digits at a time; an odd digit at the end is dropped, and a pair that does not start
// as a number makes stoi throw.
Bytes hex(std::string_view text)
{
    Bytes out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(std::uint8_t(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    return out;
}

std::string hexOf(const Bytes& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (auto b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

// A file that cannot be opened reads as empty bytes, so a missing openssl output shows up as a
// failed comparison and not as a crash.
Bytes readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The stream closes on return, which flushes the file before an openssl process is started on it.
void writeBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A 3 × 2 picture with one half-transparent pixel, so PNG keeps it exactly.
UIImagePtr smallPicture(bool transparent)
{
    // Pixels go row by row, three to a row: entry 1 is the green pixel at (1, 0) and entry 5, the
    // one that may be half transparent, is at (2, 1). The openssl round trip reads back exactly
    // these two.
    std::vector<std::uint32_t> argb { 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF202020, 0xFFFFFFFF,
        transparent ? 0x80400000u : 0xFF808080u };
    return UIImage::imageWithPixels(3, 2, argb);
}

Bytes smallPng()
{
    return smallPicture(true)->pngData().value();
}

// The AES key openssl is given for a key text: our length rule, spelled out.
Bytes opensslKey(const std::string& key, std::size_t* bits)
{
    // Up to 16 bytes are filled with zeros to 16, and anything longer is filled or cut to 32. So
    // "k5abc" becomes 5 bytes and 11 zeros for AES-128, a 17-byte key gets 15 zeros for AES-256,
    // and a 33-byte key loses its last byte. openssl needs the exact size because -K takes raw key
    // bytes.
    Bytes k = bytesFromString(key);
    std::size_t size = k.size() <= 16 ? 16 : 32;
    k.resize(size, 0);
    *bits = size * 8;
    return k;
}

// The result is 0 only when the tool ran and succeeded. The arguments reach the shell unquoted, so
// paths and values must not need quoting; the tool's own messages are dropped.
int openssl(const std::string& arguments)
{
    std::string command = "openssl enc " + arguments + " 2>/dev/null";
    return std::system(command.c_str());
}

} // namespace

TEST(JVImageAESCoder, CBCMatchesTheNistVectors)
{
    // NIST SP 800-38A F.2.1 and F.2.5: four blocks under one IV.
    const Bytes iv = hex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                            "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    struct Case {
        const char* key;
        const char* cipher;
    } cases[] = {
        { "2b7e151628aed2a6abf7158809cf4f3c",
            "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
            "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7" },
        { "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
            "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
            "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b" },
    };
    for (const auto& c : cases) {
        const Bytes key = hex(c.key);
        auto cipher = JVImageAESCoder::_aesEncryptOperationWithEncryptData_keyData_ivData(plain, key, iv);
        ASSERT_TRUE(cipher) << c.key;
        // The input is already a multiple of 16, so PKCS#7 padding adds a full block: 64 bytes
        // become 80. The vectors have no padding, which is why only the first 64 bytes are
        // compared with them.
        ASSERT_EQ(cipher->size(), plain.size() + 16) << "a whole padding block follows";
        EXPECT_EQ(hexOf(Bytes(cipher->begin(), cipher->begin() + 64)), c.cipher) << c.key;
        // Through the blob: the picture text is the key's bytes.
        Bytes blob = JVImageAESCoder::blobOf(iv, *cipher, plain.size());
        // These keys are exactly 16 and 32 bytes long, so the length rule neither fills nor cuts
        // them and the text form must give the same AES key as the raw bytes.
        auto opened = JVImageAESCoder::decryptData_encryptKey(blob, stringFromBytes(key));
        ASSERT_TRUE(opened) << opened.error().message();
        EXPECT_EQ(*opened, plain);
    }
}

TEST(JVImageAESCoder, BlobsOpenWithOpensslAndOpensslsOpenHere)
{
    testsupport::TempDir dir;
    const Bytes png = smallPng();
    writeBytes(dir / "plain.png", png);
    // 5 and 16 bytes: AES-128; 17 and 33 (cut after 32): AES-256.
    for (const std::string key : { "k5abc", "0123456789abcdef", "0123456789abcdefg",
             "0123456789abcdef0123456789abcdefX" }) {
        std::size_t bits = 0;
        const std::string keyHex = hexOf(opensslKey(key, &bits));
        const std::string cipherName = "-aes-" + std::to_string(bits) + "-cbc";

        // Ours, opened by openssl.
        auto blob = JVImageAESCoder::encryptData_encryptKey(png, key);
        ASSERT_TRUE(blob) << key;
        // A 64-byte header, then the padded cipher text. A 100-byte picture would give 64 + (100 /
        // 16 + 1) * 16 = 176 bytes.
        ASSERT_EQ(blob->size(), 64 + (png.size() / 16 + 1) * 16) << key;
        // The plain length lies little-endian in bytes 20 to 23: 300 is stored as 2C 01 00 00. The
        // top byte is widened before its shift because a promoted int would overflow from 0x80 up.
        std::uint32_t length = (*blob)[20] | ((*blob)[21] << 8) | ((*blob)[22] << 16) | (std::uint32_t((*blob)[23]) << 24);
        EXPECT_EQ(length, png.size());
        EXPECT_TRUE(std::all_of(blob->begin(), blob->begin() + 4, [](auto b) { return b == 0; }));
        EXPECT_TRUE(std::all_of(blob->begin() + 24, blob->begin() + 64, [](auto b) { return b == 0; }));
        writeBytes(dir / "ours.bin", Bytes(blob->begin() + 64, blob->end()));
        // The IV sits at bytes 4 to 19, between four zero bytes and the length. openssl gets it by
        // argument and the cipher text alone by file, since it knows nothing of the header.
        Bytes iv(blob->begin() + 4, blob->begin() + 20);
        ASSERT_EQ(openssl("-d " + cipherName + " -K " + keyHex + " -iv " + hexOf(iv) + " -in " +
                      (dir / "ours.bin").string() + " -out " + (dir / "back.png").string()),
            0)
            << key;
        EXPECT_EQ(readBytes(dir / "back.png"), png) << key;

        // openssl's, opened here, down to the pixel.
        const Bytes theirIv = hex("f0e1d2c3b4a5968778695a4b3c2d1e0f");
        // With -K and -iv openssl derives nothing from a password and writes no salt in front, so
        // its output is bare padded cipher text that blobOf can put behind a header.
        ASSERT_EQ(openssl(cipherName + " -K " + keyHex + " -iv " + hexOf(theirIv) + " -in " +
                      (dir / "plain.png").string() + " -out " + (dir / "theirs.bin").string()),
            0);
        auto image = JVImageAESCoder::decryptImageWithData_encryptKey(
            JVImageAESCoder::blobOf(theirIv, readBytes(dir / "theirs.bin"), png.size()), key);
        ASSERT_TRUE(image) << key << ": " << image.error().message();
        EXPECT_EQ((*image)->pixelWidth(), 3);
        EXPECT_EQ((*image)->pixelAt(1, 0), 0xFF00FF00u);
        EXPECT_EQ((*image)->pixelAt(2, 1) >> 24, 0x80u);
    }
}

TEST(JVImageAESCoder, EveryFailureIsAnErrorNeverAHeaderOrAnImage)
{
    const Bytes png = smallPng();
    const std::string key = "0123456789abcdef";
    const Bytes iv = hex("00112233445566778899aabbccddeeff");
    // Key and IV are fixed here, so each broken blob below differs from the good one only in the
    // damage or the content its case is about.
    auto seal = [&](const Bytes& plain) {
        return *JVImageAESCoder::_aesEncryptOperationWithEncryptData_keyData_ivData(plain, bytesFromString(key), iv);
    };
    const Bytes good = JVImageAESCoder::blobOf(iv, seal(png), png.size());
    ASSERT_TRUE(JVImageAESCoder::decryptImageWithData_encryptKey(good, key));

    Bytes wrongLength = good;
    // Changes only the low byte of the stored length. The picture must still open, which shows
    // that the end of the plain text is found from the padding and not from this field.
    wrongLength[20] ^= 0x5A;
    EXPECT_TRUE(JVImageAESCoder::decryptImageWithData_encryptKey(wrongLength, key)) << "the length field is informative";

    Bytes tampered = good;
    // One changed bit in the last cipher block scrambles that whole block when decrypted, and the
    // padding is read from its end.
    tampered[tampered.size() - 1] ^= 0x01; // the padding no longer checks
    // Five bytes less leaves a cipher length that is no multiple of 16, so it has to fail on
    // length before any decryption.
    Bytes truncated(good.begin(), good.end() - 5);
    Bytes headerOnly(good.begin(), good.begin() + 64);
    // Nine bytes of text, correctly sealed: length, key and padding all pass, and only the picture
    // decoder can refuse it.
    Bytes notPicture = JVImageAESCoder::blobOf(iv, seal(bytesFromString("just text")), 9);
    struct Case {
        const char* what;
        Bytes blob;
        std::string key;
        JVImageAESCoderError code;
    } cases[] = {
        { "empty", {}, key, JVImageAESCoderErrorBadLength },
        { "shorter than the header", Bytes(good.begin(), good.begin() + 40), key, JVImageAESCoderErrorBadLength },
        { "header alone", headerOnly, key, JVImageAESCoderErrorBadLength },
        { "cut inside a block", truncated, key, JVImageAESCoderErrorBadLength },
        { "tampered", tampered, key, JVImageAESCoderErrorCipher },
        { "no key", good, "", JVImageAESCoderErrorNoKey },
        { "not a picture", notPicture, key, JVImageAESCoderErrorNotPicture },
    };
    // The domain is checked along with the code, because a bare number could also come from
    // another layer's error.
    for (const auto& c : cases) {
        auto image = JVImageAESCoder::decryptImageWithData_encryptKey(c.blob, c.key);
        ASSERT_FALSE(image) << c.what;
        EXPECT_EQ(image.error().domain(), JVImageAESCoderErrorDomain) << c.what;
        EXPECT_EQ(image.error().code(), c.code) << c.what;
    }
    // A wrong key fails, whichever way the padding falls.
    for (const std::string wrong : { "0123456789abcdeg", "another key of thirty-two bytes!" })
        EXPECT_FALSE(JVImageAESCoder::decryptImageWithData_encryptKey(good, wrong)) << wrong;

    // Sealing refuses an empty key with the same code as opening does, and empty data with a code
    // of its own, so neither yields a blob.
    auto noKey = JVImageAESCoder::encryptData_encryptKey(png, "");
    ASSERT_FALSE(noKey);
    EXPECT_EQ(noKey.error().code(), JVImageAESCoderErrorNoKey);
    auto noData = JVImageAESCoder::encryptData_encryptKey({}, key);
    ASSERT_FALSE(noData);
    EXPECT_EQ(noData.error().code(), JVImageAESCoderErrorNoData);
}

TEST(JVImageAESCoder, EachBlobHasItsOwnIV)
{
    const Bytes png = smallPng();
    auto a = JVImageAESCoder::encryptData_encryptKey(png, "key");
    auto b = JVImageAESCoder::encryptData_encryptKey(png, "key");
    ASSERT_TRUE(a && b);
    // Same picture and same key, so only a new IV for each call can make the blobs differ. Under a
    // repeated IV, CBC would turn equal pictures into equal cipher text.
    EXPECT_NE(Bytes(a->begin() + 4, a->begin() + 20), Bytes(b->begin() + 4, b->begin() + 20));
    EXPECT_NE(*a, *b);
}

TEST(JVImageAESCoder, PicturesAreSealedAsPngWithTransparencyElseJpeg)
{
    struct Case {
        bool transparent;
        // First bytes of the decrypted file: 89 50 4E 47 opens a PNG and FF D8 FF a JPEG. JPEG has
        // no alpha channel, so a transparent picture has to go the PNG way.
        Bytes magic;
    } cases[] = { { true, hex("89504e47") }, { false, hex("ffd8ff") } };
    for (const auto& c : cases) {
        auto blob = JVImageAESCoder::encryptImageWithImage_encryptKey(*smallPicture(c.transparent), "cover key");
        ASSERT_TRUE(blob);
        auto plain = JVImageAESCoder::decryptData_encryptKey(*blob, "cover key");
        ASSERT_TRUE(plain);
        EXPECT_EQ(Bytes(plain->begin(), plain->begin() + long(c.magic.size())), c.magic) << c.transparent;
        auto image = JVImageAESCoder::decryptImageWithData_encryptKey(*blob, "cover key");
        ASSERT_TRUE(image);
        // Only the size is compared, since JPEG is lossy and the opaque case may not give back its
        // exact pixels.
        EXPECT_EQ((*image)->pixelWidth(), 3);
    }
}

TEST(JVImageAESCoder, TheKeyMapKeepsKeysByAddressWithoutQuery)
{
    // Everything from the question mark on is cut, so the same picture requested with a new
    // signature or time still finds its key.
    const std::string path = JVImageAESCoder::imagePathOfURL("https://cam.test/coder-map/p.jpg?sign=1&t=2");
    EXPECT_EQ(path, "https://cam.test/coder-map/p.jpg");
    JVImageAESCoder::setEncryptKey_forImagePath("k1", path);
    EXPECT_EQ(JVImageAESCoder::encryptKeyForImagePath(path), "k1");
    EXPECT_EQ(JVImageAESCoder::encryptKeyMap().at(path), "k1");
    JVImageAESCoder::setEncryptKey_forImagePath("k2", path);
    EXPECT_EQ(JVImageAESCoder::encryptKeyForImagePath(path), "k2");
    // Setting no key removes the entry. The map is reached through static calls and outlives this
    // test, so the removal also leaves nothing behind for others.
    JVImageAESCoder::setEncryptKey_forImagePath(std::nullopt, path);
    EXPECT_FALSE(JVImageAESCoder::encryptKeyForImagePath(path));

    // An empty path is ignored instead of becoming an entry that every address without a path
    // would share.
    JVImageAESCoder::setEncryptKey_forImagePath("k3", "");
    EXPECT_FALSE(JVImageAESCoder::encryptKeyForImagePath(""));
    EXPECT_EQ(JVImageAESCoder::encryptKeyMap().count(""), 0u);
}
