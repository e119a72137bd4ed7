#pragma once
#include <vector>

#include "platform/events/Connection.h"

namespace engine {

/// The subscriptions a component holds: filled in OnEnable, cleared in OnDisable. Copying a
/// component (instantiating a template) gives the copy none: subscriptions are never shared.
class Connections {
public:
    Connections() = default;
    Connections(const Connections&) {}
    Connections& operator=(const Connections&) {
        Clear();
        return *this;
    }
    Connections(Connections&&) noexcept = default;
    Connections& operator=(Connections&&) noexcept = default;

    Connections& operator+=(Connection&& connection) {
        _items.push_back(std::move(connection));
        return *this;
    }
    void Clear() { _items.clear(); }
    size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }

private:
    std::vector<Connection> _items;
};

}  // namespace engine
