// Throughput of the crypto helpers on 1 MiB buffers: AES-128-ECB (the SDK's
// mode 0, and mode 1 without padding) and SHA-256, each beside a bare
// libcrypto EVP call on the same buffer, so the helpers' overhead shows
// directly. Compare with this machine's
//   openssl speed -evp aes-128-ecb -bytes 1048576
//   openssl speed -evp sha256 -bytes 1048576

#include <benchmark/benchmark.h>

#include <openssl/evp.h>

#include "bench/BenchWorkCheck.h"
#include "foundation/crypto/JVSDKAESImpl.h"
#include "foundation/crypto/MessageDigest.h"
#include "foundation/crypto/NSDataJVSDKCrypto.h"

namespace {

// Runs one cipher or digest operation per pass over the same generated buffer and reports bytes
// per second. Inputs, and the fetched algorithms of the bare EVP runs, are prepared before the
// loop, so their cost stays out of the timing. The helper runs hand each result to benchProduced
// for counting, while the bare runs check the output length themselves. That count goes to
// benchDid at the end.
constexpr std::size_t kMiB = 1 << 20;

// Fills the buffer with a fixed pattern, so every run works on equal input. Each value is cut to
// its low 8 bits: 7, 138, then 269 - 256 = 13. As 131 is odd, 256 bytes in a row are all different
// before the pattern repeats.
Bytes buffer(std::size_t size)
{
    Bytes data(size);
    for (std::size_t i = 0; i < size; ++i)
        data[i] = std::uint8_t(i * 131 + 7);
    return data;
}

const Bytes kKey = { 0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c };

void BM_AES128ECB_Encrypt(benchmark::State& state)
{
    const Bytes data = buffer(kMiB);
    std::int64_t done = 0;
    for (auto _ : state) {
        auto result = JVSDKAESImpl::jvsdk_encryptData(data, kKey, JVSDKAESImpl::kModeAES128);
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
    benchDid(state, done, "results");
}
BENCHMARK(BM_AES128ECB_Encrypt);

void BM_AES128ECB_Decrypt(benchmark::State& state)
{
    // Encrypted once before the loop, with the same key the loop decrypts with, so only decryption
    // is timed.
    const Bytes cipher = jvsdk_aes128EncryptWithKeyData(buffer(kMiB), kKey).value();
    std::int64_t done = 0;
    for (auto _ : state) {
        auto result = JVSDKAESImpl::jvsdk_decryptData(cipher, kKey, JVSDKAESImpl::kModeAES128);
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    // Counts the bytes read, the cipher text's size, not the size of the plain text that comes
    // out.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(cipher.size()));
    benchDid(state, done, "results");
}
BENCHMARK(BM_AES128ECB_Decrypt);

void BM_AES128ECB_NoPaddingEncrypt(benchmark::State& state)
{
    // Without padding the input has to be whole 16-byte blocks; 1 MiB is exactly 65,536 of them.
    const Bytes data = buffer(kMiB);
    std::int64_t done = 0;
    for (auto _ : state) {
        auto result = jvsdk_aes128NoPaddingEncryptWithKeyData(data, kKey);
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
    benchDid(state, done, "results");
}
BENCHMARK(BM_AES128ECB_NoPaddingEncrypt);

// The floor: one reused EVP context, output buffer allocated once.
void BM_AES128ECB_BareEVP(benchmark::State& state)
{
    const Bytes data = buffer(kMiB);
    // EVP pads by default, and input that already ends on a block boundary gains a whole extra
    // block: 1,048,576 bytes become 1,048,592.
    Bytes out(data.size() + 16);
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::int64_t done = 0;
    for (auto _ : state) {
        int n = 0;
        int f = 0;
        // The final call ends an encryption, so the reused context is set up again in each pass.
        // EVP takes the key as a bare pointer and reads 16 bytes from it, so kKey must not be
        // shorter.
        EVP_EncryptInit_ex2(ctx, cipher, kKey.data(), nullptr, nullptr);
        EVP_EncryptUpdate(ctx, out.data(), &n, data.data(), int(data.size()));
        EVP_EncryptFinal_ex(ctx, out.data() + n, &f);
        benchmark::DoNotOptimize(out.data());
        // The lengths start at 0 in each pass, so this adds 1 only when this pass wrote the data
        // and its padding block.
        done += std::size_t(n + f) == data.size() + 16;
    }
    EVP_CIPHER_CTX_free(ctx);
    EVP_CIPHER_free(cipher);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
    benchDid(state, done, "encrypted");
}
BENCHMARK(BM_AES128ECB_BareEVP);

void BM_SHA256(benchmark::State& state)
{
    const Bytes data = buffer(kMiB);
    std::int64_t done = 0;
    for (auto _ : state) {
        auto result = MessageDigest::digest(MessageDigest::Algorithm::SHA256, data);
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
    benchDid(state, done, "results");
}
BENCHMARK(BM_SHA256);

void BM_SHA256_HexString(benchmark::State& state)
{
    const Bytes data = buffer(kMiB);
    std::int64_t done = 0;
    for (auto _ : state) {
        auto result = jvsdk_sha256String(data);
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
    benchDid(state, done, "results");
}
BENCHMARK(BM_SHA256_HexString);

void BM_SHA256_BareEVP(benchmark::State& state)
{
    const Bytes data = buffer(kMiB);
    // Fetched once and passed in, so EVP_Digest need not look the algorithm up in each pass.
    EVP_MD* md = EVP_MD_fetch(nullptr, "SHA2-256", nullptr);
    unsigned char out[EVP_MAX_MD_SIZE];
    std::int64_t done = 0;
    for (auto _ : state) {
        unsigned int n = 0;
        // The comparisons bind before the &&, so a pass adds 1 for a successful call that wrote 32
        // bytes, else 0.
        done += EVP_Digest(data.data(), data.size(), out, &n, md, nullptr) == 1 && n == 32;
        benchmark::DoNotOptimize(out);
    }
    EVP_MD_free(md);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
    benchDid(state, done, "digests");
}
BENCHMARK(BM_SHA256_BareEVP);

} // namespace
