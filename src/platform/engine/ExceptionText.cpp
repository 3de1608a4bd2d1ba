/*
 * Rethrows the stored exception so that the catch clauses can sort it by type and return its text.
 */
#include "platform/engine/ExceptionText.h"

namespace engine {

std::string ExceptionText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return caught.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace engine
