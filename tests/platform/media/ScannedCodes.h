#pragma once
// Codes for the scanner's tests, made by the tools a person would use:
// qrencode draws a QR code into a PNG, zbarimg reads a picture back (so a
// test knows its picture holds the code before the stand-in reads it),
// and a camera picture is a white page with the code pasted where the
// test says. EAN codes are drawn here from their standard tables.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIImage.h"

namespace scanned_codes {

struct Run {
    int status { -1 };
    std::string out;
};

// Runs a program with arguments (no shell), feeding `input` on stdin.
inline Run run(const std::vector<std::string>& argv, const std::string& input = {})
{
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0)
        return {};
    // Made before the fork: the child of a program with threads must not
    // allocate, or it can wait forever on a heap lock another thread held.
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[1]);
        close(out[0]);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    if (!input.empty())
        (void)!write(in[1], input.data(), input.size());
    close(in[1]);
    Run result;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        result.out.append(buffer, std::size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline bool toolsInstalled()
{
    return run({ "qrencode", "--version" }).status == 0 && run({ "zbarimg", "--version" }).status == 0;
}

// A QR code of `text` as a PNG file, `dot` pixels a module.
inline bool makeQRCode(const std::filesystem::path& file, const std::string& text, int dot = 4)
{
    return run({ "qrencode", "-o", file.string(), "-s", std::to_string(dot), "-m", "2", "-l", "M", text }).status == 0;
}

// What zbarimg reads in a picture: the raw texts, one per line.
inline std::optional<std::string> zbarimg(const std::filesystem::path& file)
{
    auto r = run({ "zbarimg", "-q", "--raw", file.string() });
    if (r.status != 0)
        return std::nullopt;
    while (!r.out.empty() && r.out.back() == '\n')
        r.out.pop_back();
    return r.out;
}

struct Placed {
    UIImagePtr code;
    double x { 0 }, y { 0 };
};

// A white camera picture of `w` × `h` with the codes at their places.
inline UIImagePtr cameraPicture(double w, double h, const std::vector<Placed>& codes)
{
    auto context = CGContext::bitmap(CGSize { w, h }, 1, true);
    context->setFillColor(UIColor::whiteColor());
    context->fillRect(CGRect { 0, 0, w, h });
    context->setInterpolationQuality(false);
    for (const auto& c : codes)
        context->drawImage(CGRect { c.x, c.y, c.code->size().width, c.code->size().height }, *c.code);
    return CGContext::imageByFinishing(std::move(context));
}

// An EAN-13 (13 digits) or EAN-8 (8 digits) bar code, `bar` pixels a
// module, with its quiet zones; the check digit is the caller's.
inline UIImagePtr eanCode(const std::string& digits, int bar = 3, int height = 80)
{
    static const char* L[] = { "0001101", "0011001", "0010011", "0111101", "0100011", "0110001", "0101111", "0111011", "0110111", "0001011" };
    static const char* G[] = { "0100111", "0110011", "0011011", "0100001", "0011101", "0111001", "0000101", "0010001", "0001001", "0010111" };
    static const char* R[] = { "1110010", "1100110", "1101100", "1000010", "1011100", "1001110", "1010000", "1000100", "1001000", "1110100" };
    static const char* parity[] = { "LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG", "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL" };
    std::string bits = "101";
    if (digits.size() == 13) {
        const char* p = parity[digits[0] - '0'];
        for (int i = 1; i <= 6; ++i)
            bits += (p[i - 1] == 'L' ? L : G)[digits[std::size_t(i)] - '0'];
        bits += "01010";
        for (int i = 7; i <= 12; ++i)
            bits += R[digits[std::size_t(i)] - '0'];
    } else {
        for (int i = 0; i < 4; ++i)
            bits += L[digits[std::size_t(i)] - '0'];
        bits += "01010";
        for (int i = 4; i < 8; ++i)
            bits += R[digits[std::size_t(i)] - '0'];
    }
    bits += "101";
    int quiet = 11;
    double w = double((bits.size() + 2 * std::size_t(quiet)) * std::size_t(bar));
    auto context = CGContext::bitmap(CGSize { w, double(height) }, 1, true);
    context->setFillColor(UIColor::whiteColor());
    context->fillRect(CGRect { 0, 0, w, double(height) });
    context->setFillColor(UIColor::blackColor());
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i] == '1')
            context->fillRect(CGRect { double((std::size_t(quiet) + i) * std::size_t(bar)), 0, double(bar), double(height) });
    return CGContext::imageByFinishing(std::move(context));
}

} // namespace scanned_codes
