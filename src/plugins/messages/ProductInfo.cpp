/*
 * Converts products to and from a flat list of text fields, in which records follow one another
 * with no separator. Encode and Decode must keep the same field order, and DecodeMany steps
 * through the list by the fixed record size.
 */
#include "plugins/messages/ProductInfo.h"

#include "framework/text/NumberParser.h"

namespace Mirelkit {

std::vector<std::string> ProductInfo::Encode() const {
    // localePrice is left out, so it comes back empty from Decode and a product that had one no
    // longer compares equal.
    return {productId, std::to_string(productType), std::to_string(price), description, title};
}

std::optional<ProductInfo> ProductInfo::Decode(const std::vector<std::string>& fields, size_t start) {
    if (fields.size() < start + kFieldCount) return std::nullopt;
    const std::optional<int32_t> type = NumberParser::ParseInt32(fields[start + 1]);
    const std::optional<int32_t> price = NumberParser::ParseInt32(fields[start + 2]);
    if (!type || !price) return std::nullopt;
    ProductInfo info;
    info.productId = fields[start];
    info.productType = *type;
    info.price = *price;
    info.description = fields[start + 3];
    info.title = fields[start + 4];
    return info;
}

std::vector<ProductInfo> ProductInfo::DecodeMany(const std::vector<std::string>& fields, size_t start) {
    std::vector<ProductInfo> infos;
    // With 12 fields from 0, records start at 0 and 5; the last two fields are ignored.
    for (size_t at = start; at + kFieldCount <= fields.size(); at += kFieldCount) {
        std::optional<ProductInfo> info = Decode(fields, at);
        // A bad number ends the list: earlier records are kept, later ones dropped.
        if (!info) break;
        infos.push_back(std::move(*info));
    }
    return infos;
}

std::string ProductInfo::ToString() const {
    return "[ProductInfo id:" + productId + " title:" + title + " price:" + std::to_string(price) +
           " localePrice:" + localePrice + " type:" + std::to_string(productType) +
           " description:" + description + "]";
}

}  // namespace Mirelkit
