#pragma once
// DeviceSimBleWifiLines: the Wi-Fi credentials simulated BLE+Wi-Fi nodes
// took, read from the output blenode writes ("blenode wifi <uuid> <JSON>")
// or a mesh gateway's from meshnode's ("meshnode wifi <uuid> <JSON>"),
// so the pairing simulator's device of that uuid joins the network and
// activates with the token, as a combo device does once its Wi-Fi is up.
//
//   DeviceSimBleWifiLines lines(path);
//   for (auto& heard : lines.readNew()) device(heard.uuid).hear(heard.ssid, heard.password, heard.token);
//
// Thread-safety: one thread.

#include <optional>
#include <string>
#include <vector>

class DeviceSimBleWifiLines {
public:
    struct Heard {
        std::string uuid;
        std::string ssid;
        std::string password;
        std::string token;
    };

    explicit DeviceSimBleWifiLines(std::string path);

    // One line of blenode's or meshnode's output; nothing for any other
    // line. blenode's plain road names the password "passwd", its secure
    // one "pwd"; meshnode names it "password".
    static std::optional<Heard> parse(const std::string& line);
    // The credentials of the whole lines written since the last call; a line
    // still being written waits for its end.
    std::vector<Heard> readNew();

private:
    std::string m_path;
    std::size_t m_offset { 0 };
};
