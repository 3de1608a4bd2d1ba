/*
 * Recognises damage by primary result codes, so extended codes must be masked before they are
 * stored.
 */
#include "platform/prefs/SqliteError.h"

#include <sqlite3.h>

namespace engine {

bool SqliteError::IsDamage() const {
    return _resultCode == SQLITE_NOTADB || _resultCode == SQLITE_CORRUPT;
}

}  // namespace engine
