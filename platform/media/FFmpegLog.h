#pragma once
// libavcodec and libavformat print every stream fault they meet to stderr;
// a camera's broken units are reported through our own errors instead, so
// only their fatal messages are kept.

#include <string>

void quietFFmpegLog();
// An FFmpeg error code as its text.
std::string avErrorText(int err);
