/*
 * Reads a local file at a later frame and keeps its content or the error text in the request.
 */
#include "platform/assets/LocalFileRequest.h"

#include "platform/assets/FileBytes.h"

namespace engine {

namespace {

constexpr std::string_view kFileScheme = "file://";

}  // namespace

std::shared_ptr<LocalFileRequest> LocalFileRequest::Get(std::string url) {
    auto request = std::make_shared<LocalFileRequest>();
    request->url_ = std::move(url);
    // The raw pointer stays valid because CompleteNextFrame holds the request until it has
    // finished.
    request->CompleteNextFrame([request = request.get()] {
        auto data = FileBytes::Read(PathOf(request->url_), &request->error_);
        if (data) request->data_ = std::move(*data);
    });
    return request;
}

std::string LocalFileRequest::PathOf(const std::string& url) {
    return url.starts_with(kFileScheme) ? url.substr(kFileScheme.size()) : url;
}

}  // namespace engine
