#pragma once
// The built-in endpoints: where the cloud is before a session brings its own
// endpoint record. One row per environment and region; the daily
// environment has one row for every region.
//
//   if (auto row = JVEndpointTable::row(JVEndpointTable::Environment::Release, "EU"))
//       api.mbUrl = row->apiUrl;
//
// Thread-safety: constant data.

#include <optional>
#include <string_view>

class JVEndpointTable {
public:
    enum class Environment { Daily, Prepare, Release };

    struct Row {
        std::string_view apiUrl;
        std::string_view speechUrl;
        std::string_view mqttHost;
        std::string_view gatewayMqttHost;
        // Empty outside release.
        std::string_view mediaMqttHost;
    };

    // nullopt for a region the table has no row for ("AY", "AZ" and "EU"
    // only); the daily row answers every region.
    static std::optional<Row> row(Environment environment, std::string_view regionCode);
    // The request builder's speech endpoint when none is configured: the
    // release speech URL of "AY".
    static std::string_view defaultSpeechUrl();
};
