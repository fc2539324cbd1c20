#pragma once
// Speech for the voice tests: espeak-ng (scripts/packages.txt) says a
// sentence into a WAV file (22.05 kHz mono), as a person would into the
// microphone.
//
//   auto wav = spoken_audio::say(dir / "lamp.wav", "turn off the living room lamp");
//   ASSERT_TRUE(wav) << "espeak-ng must be installed";

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace spoken_audio {

inline bool installed()
{
    return std::system("command -v espeak-ng >/dev/null 2>&1") == 0;
}

// The file, or nullopt when espeak-ng could not write it. The text is the
// test's own: letters and spaces only.
inline std::optional<std::filesystem::path> say(const std::filesystem::path& file, const std::string& text)
{
    for (char c : text)
        if (!std::isalpha(static_cast<unsigned char>(c)) && c != ' ')
            return std::nullopt;
    std::string command = "espeak-ng -w '" + file.string() + "' '" + text + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(file))
        return std::nullopt;
    return file;
}

} // namespace spoken_audio
