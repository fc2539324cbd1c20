/*
 * Opens a media file with libavformat just long enough to copy its length and frame rate, then
 * closes it; a file that opens but cannot be analysed yields zeros.
 */
#include "platform/media/AVURLAsset.h"

#include "platform/media/FFmpegLibrary.h"

std::optional<AVURLAsset> AVURLAsset::assetWithPath(const std::filesystem::path& file)
{
    if (!FFmpegLibrary::shared())
        return std::nullopt;
    AVFormatContext* format = nullptr;
    if (ffmpeg().avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0)
        return std::nullopt;
    AVURLAsset asset;
    if (ffmpeg().avformat_find_stream_info(format, nullptr) >= 0) {
        // Counted in AV_TIME_BASE units, so 12,500,000 gives 12.5 s; an unknown length is negative
        // and stays 0.
        if (format->duration > 0)
            asset.durationSeconds = double(format->duration) / AV_TIME_BASE;
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            const AVStream* stream = format->streams[i];
            if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO)
                continue;
            // The average is preferred; 30000/1001 gives about 29.97.
            AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
            if (rate.num > 0 && rate.den > 0)
                asset.nominalFrameRate = float(av_q2d(rate));
            break;
        }
    }
    ffmpeg().avformat_close_input(&format);
    return asset;
}
