// FFmpeg's libraries come in on first use, not with the program: a missing
// library or function loads nothing and says which, and the process's copy
// holds every function. Once in, they are never unloaded.

#include <gtest/gtest.h>

#include <link.h>

#include <cstring>
#include <string>

#include "platform/media/FFmpegLibrary.h"

namespace {

bool codecLibraryMapped()
{
    return dl_iterate_phdr([](dl_phdr_info* info, std::size_t, void*) {
        return info->dlpi_name && std::strstr(info->dlpi_name, "/libavcodec.so") ? 1 : 0;
    }, nullptr) != 0;
}

// Taken while the program loads, before any test could have used FFmpeg.
const bool s_codecMappedAtStart = codecLibraryMapped();

const char* const kFormat = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);
const char* const kScale = "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR);

TEST(FFmpegLibrary, AMissingLibraryOrFunctionLoadsNothingAndSaysWhich)
{
    struct Case {
        const char* what;
        const char* format;
        const char* scale;
        const char* errorStart;
        const char* named;
    };
    const Case cases[] = {
        { "no format library", "libjv-missing-avformat.so.1", kScale, "cannot load ", "libjv-missing-avformat.so.1" },
        { "no scale library", kFormat, "libjv-missing-swscale.so.1", "cannot load ", "libjv-missing-swscale.so.1" },
        { "a library without the scaling functions", kFormat, "libz.so.1", "no sws_", "libz.so.1" },
    };
    for (const auto& c : cases) {
        std::string error;
        auto library = FFmpegLibrary::load(c.format, c.scale, error);
        EXPECT_EQ(library, nullptr) << c.what;
        EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.named), std::string::npos) << c.what << ": " << error;
        // What a failed load brought in stays: an unload would lose the
        // blocks FFmpeg set up as it loaded (the leak checker's finding).
        if (c.format == kFormat) {
            EXPECT_TRUE(codecLibraryMapped()) << c.what;
        }
    }
}

TEST(FFmpegLibrary, TheProcessLoadsItOnFirstUseWithEveryFunction)
{
    EXPECT_FALSE(s_codecMappedAtStart) << "the program links libavcodec itself";
    const FFmpegLibrary* library = FFmpegLibrary::shared();
    ASSERT_NE(library, nullptr) << FFmpegLibrary::loadError();
    EXPECT_EQ(FFmpegLibrary::shared(), library);
    EXPECT_TRUE(codecLibraryMapped());
#define JV_EXPECT_FOUND(name) EXPECT_NE(library->name, nullptr) << #name;
    JV_FFMPEG_FUNCTIONS(JV_EXPECT_FOUND)
#undef JV_EXPECT_FOUND
    EXPECT_EQ(avErrorText(AVERROR_EOF), "End of file");
}

} // namespace
