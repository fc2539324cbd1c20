#pragma once
// JVQRCodeProtocol: the QR scanner as a service. Pairing pages and panels
// open the scanner with it; a caller that passes a block gets the scanned
// text back and nothing else happens with it, without a block the app's
// own handling runs (routes written in the code, the cloud's pairing
// actions, web addresses, all after the user confirmed).
//
// Thread-safety: main thread only; the block runs on the main queue.

#include <functional>
#include <string>

class JVQRCodeProtocol {
public:
    static constexpr const char* kProtocolName = "JVQRCodeProtocol";
    virtual ~JVQRCodeProtocol() = default;

    virtual void gotoQRCodeViewController(std::function<void(const std::string& text)> completion) = 0;
};
