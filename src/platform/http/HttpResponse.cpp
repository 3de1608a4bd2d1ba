/*
 * Gathers a reply's bytes either into one growing body or, when the fragment size is above zero,
 * into fragments of exactly that size. Receive fills them, FinishStreaming releases the shorter
 * remainder, and TakeArrived and TakeStreamedFragments pass completed ones on, emptying the list
 * they took from so that no fragment is delivered twice.
 */
#include "platform/http/HttpResponse.h"

#include <algorithm>
#include <iterator>

namespace engine {

HttpResponse::HttpResponse(int statusCode, std::size_t streamFragmentSize)
    : _statusCode(statusCode), _fragmentSize(streamFragmentSize) {}

std::vector<std::string> HttpResponse::TakeStreamedFragments() {
    std::vector<std::string> taken;
    taken.swap(_fragments);
    return taken;
}

void HttpResponse::Receive(std::string_view bytes) {
    if (!IsStreamed()) {
        _body.append(bytes);
        return;
    }
    while (!bytes.empty()) {
        if (_partialFragment.empty()) _partialFragment.reserve(_fragmentSize);
        // With a fragment size of 4 and 3 bytes pending, 6 new bytes complete two fragments and
        // leave 1 byte pending.
        const std::size_t take = std::min(_fragmentSize - _partialFragment.size(), bytes.size());
        _partialFragment.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        if (_partialFragment.size() == _fragmentSize) {
            _fragments.push_back(std::move(_partialFragment));
            _partialFragment = std::string();
        }
    }
}

void HttpResponse::TakeArrived(HttpResponse& incoming) {
    _statusCode = incoming._statusCode;
    // A reply made with fragment size 0 counts as streamed from here on.
    _fragmentSize = incoming._fragmentSize;
    _headers = incoming._headers;
    _fragments.insert(_fragments.end(), std::make_move_iterator(incoming._fragments.begin()),
                      std::make_move_iterator(incoming._fragments.end()));
    incoming._fragments.clear();
    _streamingFinished = incoming._streamingFinished;
}

void HttpResponse::FinishStreaming() {
    if (!_partialFragment.empty()) {
        _fragments.push_back(std::move(_partialFragment));
        _partialFragment = std::string();
    }
    _streamingFinished = true;
}

}  // namespace engine
