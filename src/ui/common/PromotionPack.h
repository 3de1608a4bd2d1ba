#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/utils/AwardItem.h"

// A promotion pack: currencies and decoration items sold as one shop row, shown with a regular and an
// offer price. Times are ms on the server clock. The buy count belongs to the device (stored settings
// "promotionPack_{kind}_{id}_BuyCount", saved at every change), so it holds for every account. The kinds
// and their rules belong to the monetisation layer.
class PromotionPack {
public:
    enum class PackType { Conditional = 0, Activity = 1 };
    enum class UserType { FreePlay = 0, VIP = 1 };

    // "Conditional" or "Activity".
    static std::string TypeName(PackType type);

    virtual ~PromotionPack() = default;

    PackType packType;

    int GetID() const { return _id; }
    int GetBuyCount() const { return _buyCount; }
    uint64_t GetStartTime() const { return _startTime; }
    const std::vector<AwardItem>& GetAwards() const { return _awardItems; }
    const std::string& GetOriginal_Price() const { return _original_Price; }
    const std::string& GetProposed_Price() const { return _proposed_Price; }
    const std::string& GetBackPicName() const { return _backGroundPic; }
    const std::string& GetBackPicFullUrl() const { return _backGroundPicUrl; }
    // The localised texts of "&key." + the row's name and description keys.
    std::string GetPackName() const;
    std::string GetPackDes() const;
    // One more purchase, stored at once.
    void AddBuyCount();

    virtual uint64_t GetEndTime() const = 0;
    virtual int GetShopID() const = 0;
    virtual UserType RequiredUserType() const = 0;
    virtual bool IsClose() const = 0;

protected:
    // The columns both pack tables share.
    template <class Row>
    PromotionPack(PackType type, const Row& row, uint64_t startTime)
        : PromotionPack(type, row.id, row.Item, startTime) {
        _original_Price = row.Original_Price;
        _proposed_Price = row.Proposed_Price;
        _pack_Des = row.Pack_Des;
        _pack_Name = row.Pack_Name;
        _backGroundPic = row.BackGroundPic;
        _backGroundPicUrl = row.BackGroundPicUrl;
    }
    PromotionPack(PackType type, int id, const std::string& items, uint64_t startTime);

    int _buyCount = 0;
    std::vector<AwardItem> _awardItems;
    uint64_t _startTime = 0;
    std::string _original_Price;
    std::string _proposed_Price;
    std::string _pack_Des;
    std::string _pack_Name;
    std::string _backGroundPic;
    std::string _backGroundPicUrl;
    int _id = 0;

private:
    std::string BuyCountKey() const;
};
