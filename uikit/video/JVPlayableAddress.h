#pragma once
// JVPlayableAddress: which addresses a video player opens. A route, a push
// link, a message or a pairing guide is outside input, and the player under
// it opens whatever it is given (a local file, an RTSP camera, any host),
// so JVVideoPlayerView plays only two kinds:
//   - https on a host of the cloud's (the API host the app talks to, the
//     signed-in account's region host), without user information;
//   - a file of the camera album (Documents/ipc_photo_library), as a
//     "file://" address or an absolute path, symbolic links resolved.
//
//   if (!JVPlayableAddress::isPlayable(url)) return nullptr;
//
// Thread-safety: reads the environment's settings; any thread.

#include <string>
#include <vector>

class JVPlayableAddress {
public:
    static constexpr const char* kAlbumFolder = "ipc_photo_library";

    static bool isPlayable(const std::string& url);
    // The hosts media may come from now, lower case.
    static std::vector<std::string> mediaHosts();
    // The album's folder under Documents.
    static std::string albumDirectory();
    // The host of an "https://" address (lower case); empty when it has
    // none, another scheme or user information.
    static std::string httpsHost(const std::string& url);
};
