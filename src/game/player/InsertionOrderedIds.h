#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

// Item ids in the order they were first inserted; inserting an id already held changes nothing.
class InsertionOrderedIds {
public:
    using const_iterator = std::vector<int32_t>::const_iterator;

    // True when the id was not held yet.
    bool insert(int32_t id);
    bool contains(int32_t id) const { return _held.contains(id); }
    size_t size() const { return _order.size(); }
    bool empty() const { return _order.empty(); }
    const_iterator begin() const { return _order.begin(); }
    const_iterator end() const { return _order.end(); }

private:
    std::vector<int32_t> _order;
    std::unordered_set<int32_t> _held;
};
