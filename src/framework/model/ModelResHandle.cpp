/*
 * Runs a release function at most once; the flag is set first, so a nested Dispose returns at
 * once.
 */
#include "framework/model/ModelResHandle.h"

#include <utility>

ModelResHandle::ModelResHandle(DisposeFunction dispose) : _dispose(std::move(dispose)) {}

void ModelResHandle::Dispose() {
    if (_disposed) return;
    _disposed = true;
    if (_dispose) std::exchange(_dispose, nullptr)();
}
