#pragma once

// Created-then-released pair: Init right after registration, Release at shutdown.
class IInitable {
public:
    virtual ~IInitable() = default;
    virtual void Init() = 0;
    virtual void Release() = 0;
};
