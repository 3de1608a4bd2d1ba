#pragma once

#include <optional>
#include <string>
#include <vector>

#include "net/account/Constants.h"

namespace Mirelkit {

// A store product as the plug-in messages carry it; its record text is five fields: id, type, price,
// description, title.
struct ProductInfo {
    static constexpr int kFieldCount = 5;

    std::string productId;
    std::string description;
    std::string title;
    std::string localePrice;
    int productType = Constants::kProductTypeConsume;
    int price = 0;

    std::vector<std::string> Encode() const;
    // The record from the five fields at `start`; none when fewer remain or a number does not parse.
    static std::optional<ProductInfo> Decode(const std::vector<std::string>& fields, size_t start);
    // The records of the whole groups of five from `start`.
    static std::vector<ProductInfo> DecodeMany(const std::vector<std::string>& fields, size_t start);
    // "[ProductInfo id:… title:… price:… localePrice:… type:… description:…]".
    std::string ToString() const;

    bool operator==(const ProductInfo&) const = default;
};

}  // namespace Mirelkit
