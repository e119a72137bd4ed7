#pragma once
#include <functional>
#include <vector>

namespace engine {

/// A list of calls a UI control makes (a button's click, a slider's change). Unlike Event it
/// is copied with its control, so a template's button keeps its listeners in every copy.
template <class... Args>
class UiEvent {
public:
    void AddListener(std::function<void(Args...)> listener) { _listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { _listeners.clear(); }
    size_t listenerCount() const { return _listeners.size(); }
    /// Calls every listener in the order added; listeners added meanwhile wait for the next call.
    void Invoke(Args... args) const {
        const auto listeners = _listeners;
        for (const auto& listener : listeners)
            if (listener) listener(args...);
    }

private:
    std::vector<std::function<void(Args...)>> _listeners;
};

}  // namespace engine
