#pragma once
// JVPSModel: the three page addresses of the privacy module's pages in the
// app's URL list: the help pages ("faq"), the service agreement
// ("service_url") and the privacy policy ("privacy"). The pages themselves
// open through the domain query service by these keys; the record only
// keeps them together.
//
// Thread-safety: a plain value.

#include <string>

struct JVPSModel {
    std::string faq;
    std::string service_url;
    std::string privacy;
};
