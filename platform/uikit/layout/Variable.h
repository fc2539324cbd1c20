#pragma once
// A variable of the linear constraint solver: a named handle whose value
// the solver writes after each change. Copies share one variable.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace layout {

class Variable {
public:
    explicit Variable(std::string name = {}) : m_data(std::make_shared<Data>(Data { std::move(name), 0.0 })) {}

    const std::string& name() const { return m_data->name; }
    double value() const { return m_data->value; }
    void setValue(double v) { m_data->value = v; }

    // Identity, not value.
    bool operator==(const Variable& o) const { return m_data == o.m_data; }
    const void* id() const { return m_data.get(); }

private:
    struct Data {
        std::string name;
        double value;
    };
    std::shared_ptr<Data> m_data;
};

struct VariableHash {
    std::size_t operator()(const Variable& v) const { return std::hash<const void*>()(v.id()); }
};

} // namespace layout
