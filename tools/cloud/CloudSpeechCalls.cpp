/*
 * Turns speech into text and text into switched devices, in two separate calls. The first checks
 * the audio's hash, then either decodes a WAV with the names of the devices the account sees or
 * takes the body as text. The second parses the text into a command, matches it against those same
 * devices and answers with a sentence. Names and commands are both compared in the recogniser's
 * spoken form, which is what lets the two halves agree.
 */
#include "tools/cloud/CloudSpeechCalls.h"

#include <charconv>

#include "foundation/crypto/MessageDigest.h"
#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPublisher.h"
#include "tools/cloud/CloudSpeechRecognizer.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

// Held by a pointer that is never deleted, so no destructor runs at exit while a request thread
// might still be decoding. Initialising a function's static is thread-safe.
CloudSpeechRecognizer& speechRecognizer()
{
    // One decoder for the process: its model loads once.
    static auto* shared = new CloudSpeechRecognizer;
    return *shared;
}

// Looks for "RIFF" at byte 0 and "WAVE" at byte 8; the four size bytes between them are not
// checked. The length test must come first, as the later ones read up to byte 12.
bool isSpeechWav(const Bytes& body)
{
    return body.size() >= 12 && std::string(body.begin(), body.begin() + 4) == "RIFF"
        && std::string(body.begin() + 8, body.begin() + 12) == "WAVE";
}

// Accepts a number or a text that is a decimal number from end to end. "42" gives 42, while "",
// "42a", " 42" and a value too large for 64 bits give nothing.
std::optional<std::int64_t> speechHomeIdOf(const Value& value)
{
    if (value.isNumber())
        return value.intValue();
    std::string text = value.stringValue();
    std::int64_t id = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return id;
}

// The product's shortcut names the switch point; a product that names none, or is unknown, falls
// back to point "1".
std::string speechSwitchDpOf(CloudHomeStore& homes, const CloudDevice& device)
{
    if (auto product = homes.product(device.productId)) {
        std::string dp = (*product)["shortcut"]["switchDp"].stringValue();
        if (!dp.empty())
            return dp;
    }
    return "1";
}

bool isSpeechLight(CloudHomeStore& homes, const CloudDevice& device)
{
    auto product = homes.product(device.productId);
    return product && (*product)["categoryCode"].stringValue() == "dj";
}

// Sends the point as a command would from the panel; false when the device
// did not take it.
bool speechSwitchDevice(LocalCloud& cloud, CloudHomeStore& homes, CloudDevice device, bool on)
{
    // An offline device counts as not answering, and no command is sent.
    if (!device.online)
        return false;
    // The device was passed by value, so changes to its dps below touch a copy until putDevice
    // stores it.
    Value dps = Value::dict({ { speechSwitchDpOf(homes, device), on } });
    if (auto* publisher = cloud.publisher()) {
        std::string pv = homes.deviceJSON(device)["moduleMap"]["wifi"]["pv"].stringValue();
        return publisher->sendCommand(device, dps, pv.empty() ? "2.2" : pv).has_value();
    }
    // Without a broker the cloud stands in for the device.
    for (const auto& [id, value] : dps.dictionaryValue())
        device.dps.set(id, value);
    return bool(cloud.store().putDevice(device));
}

} // namespace

// Understands "turn on" or "turn off" followed by a target. "Turn off all the lights" sets
// allLights, and "Turn on the Hall lamp" gives the target "hall lamp". Whatever does not fit
// leaves understood false.
CloudSpeechCalls::Command CloudSpeechCalls::parse(const std::string& text)
{
    std::vector<std::string> words;
    std::string spoken = CloudSpeechRecognizer::spokenForm(text);
    // The spoken form has single spaces and none at the ends, so splitting at each space yields no
    // empty words.
    for (std::size_t at = 0; at < spoken.size();) {
        std::size_t space = spoken.find(' ', at);
        if (space == std::string::npos)
            space = spoken.size();
        words.push_back(spoken.substr(at, space - at));
        at = space + 1;
    }
    Command command;
    if (words.size() < 3 || words[0] != "turn" || (words[1] != "on" && words[1] != "off"))
        return command;
    command.on = words[1] == "on";
    std::size_t first = 2;
    if (words[first] == "the")
        ++first;
    // The bounds test matters for "turn on the", where skipping "the" has already moved past the
    // last word.
    if (first < words.size() && words[first] == "all") {
        std::size_t rest = first + 1;
        if (rest < words.size() && words[rest] == "the")
            ++rest;
        // "lights" or "lamps" must be the last word. "Turn on all lights upstairs" therefore falls
        // through and becomes the device name "all lights upstairs".
        if (rest + 1 == words.size() && (words[rest] == "lights" || words[rest] == "lamps")) {
            command.understood = true;
            command.allLights = true;
            return command;
        }
    }
    for (std::size_t i = first; i < words.size(); ++i)
        command.target += (command.target.empty() ? "" : " ") + words[i];
    // "turn on the" ends here with an empty target and is not understood.
    command.understood = !command.target.empty();
    return command;
}

std::string CloudSpeechCalls::execute(LocalCloud& cloud, std::int64_t homeId, const std::string& uid,
    const std::string& text)
{
    // Silence gets an empty reply, not an apology. Text without a single letter counts as silence
    // too.
    if (CloudSpeechRecognizer::spokenForm(text).empty())
        return "";
    Command command = parse(text);
    if (!command.understood)
        return "Sorry, I cannot do \"" + text + "\" yet.";
    CloudHomeStore homes(cloud.store());
    // Only devices this account sees in the home can be switched or counted.
    auto devices = homes.devicesSeenIn(homeId, uid);
    const char* state = command.on ? "on" : "off";
    if (command.allLights) {
        int switched = 0, lights = 0;
        for (const auto& device : devices) {
            if (!isSpeechLight(homes, device))
                continue;
            ++lights;
            // A light that fails does not stop the loop, so the others are still switched and the
            // reply can say how many did not answer: 3 lights with 2 switched gives "1 of the
            // lights did not answer."
            switched += speechSwitchDevice(cloud, homes, device, command.on) ? 1 : 0;
        }
        if (lights == 0)
            return "There are no lights in this home.";
        if (switched < lights)
            return std::to_string(lights - switched) + " of the lights did not answer.";
        return std::string("OK, all the lights are ") + state + ".";
    }
    for (const auto& device : devices) {
        // The stored name is brought to the same form as the target, so "Hall Lamp" matches "hall
        // lamp". The first match is switched and ends the search.
        if (CloudSpeechRecognizer::spokenForm(device.name) != command.target)
            continue;
        if (!speechSwitchDevice(cloud, homes, device, command.on))
            return "The " + device.name + " did not answer.";
        return "OK, the " + device.name + " is " + state + ".";
    }
    return "I cannot find the " + command.target + " in this home.";
}

void CloudSpeechCalls::registerInto(LocalCloud& cloud)
{
    // A session: decoding is the cloud's dearest work, and the grammar is the home's names.
    cloud.registerApi("jarvo.ai.speech.appHelper.asr", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        // The parameters travel in the query here because the body is the audio; the command call
        // below reads its own from call.params.
        const Value& p = call.common;
        auto homeId = speechHomeIdOf(p["home_id"]);
        if (p["ai_type"].stringValue() != "asr" || !homeId)
            return CloudReply::error("PARAM_ERROR", "ai_type \"asr\" and a home_id are needed");
        std::string sign = hexEncode(MessageDigest::digest(MessageDigest::Algorithm::SHA256, call.body));
        // Without audio the app's body is its query text; the sign tells.
        std::string none = hexEncode(MessageDigest::digest(MessageDigest::Algorithm::SHA256, Bytes {}));
        // Must come before the comparison with the body's hash: such a body is query text, so its
        // hash would not match and the call would be refused.
        if (p["audio_sign"].stringValue() == none)
            return CloudReply::ok(Value::dict({ { "asrText", "" } }));
        if (p["audio_sign"].stringValue() != sign)
            return CloudReply::error("PARAM_ERROR", "audio_sign does not match the audio");
        // Plain text passes through unchanged as the words heard, without loading the decoder.
        if (!isSpeechWav(call.body))
            return CloudReply::ok(Value::dict({ { "asrText", stringFromBytes(call.body) } }));
        // Only a member's home lends its names to the grammar.
        std::vector<std::string> names;
        CloudHomeStore homes(call.cloud.store());
        for (const auto& device : homes.devicesSeenIn(*homeId, call.session->uid))
            names.push_back(device.name);
        auto heard = speechRecognizer().recognise(call.body, names);
        if (!heard)
            return CloudReply::error("PARAM_ERROR", heard.error());
        return CloudReply::ok(Value::dict({ { "asrText", *heard } }));
    } });

    cloud.registerApi("jarvo.ai.speech.appHelper.dm", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        const Value& p = call.params;
        auto homeId = speechHomeIdOf(p["home_id"]);
        if (p["ai_type"].stringValue() != "dm" || !homeId || !p["text"].isString())
            return CloudReply::error("PARAM_ERROR", "ai_type \"dm\", a home_id and a text are needed");
        // An unknown device or a command not understood is still a successful call; the sentence
        // in "dmText" tells the user.
        std::string reply = execute(call.cloud, *homeId, call.session->uid, p["text"].stringValue());
        return CloudReply::ok(Value::dict({ { "dmText", reply }, { "keepSession", false },
            { "homeId", std::to_string(*homeId) } }));
    } });
}
