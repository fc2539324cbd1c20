#include "foundation/crypto/MD2.h"

#include <algorithm>
#include <vector>

namespace {

// Decimal digits of pi, 3 first (Rabinowitz-Wagon spigot).
std::vector<int> piDigits(int count)
{
    const int length = count * 10 / 3 + 1;
    std::vector<int> a(std::size_t(length), 2);
    std::vector<int> digits;
    digits.reserve(std::size_t(count) + 1);
    int nines = 0;
    int predigit = -1;
    for (int n = 0; n < count; ++n) {
        int q = 0;
        for (int i = length; i > 0; --i) {
            int x = 10 * a[std::size_t(i - 1)] + q * i;
            a[std::size_t(i - 1)] = x % (2 * i - 1);
            q = x / (2 * i - 1);
        }
        a[0] = q % 10;
        q /= 10;
        if (q == 9) {
            ++nines;
        } else if (q == 10) {
            digits.push_back(predigit + 1);
            digits.insert(digits.end(), std::size_t(nines), 0);
            predigit = 0;
            nines = 0;
        } else {
            if (predigit >= 0)
                digits.push_back(predigit);
            predigit = q;
            digits.insert(digits.end(), std::size_t(nines), 9);
            nines = 0;
        }
    }
    return digits;
}

// The RFC's table is "a random permutation based on the digits of pi": each
// swap partner is drawn from the next one to three digits, rejecting draws
// that would bias the modulo.
std::array<std::uint8_t, 256> buildTable()
{
    // The draws below consume 722 digits; the spigot's last few may still
    // be unsettled, so a margin is generated.
    const std::vector<int> digits = piDigits(800);
    std::size_t next = 0;
    auto draw = [&](int n) {
        for (;;) {
            int x = digits.at(next++);
            int y = 10;
            if (n > 10) {
                x = x * 10 + digits.at(next++);
                y *= 10;
            }
            if (n > 100) {
                x = x * 10 + digits.at(next++);
                y *= 10;
            }
            if (x < y - y % n)
                return x % n;
        }
    };
    std::array<std::uint8_t, 256> table {};
    for (int i = 0; i < 256; ++i)
        table[std::size_t(i)] = std::uint8_t(i);
    for (int i = 2; i <= 256; ++i)
        std::swap(table[std::size_t(draw(i))], table[std::size_t(i - 1)]);
    return table;
}

} // namespace

const std::array<std::uint8_t, 256>& MD2::substitutionTable()
{
    static const std::array<std::uint8_t, 256> table = buildTable();
    return table;
}

void MD2::processBlock(const std::uint8_t* block)
{
    const auto& s = substitutionTable();
    for (std::size_t j = 0; j < 16; ++j) {
        m_state[16 + j] = block[j];
        m_state[32 + j] = std::uint8_t(m_state[16 + j] ^ m_state[j]);
    }
    unsigned t = 0;
    for (unsigned round = 0; round < 18; ++round) {
        for (auto& x : m_state) {
            x ^= s[t];
            t = x;
        }
        t = (t + round) & 0xff;
    }
    std::uint8_t last = m_checksum[15];
    for (std::size_t j = 0; j < 16; ++j) {
        m_checksum[j] ^= s[block[j] ^ last];
        last = m_checksum[j];
    }
}

void MD2::update(const std::uint8_t* data, std::size_t length)
{
    while (length > 0) {
        const std::size_t take = std::min(length, m_buffer.size() - m_buffered);
        std::copy_n(data, take, m_buffer.begin() + std::ptrdiff_t(m_buffered));
        m_buffered += take;
        data += take;
        length -= take;
        if (m_buffered == m_buffer.size()) {
            processBlock(m_buffer.data());
            m_buffered = 0;
        }
    }
}

Bytes MD2::finish()
{
    const std::uint8_t pad = std::uint8_t(16 - m_buffered);
    std::fill(m_buffer.begin() + std::ptrdiff_t(m_buffered), m_buffer.end(), pad);
    processBlock(m_buffer.data());
    const std::array<std::uint8_t, 16> checksum = m_checksum;
    processBlock(checksum.data());
    Bytes result(m_state.begin(), m_state.begin() + kDigestLength);
    *this = MD2();
    return result;
}

Bytes MD2::digest(const Bytes& data)
{
    MD2 md;
    md.update(data);
    return md.finish();
}
