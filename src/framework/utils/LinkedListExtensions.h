#pragma once

#include <list>

class LinkedListExtensions {
public:
    // Removes every node whose value satisfies `predicate`, first to last.
    template <class T, class Predicate>
    static void RemoveAll(std::list<T>& linkedList, Predicate predicate) {
        for (auto node = linkedList.begin(); node != linkedList.end();) {
            const auto next = std::next(node);
            if (predicate(*node)) linkedList.erase(node);
            node = next;
        }
    }
};
