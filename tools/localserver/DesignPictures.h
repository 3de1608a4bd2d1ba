#pragma once

#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace localserver {

// The design pictures of the resource side: every "/room_img/<name>.jpg" is a small JPEG picture, except
// the addresses switched to missing (404). The public members are thread-safe.
class DesignPictures {
public:
    static constexpr const char* kFolder = "/room_img/";

    DesignPictures();

    // Where the pictures are served ("http://127.0.0.1:<port>"); addresses begin with it.
    void SetHost(const std::string& host);
    // The address of the picture `name` ("<host>/room_img/<name>.jpg").
    std::string AddressOf(const std::string& name);
    // Switches one picture (by address or path) to 404, or back.
    void SetMissing(const std::string& address, bool missing);
    // The picture's bytes for a GET of `path`; nullopt for a 404.
    std::optional<std::string> Serve(const std::string& path);

private:
    std::string PathOf(const std::string& address) const;

    const std::string _picture;
    std::mutex _mutex;
    std::string _host = "http://127.0.0.1";
    std::set<std::string> _missing;
};

}  // namespace localserver
