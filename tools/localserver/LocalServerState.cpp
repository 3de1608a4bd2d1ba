/*
 * Keeps players, login tokens, Facebook bindings and per-route client configuration in one SQLite
 * file. Opening comes first: the file is narrowed to its owner, checked, replaced if damaged, and
 * only then are the statements prepared against its tables. From there a login resolves a key to a
 * player id, that id gets a pair of tokens, and later requests go from a token back to the player
 * id. The statements share one connection, so changes made through them fall inside a transaction
 * opened with Begin.
 */
#include "LocalServerState.h"

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>
#include <sqlite3.h>

#include <stdexcept>
#include <variant>

#include "platform/crypto/Hex.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/engine/Log.h"
#include "platform/prefs/DamagedFile.h"
#include "platform/prefs/SqliteDatabase.h"
#include "platform/prefs/SqliteError.h"
#include "platform/prefs/SqliteStatement.h"

namespace localserver {

namespace {

// Passed at each open, not just the first: IF NOT EXISTS leaves present tables alone, and OR
// IGNORE keeps a configuration that SetClientConfig has replaced. A seed text changed here
// therefore does not reach a file that already has that route.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players(player_id INTEGER PRIMARY KEY AUTOINCREMENT, device_id TEXT UNIQUE NOT NULL);
CREATE TABLE IF NOT EXISTS tokens(token TEXT PRIMARY KEY, player_id INTEGER NOT NULL, expires INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS refresh_tokens(token TEXT PRIMARY KEY, player_id INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS facebook_bindings(facebook_id TEXT PRIMARY KEY, player_id INTEGER UNIQUE NOT NULL, name TEXT NOT NULL, email TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS client_configs(route TEXT PRIMARY KEY, json TEXT NOT NULL);
INSERT OR IGNORE INTO client_configs(route, json) VALUES('minSupportAppVer', '{"google":1}');
INSERT OR IGNORE INTO client_configs(route, json) VALUES('', '{"ad/config":{"id":1,"VAdsShopMax":5,"VAdsShopRewards":"cur,1002,100","VAdsRoomMax":3,"VAdsRoomRewards":"cur,1002,50","VAdsRatingMax":3,"VAdsRatingRewards":"cur,1001,5","VAdsPurchaseMax":2,"VAdsPurchaseTimes":3,"VAdsNodeMax":3,"XAdsCD":120,"XAdsBGTime":30,"AdsRoom":3},"ad/global":{"AdNetwork":100},"ad/globalinterstitial":{"AdNetwork":100}}');
)sql";

constexpr size_t kTokenBytes = 16;

// 16 random bytes become 32 hex digits. When the generator gives nothing it throws, so a login
// fails rather than getting a predictable token.
std::string NewToken() {
    const auto bytes = engine::crypto::SecureRandom::Generate(kTokenBytes);
    if (!bytes) throw std::runtime_error("local server: no random bytes for a token");
    return engine::crypto::Hex::Encode(*bytes);
}

// Every player's tokens are in the file: it is created for its owner alone (SQLite's journal files take its
// mode), and an existing one narrowed.
void MakeOwnerOnly(const std::filesystem::path& file) {
    // The mode given here counts only when the file is created, hence the fchmod below for an
    // existing one. Without O_TRUNC its contents stay, and O_NOFOLLOW makes a symbolic link at
    // this path fail.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0) return;  // opening it says why
    fchmod(fd, S_IRUSR | S_IWUSR);
    close(fd);
}

// The state file opened and checked whole; a damaged one (not a database, or malformed) is moved aside with
// a log line and a new one made: every player, token and copy it held is gone.
std::unique_ptr<engine::SqliteDatabase> OpenUndamaged(const std::filesystem::path& file) {
    MakeOwnerOnly(file);
    try {
        // Owned inside the try block, so a throw closes the connection before the handler moves
        // the file.
        auto database = std::make_unique<engine::SqliteDatabase>(file, kSchema);
        const auto check = engine::SqliteStatement(database->Handle(), "PRAGMA quick_check").QueryValue({});
        if (check && std::holds_alternative<std::string>(*check) && std::get<std::string>(*check) == "ok")
            return database;
        // Thrown only to be caught just below: a file that opens but fails the check shares the
        // recovery path of one that does not open.
        throw engine::SqliteError("quick check: " + (check && std::holds_alternative<std::string>(*check)
                                                         ? std::get<std::string>(*check)
                                                         : std::string("no answer")),
                                  SQLITE_CORRUPT);
    } catch (const engine::SqliteError& error) {
        // An error other than damage goes to the caller; setting the file aside for it would lose
        // good data.
        if (!error.IsDamage()) throw;
        const std::filesystem::path backup = engine::DamagedFile::SetAside(file);
        engine::Log::Error("local server: " + file.filename().string() + " is damaged (" + error.what() +
                           "); it is kept as " + backup.filename().string() +
                           " and a new one is made: its players, tokens, bags, purchases and designs are gone");
    }
    // The damaged file has left this path, so the new one gets its narrow mode before SQLite would
    // create it with a default one.
    MakeOwnerOnly(file);
    return std::make_unique<engine::SqliteDatabase>(file, kSchema);
}

// No value stays none. A value of another type than T makes std::get throw, so T must match the
// column's stored type.
template <class T>
std::optional<T> ValueAs(const std::optional<engine::SqliteValue>& value) {
    if (!value) return std::nullopt;
    return std::get<T>(*value);
}

}  // namespace

// The schema has to be in place before the first Prepare, because SQLite resolves table and column
// names while compiling a statement.
LocalServerState::LocalServerState(const std::filesystem::path& databaseFile)
    : _database(OpenUndamaged(databaseFile)) {
    _addPlayer = Prepare("INSERT OR IGNORE INTO players(device_id) VALUES(?1)");
    _findPlayer = Prepare("SELECT player_id FROM players WHERE device_id = ?1");
    _addToken = Prepare("INSERT INTO tokens(token, player_id, expires) VALUES(?1, ?2, ?3)");
    _findToken = Prepare("SELECT player_id FROM tokens WHERE token = ?1 AND expires > ?2");
    _addRefreshToken = Prepare("INSERT INTO refresh_tokens(token, player_id) VALUES(?1, ?2)");
    _findRefreshToken = Prepare("SELECT player_id FROM refresh_tokens WHERE token = ?1");
    _dropRefreshToken = Prepare("DELETE FROM refresh_tokens WHERE token = ?1");
    _expireTokens = Prepare("DELETE FROM tokens");
    _revokeRefreshTokens = Prepare("DELETE FROM refresh_tokens");
    _bindFacebook = Prepare(
        "INSERT OR IGNORE INTO facebook_bindings(facebook_id, player_id, name, email) VALUES(?1, ?2, ?3, ?4)");
    _findFacebookPlayer = Prepare("SELECT player_id FROM facebook_bindings WHERE facebook_id = ?1");
    // QueryValue yields a single value, so the three columns travel as one JSON array; FacebookOf
    // reads them back by position.
    _findFacebookOf = Prepare(
        "SELECT json_array(facebook_id, name, email) FROM facebook_bindings WHERE player_id = ?1");
    _unbindFacebook = Prepare("DELETE FROM facebook_bindings WHERE player_id = ?1");
    _findConfig = Prepare("SELECT json FROM client_configs WHERE route = ?1");
    _setConfig = Prepare("INSERT OR REPLACE INTO client_configs(route, json) VALUES(?1, ?2)");
}

// Defined here, where the SQLite types are complete; the header only forward-declares them.
// Members go in reverse order of declaration, so the statements are finalised before the
// connection closes.
LocalServerState::~LocalServerState() = default;

void LocalServerState::Begin() {
    // IMMEDIATE takes the write lock now instead of at the first change. SQLite does not nest
    // BEGIN, so a Commit or Rollback must come before the next Begin.
    _database->Execute("BEGIN IMMEDIATE");
}

void LocalServerState::Commit() {
    _database->Execute("COMMIT");
}

void LocalServerState::Rollback() {
    _database->Execute("ROLLBACK");
}

// The caller owns the statement and must destroy it before this object, whose connection it uses.
std::unique_ptr<engine::SqliteStatement> LocalServerState::Prepare(std::string_view sql) {
    return std::make_unique<engine::SqliteStatement>(_database->Handle(), sql);
}

int64_t LocalServerState::PlayerForDevice(const std::string& deviceId) {
    return PlayerForKey("device:" + deviceId);
}

// Uses the same prefix as PlayerForDevice. A device id of "facebook:7" is looked up as
// "device:facebook:7" and so cannot reach the player keyed "facebook:7".
std::optional<int64_t> LocalServerState::FindPlayerForDevice(const std::string& deviceId) {
    return ValueAs<int64_t>(_findPlayer->QueryValue({"device:" + deviceId}));
}

// The insert is ignored for a known key, so the lookup finds a row either way and its result can
// be dereferenced; a repeated key gives the same id.
int64_t LocalServerState::PlayerForKey(const std::string& key) {
    _addPlayer->Execute({key});
    return *ValueAs<int64_t>(_findPlayer->QueryValue({key}));
}

std::optional<int64_t> LocalServerState::PlayerForToken(const std::string& token, uint64_t nowMs) {
    return ValueAs<int64_t>(_findToken->QueryValue({token, static_cast<int64_t>(nowMs)}));
}

// The token is deleted only after it has named a player, so a second call with it returns none.
std::optional<int64_t> LocalServerState::TakeRefreshToken(const std::string& refreshToken) {
    const auto player = ValueAs<int64_t>(_findRefreshToken->QueryValue({refreshToken}));
    if (player) _dropRefreshToken->Execute({refreshToken});
    return player;
}

// With nowMs 1000 the access token expires at 86401000. The lookup asks for expires > now, so it
// still works at 86400999 and no longer at 86401000. The refresh token has no expiry and lasts
// until it is taken or revoked.
IssuedTokens LocalServerState::IssueTokens(int64_t playerId, uint64_t nowMs) {
    IssuedTokens issued{playerId, NewToken(), NewToken(), nowMs + kTokenLifetimeMs};
    _addToken->Execute({issued.token, playerId, static_cast<int64_t>(issued.expire)});
    _addRefreshToken->Execute({issued.refreshToken, playerId});
    return issued;
}

void LocalServerState::ExpireAccessTokens() {
    _expireTokens->Execute({});
}

void LocalServerState::RevokeRefreshTokens() {
    _revokeRefreshTokens->Execute({});
}

// A bound account returns at once, whichever player holds it, so a changed name or email is not
// written. After an unbind, the "facebook:" key finds the player made earlier rather than creating
// another.
int64_t LocalServerState::PlayerForFacebook(const FacebookBinding& account) {
    if (const auto bound = BoundPlayer(account.facebookId)) return *bound;
    // A player made by a Facebook login has no device of its own: a key of its own stands for it.
    const int64_t player = PlayerForKey("facebook:" + account.facebookId);
    BindFacebook(player, account);
    return player;
}

std::optional<int64_t> LocalServerState::BoundPlayer(const std::string& facebookId) {
    return ValueAs<int64_t>(_findFacebookPlayer->QueryValue({facebookId}));
}

std::optional<FacebookBinding> LocalServerState::FacebookOf(int64_t playerId) {
    const auto row = ValueAs<std::string>(_findFacebookOf->QueryValue({playerId}));
    if (!row) return std::nullopt;
    const auto columns = nlohmann::json::parse(*row);
    return FacebookBinding{columns.at(0).get<std::string>(), columns.at(1).get<std::string>(),
                           columns.at(2).get<std::string>()};
}

bool LocalServerState::BindFacebook(int64_t playerId, const FacebookBinding& account) {
    // Both keys are unique: the insert is ignored when the account or the player is bound already.
    _bindFacebook->Execute({account.facebookId, playerId, account.name, account.email});
    // Reports on the latest insert, update or delete of this connection, so no other statement may
    // run in between; an ignored insert counts 0.
    return sqlite3_changes(_database->Handle()) > 0;
}

void LocalServerState::UnbindFacebook(int64_t playerId) {
    _unbindFacebook->Execute({playerId});
}

std::optional<std::string> LocalServerState::ClientConfig(const std::string& route) {
    return ValueAs<std::string>(_findConfig->QueryValue({route}));
}

void LocalServerState::SetClientConfig(const std::string& route, const std::string& json) {
    _setConfig->Execute({route, json});
}

}  // namespace localserver
