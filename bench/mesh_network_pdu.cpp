// One SIG mesh network PDU out and back in: NetworkLayer::encode plus
// NetworkLayer::decode (derived keys from the cache, nonce, AES-CCM with a
// 4-byte NetMIC, header obfuscation and its reverse), beside the bare
// libcrypto work the same PDU needs: AES-CCM encryption and decryption of
// DST and transport PDU, and the two PECB blocks of (de)obfuscation, with
// contexts made once. The goal is the layer within 1.5 times the bare work
// (about 1 us here).

#include <benchmark/benchmark.h>

#include <openssl/evp.h>

#include <cstring>

#include "bench/BenchWorkCheck.h"
#include "sdk/mesh/sig/MeshKeyCache.h"
#include "sdk/mesh/sig/NetworkLayer.h"

namespace {

const Bytes kBenchNetKey { 0x7d, 0xd7, 0x36, 0x4c, 0xd8, 0x42, 0xad, 0x18, 0xc1, 0x7c, 0x2b, 0x82, 0x0c, 0x84, 0xc3,
    0xd6 };
const Bytes kBenchIV { 0x12, 0x34, 0x56, 0x78 };

NetworkPDUFields benchFields()
{
    // An unsegmented Generic OnOff Set with its TransMIC: 1 + 8 bytes.
    return NetworkPDUFields { false, 4, 0x000123, Bytes { 0x00, 0x01 }, Bytes { 0x00, 0x05 },
        Bytes { 0x66, 0x82, 0x02, 0x01, 0x07, 0x1a, 0x2b, 0x3c, 0x4d }, false };
}

void BM_MeshNetworkPDU_EncodeDecode(benchmark::State& state)
{
    NetworkPDUFields fields = benchFields();
    std::int64_t done = 0;
    for (auto _ : state) {
        auto pdu = NetworkLayer::encode(kBenchNetKey, kBenchIV, fields);
        auto back = NetworkLayer::decode(kBenchNetKey, kBenchIV, *pdu, false);
        benchmark::DoNotOptimize(back);
        done += benchProduced(back);
        ++fields.seq;
    }
    benchDid(state, done, "results");
}
BENCHMARK(BM_MeshNetworkPDU_EncodeDecode);

void BM_BareCCMAndObfuscation(benchmark::State& state)
{
    auto keysRef = MeshKeyCache::shared().networkKeys(kBenchNetKey);
    const MeshNetworkKeys& keys = *keysRef;
    EVP_CIPHER* ccm = EVP_CIPHER_fetch(nullptr, "AES-128-CCM", nullptr);
    EVP_CIPHER* ecb = EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CIPHER_CTX* ecbCtx = EVP_CIPHER_CTX_new();
    std::uint8_t nonce[13] = { 0x00, 0x04, 0x00, 0x01, 0x23, 0x00, 0x01, 0x00, 0x00, 0x12, 0x34, 0x56, 0x78 };
    std::uint8_t plain[11] = { 0x00, 0x05, 0x66, 0x82, 0x02, 0x01, 0x07, 0x1a, 0x2b, 0x3c, 0x4d };
    std::uint8_t out[16];
    std::uint8_t back[16];
    std::uint8_t tag[4];
    std::uint8_t block[16] = {};
    std::uint8_t pecb[32];
    int length = 0;
    std::int64_t done = 0;
    for (auto _ : state) {
        EVP_EncryptInit_ex(ctx, ccm, nullptr, nullptr, nullptr);
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_SET_IVLEN, 13, nullptr);
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_SET_TAG, 4, nullptr);
        EVP_EncryptInit_ex(ctx, nullptr, nullptr, keys.encryptionKey.data(), nonce);
        EVP_EncryptUpdate(ctx, nullptr, &length, nullptr, sizeof plain);
        EVP_EncryptUpdate(ctx, out, &length, plain, sizeof plain);
        EVP_EncryptFinal_ex(ctx, out + length, &length);
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_GET_TAG, 4, tag);
        for (int round = 0; round < 2; ++round) {
            std::memcpy(block + 9, out, 7);
            EVP_EncryptInit_ex2(ecbCtx, ecb, keys.privacyKey.data(), nullptr, nullptr);
            EVP_CIPHER_CTX_set_padding(ecbCtx, 0);
            EVP_EncryptUpdate(ecbCtx, pecb, &length, block, 16);
        }
        EVP_DecryptInit_ex(ctx, ccm, nullptr, nullptr, nullptr);
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_SET_IVLEN, 13, nullptr);
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_SET_TAG, 4, tag);
        EVP_DecryptInit_ex(ctx, nullptr, nullptr, keys.encryptionKey.data(), nonce);
        EVP_DecryptUpdate(ctx, nullptr, &length, nullptr, sizeof plain);
        int opened = EVP_DecryptUpdate(ctx, back, &length, out, sizeof plain);
        benchmark::DoNotOptimize(opened);
        done += opened == 1 && std::memcmp(back, plain, sizeof plain) == 0;
        benchmark::DoNotOptimize(pecb);
        ++nonce[4];
    }
    EVP_CIPHER_CTX_free(ecbCtx);
    EVP_CIPHER_CTX_free(ctx);
    EVP_CIPHER_free(ecb);
    EVP_CIPHER_free(ccm);
    benchDid(state, done, "results");
}
BENCHMARK(BM_BareCCMAndObfuscation);

} // namespace
