#pragma once
// CloudAnalyticsCalls: the local cloud's analytics upload,
// "m.dravo.app.real.time.log" 1.0 (docs/protocols.md, section 36). The app
// sends it to log.json in the log-data encryption; the gateway opens the
// sealed data before the handler runs. Each record of "data" (a JSON text
// of an array of objects) is kept with the account that sent it ("" when
// signed out) and the APM session named in its infos, in arrival order.
// At most kMaxRecords are kept per cloud; the oldest go first. The store
// keeps every record too, as a document of kind kStoreKind with id
// "<uid>/<eventID>" and body {"uid", "session", "record"}, so a run's
// records can be read after it (docs/protocols.md, section 36).
//
//   auto kept = CloudAnalyticsCalls::records(cloud);   // tests
//
// Thread-safety: one lock over the records of every cloud.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class LocalCloud;

class CloudAnalyticsCalls {
public:
    static constexpr const char* kApiName = "m.dravo.app.real.time.log";
    static constexpr std::size_t kMaxRecords = 100'000;
    static constexpr const char* kStoreKind = "analytics";

    struct Record {
        std::string uid;
        std::string session;
        Value record;
    };

    static void registerInto(LocalCloud& cloud);
    static std::vector<Record> records(LocalCloud& cloud);
    static void clear(LocalCloud& cloud);
};
