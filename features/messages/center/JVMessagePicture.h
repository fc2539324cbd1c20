#pragma once
// JVMessagePicture: the picture a message row shows, read from the cloud's
// "attachPics" text (entries separated by ";"): its last entry, read as the
// photo browser reads its texts (JVPhoto::sourceOfText). A sealed
// "address@key" picture is opened with the camera picture coder
// (jv_setSealedImage); a plain entry is shown only when it is an http(s)
// address.
//
//   auto picture = JVMessagePicture::of(message.attachPics);
//   if (picture.sealed) jv_setSealedImage(view, picture.sealedAddress, picture.sealedKey);
//   else if (!picture.url.empty()) jv_setImageWithURL(view, picture.url);
//
// Thread-safety: pure functions.

#include <string>
#include <vector>

struct JVMessagePicture {
    std::string url;
    bool sealed { false };
    std::string sealedAddress, sealedKey;
    // The entry shown, as the browser takes it (plain or sealed); empty for none.
    std::string entry;
    // Every picture of the message the browser can open, in order.
    std::vector<std::string> browsable;

    static JVMessagePicture of(const std::string& attachPics);
};
