#pragma once
// Calls a bridge plugin as the container would and keeps every answer,
// with its finished flag, so tests can tell once-answers from events.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "features/panel/web/JVHybridPlugin.h"

namespace webtest {

struct PluginCalls {
    std::vector<std::pair<Value, bool>> answers;

    JVHybridCompletion completion()
    {
        return [this](const Value& answer, bool finished) { answers.push_back({ answer, finished }); };
    }

    // Calls the method and expects exactly one answer, which ends the call.
    Value once(JVHybridPlugin& plugin, const std::string& method, const Value& argument = Value())
    {
        std::size_t before = answers.size();
        EXPECT_TRUE(plugin.invoke(method, argument, completion())) << method;
        EXPECT_EQ(answers.size(), before + 1) << method;
        if (answers.size() != before + 1)
            return Value();
        EXPECT_TRUE(answers.back().second) << method << " ends its call";
        return answers.back().first;
    }
};

} // namespace webtest
