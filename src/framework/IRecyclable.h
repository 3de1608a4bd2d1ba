/*
 * Lets an object be retired and used again rather than recreated.
 */
#pragma once

class IRecyclable {
public:
    virtual ~IRecyclable() = default;
    virtual void Recycle() = 0;
    virtual void Reuse() = 0;
};
