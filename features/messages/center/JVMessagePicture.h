#pragma once
// JVMessagePicture: the picture a message row shows, read from the cloud's
// "attachPics" text (entries separated by ";"): its last entry, read as the
// photo browser reads its texts (JVPhoto::sourceOfText). A sealed
// "address@key" picture only the camera kit can open; this app has none,
// so the row says the picture is sealed rather than showing nothing. A
// plain entry is shown only when it is an http(s) address.
//
//   auto picture = JVMessagePicture::of(message.attachPics);
//   if (picture.sealed) ...; else if (!picture.url.empty()) jv_setImageWithURL(view, picture.url);
//
// Thread-safety: pure functions.

#include <string>
#include <vector>

struct JVMessagePicture {
    std::string url;
    bool sealed { false };
    // Every plain http(s) picture of the message, in order, for the browser.
    std::vector<std::string> browsable;

    static JVMessagePicture of(const std::string& attachPics);
};
