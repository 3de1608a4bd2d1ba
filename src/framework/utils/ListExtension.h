/*
 * Stack and queue operations on a plain vector: Push and Enqueue both append, Pop takes from the
 * end and Dequeue from the front.
 */
#pragma once

#include <utility>
#include <vector>

#include "framework/utils/InvalidOperationError.h"

// A list used as a stack (its end is the top) or as a queue (its end is the tail).
class ListExtension {
public:
    template <class T, class Item>
    static void Push(std::vector<T>& list, Item&& item) {
        list.push_back(std::forward<Item>(item));
    }
    template <class T, class Item>
    static void Enqueue(std::vector<T>& list, Item&& item) {
        list.push_back(std::forward<Item>(item));
    }
    template <class T>
    static T Pop(std::vector<T>& list) {
        // Copies the top before pop_back destroys it; an empty list throws here, before anything
        // changes.
        T item = StackPeek(list);
        list.pop_back();
        return item;
    }
    // The reference points into the list and is valid only until the list changes.
    template <class T>
    static const T& StackPeek(const std::vector<T>& list) {
        if (list.empty()) throw InvalidOperationError("The Stack is empty.");
        return list.back();
    }
    template <class T>
    static T Dequeue(std::vector<T>& list) {
        T item = QueuePeek(list);
        // Moves the remaining elements down by one, so the cost grows with the length of the list.
        list.erase(list.begin());
        return item;
    }
    template <class T>
    static const T& QueuePeek(const std::vector<T>& list) {
        if (list.empty()) throw InvalidOperationError("The Queue is empty.");
        return list.front();
    }
};
