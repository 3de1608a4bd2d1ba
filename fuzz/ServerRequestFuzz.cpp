// The local server's request decoder and its services, analytics batches among them: a POST with a path,
// an "x-method", an optional "x-gzip" and a body, ciphered under the server's key or not at all.
// Input: one byte of flags, a line with the path, a line with the method, the body.
#include <fuzzer/FuzzedDataProvider.h>

#include <filesystem>
#include <memory>
#include <string>

#include "LocalGameServer.h"
#include "net/api/APIBody.h"
#include "platform/engine/Application.h"
#include "support/FuzzSupport.h"

namespace {

constexpr const char* kSecret = "fuzz-secret";

localserver::LocalGameServer& Server() {
    static const auto server = [] {
        const auto file = std::filesystem::path(engine::Application::PersistentDataPath()) / "localserver.sqlite";
        return std::make_unique<localserver::LocalGameServer>(kSecret, file);
    }();
    return *server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PrepareOnce();
    FuzzedDataProvider input(data, size);
    const bool gzipped = input.ConsumeBool();
    const bool cipher = input.ConsumeBool();
    std::string path = input.ConsumeRandomLengthString(64);
    std::string method = input.ConsumeRandomLengthString(8);
    std::string body = input.ConsumeRemainingBytesAsString();
    // Plain bytes are ciphered here, so that the fuzzer reaches the parse without learning RC4.
    if (cipher) body = MirelSDK::APIBody::Cipher(body, engine::crypto::AsBytes(kSecret));
    localserver::ServerRequest request{std::move(path), {{"x-method", std::move(method)}}, std::move(body)};
    if (gzipped) request.headers.emplace_back("x-gzip", "1");
    const localserver::ServerReply reply = Server().Handle(request);
    for (const auto& [name, value] : reply.headers) {
        fuzz::Require(value.find_first_of("\r\n") == std::string::npos);
    }
    return 0;
}
