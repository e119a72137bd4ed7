#pragma once
#include <cstddef>
#include <unordered_set>
#include <vector>

class Bubble;

/// Bubbles without duplicates, enumerated in the order they were added. The pointers are good for
/// the frame they were collected in (a popped bubble lives to the end of its frame).
class OrderedBubbleSet {
public:
    /// Adds `bubble` unless it is already in; true when it was added.
    bool Add(Bubble* bubble) {
        if (!_members.insert(bubble).second) return false;
        _order.push_back(bubble);
        return true;
    }
    bool Contains(const Bubble* bubble) const { return _members.count(bubble) != 0; }
    size_t size() const { return _order.size(); }
    bool empty() const { return _order.empty(); }

    const std::vector<Bubble*>& Items() const { return _order; }
    std::vector<Bubble*>::const_iterator begin() const { return _order.begin(); }
    std::vector<Bubble*>::const_iterator end() const { return _order.end(); }

private:
    std::vector<Bubble*> _order;
    std::unordered_set<const Bubble*> _members;
};
