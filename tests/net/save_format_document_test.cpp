/*
 * Pins down the text of a save document and the rules for reading it back. SaveDocument::Write
 * turns the two records into JSON, where the local form leaves null texts out and the server form
 * writes them as null; Load merges a document into the records, and Replace clears them first. The
 * fixture counts change marks through the global StorageChange counter, because loading must not
 * look like a change by the player. A document that does not fit must leave the records untouched,
 * which the tests check by comparing their server form before and after.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "net/save/SaveDocument.h"
#include "net/save/StorageChange.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageDomora.h"
#include "platform/json/JsonError.h"

using MirelSDK::SaveDocument;
using MirelSDK::SaveForm;
using MirelSDK::StorageBase;
using MirelSDK::StorageChange;
using MirelSDK::StorageCommon;

namespace {

// The two registered records, in registration order.
struct SaveRecords {
    std::string Write(SaveForm form) { return SaveDocument::Write(records, form); }
    void Load(const std::string& json) { SaveDocument::Load(json, records); }

    StorageCommon common;
    StorageDomora domora;
    // The array order is the order of the records in the document. The pointers refer to this
    // object's own members, so a copied SaveRecords would still point into the one it was copied
    // from.
    StorageBase* records[2] = {&common, &domora};
};

// One sample save, with every change counted.
class SaveDocumentTest : public ::testing::Test, protected SaveRecords {
protected:
    SaveDocumentTest() {
        // The counter is global and captures this fixture, so the destructor has to take it out
        // before marks is gone. It counts the changes of other records too, such as a second
        // SaveRecords inside a test.
        StorageChange::SetCounter([this](bool) { ++marks; });
    }
    ~SaveDocumentTest() override { StorageChange::SetCounter(nullptr); }

    // Uses values at the edges of their types: the largest 64-bit and 32-bit numbers, a negative
    // level, a null text and a letter outside ASCII. Fields not set here show their initial values
    // in the expected documents.
    void FillSample() {
        common.PlayerId(std::numeric_limits<uint64_t>::max());
        common.DeviceId("dev-1");
        common.FacebookName(std::nullopt);
        common.Name("Zo\u00eb");
        common.RevenueCount(std::numeric_limits<uint32_t>::max());
        common.RevenueUSDCents(199);
        common.Platform(3);
        common.Country("CN");
        common.Abtests().Set("exp", "B");
        common.Abtests().Set("x", "1");
        domora.MailData().MailState().Set("1001", 1);
        domora.Guide().GuideStepListNew().AddRange(std::vector<int>{1, 2});
        domora.Bi().DicEnterRoomIndex().Set("12", 3);
        domora.Bi().IsFinishedBiList().Add("a");
        domora.PigBank().NowPigLevel(2);
        domora.CommonData().Level(-5);
        domora.CommonData().InterstialLastShowDay("2024-03-01");
        domora.NotFirstPlay(true);
    }

    uint64_t marks = 0;
};

// The text is split where facebookName belongs, since the sample has it null and its presence
// depends on the form.
const std::string kCommonHead =
    R"({"playerId":18446744073709551615,"deviceId":"dev-1","email":"","facebookId":"",)";
const std::string kCommonTail =
    R"("facebookEmail":"","name":"Zo)"
    "\u00eb"
    R"(","revenueCount":4294967295,"revenueUSDCents":199,"lastRevenueTime":0,"installedAt":0,)"
    R"("updatedAt":0,"adjustId":"","adid":"","idfa":"","idfv":"","gaid":"","platform":3,"locale":"",)"
    R"("origLocale":"","country":"CN","region":"","timeZone":"","resVersion":"","naviveVersion":"",)"
    R"("deviceModel":"","deviceType":"","deviceMemory":"","inviteCode":"","abtests":{"exp":"B","x":"1"},)"
    R"("firebaseInstanceId":""})";
// Empty maps and lists are still written, as {} and [], in both forms.
const std::string kDomoraHead =
    R"({"mailData":{"mailState":{"1001":1}},"packageData":{},"guide":{"guideStepList":[],"guideStepListNew":[1,2]},)"
    R"("bi":{"notFirstBuy":false,"addItemIndex":0,"congratsUiIndex":0,"dicEnterRoomIndex":{"12":3},)"
    R"("isFinishedBiList":["a"],"dicIsFinishedBi":{}},"vadsCount":{"vAdsRating":0,"vAdsPurchase":0,"vAdsDaily":0},)";
// Left open after interstitialTodayCounter, because the next member, rewardLastShowDay, is null in
// the sample and appears in the server form alone.
const std::string kCommonDataHead =
    R"("commonData":{"id":0,"level":-5,"cash":0,"coin":0,"goods":{},"life":0,"infiniteLifeStartTime":0,)"
    R"("infiniteLifeTimeSpan":0,"countDownTime":0,"maxChapter":0,"hasFirstLead":0,"enterRoomTime":{},)"
    R"("itemChangeTime":{},"likeUs":false,"rateUs":false,"connectFacebook":false,"acceptPrivacy":false,)"
    R"("interstialLastShowDay":"2024-03-01","interstitialTodayCounter":0,)";

}  // namespace

TEST_F(SaveDocumentTest, WritesBothFormsByteExactInDeclaredOrder) {
    FillSample();
    const std::string local = R"({"StorageCommon":)" + kCommonHead + kCommonTail + R"(,"StorageDomora":)" +
                              kDomoraHead + R"("pigBank":{"nowPigLevel":2},)" + kCommonDataHead +
                              R"("rewardTodayCounter":0,"shouldShowStarterPack":0},"notFirstPlay":true}})";
    // Differs from the local text by four null members: facebookName, activityId,
    // rewardLastShowDay and starterPackShowTime.
    const std::string server =
        R"({"StorageCommon":)" + kCommonHead + R"("facebookName":null,)" + kCommonTail +
        R"(,"StorageDomora":)" + kDomoraHead + R"("pigBank":{"activityId":null,"nowPigLevel":2},)" +
        kCommonDataHead +
        R"("rewardLastShowDay":null,"rewardTodayCounter":0,"starterPackShowTime":null,)"
        R"("shouldShowStarterPack":0},"notFirstPlay":true}})";
    EXPECT_EQ(Write(SaveForm::Local), local);
    EXPECT_EQ(Write(SaveForm::Server), server);
}

TEST_F(SaveDocumentTest, EitherFormLoadsBackIntoNewRecordsWithoutMarking) {
    FillSample();
    // A null text is skipped on loading, so the new record would keep its initial "" here.
    common.FacebookName("Ann");
    for (const SaveForm form : {SaveForm::Local, SaveForm::Server}) {
        // A new copy for each form, since loading appends to lists: a second load into the same
        // records would give the steps 1, 2, 1, 2.
        SaveRecords copy;
        marks = 0;
        copy.Load(Write(form));
        // Compared in the server form even after a local load, because the local form would hide a
        // text that is null on one side. The nulls it leaves out come back as the initial nulls of
        // the new records.
        EXPECT_EQ(copy.Write(SaveForm::Server), Write(SaveForm::Server));
        EXPECT_EQ(marks, 0u);
    }
}

TEST_F(SaveDocumentTest, LoadingMergesListsAppendMapsSetOrAddAndNullsAreSkipped) {
    domora.Guide().GuideStepListNew().Add(1);
    domora.MailData().MailState().Set("1", 1);
    domora.MailData().MailState().Set("2", 0);
    domora.PigBank().ActivityId("act-7");
    common.Country("CN");
    const std::string before = Write(SaveForm::Server);
    marks = 0;

    // The names "Unknown" and "extra" belong to no field and are passed over. The list [1] becomes
    // [1,3,4], map entry "2" goes from 0 to 1 and "3" is added, while the null leaves "act-7" in
    // place and the absent StorageCommon keeps its country.
    Load(R"({"Unknown":1,"StorageDomora":{"guide":{"guideStepListNew":[3,4],"extra":true},)"
         R"("mailData":{"mailState":{"2":1,"3":1}},"pigBank":{"activityId":null}}})");

    EXPECT_EQ(domora.Guide().GuideStepListNew().Items(), (std::vector<int>{1, 3, 4}));
    // Copied into a vector so that the order of the entries is compared as well as their values.
    std::vector<std::pair<std::string, int>> mails(domora.MailData().MailState().begin(),
                                                   domora.MailData().MailState().end());
    EXPECT_EQ(mails, (std::vector<std::pair<std::string, int>>{{"1", 1}, {"2", 1}, {"3", 1}}));
    EXPECT_EQ(domora.PigBank().ActivityId(), MirelSDK::StorageText("act-7"));
    EXPECT_EQ(common.Country(), MirelSDK::StorageText("CN"));
    EXPECT_EQ(marks, 0u);
    // Guards the count above: zero marks would prove nothing if the load had changed nothing.
    EXPECT_NE(Write(SaveForm::Server), before);
}

TEST_F(SaveDocumentTest, ADocumentThatDoesNotFitChangesNothing) {
    FillSample();
    const std::string before = Write(SaveForm::Server);
    struct Case {
        const char* label;
        const char* json;
        const char* path;
    };
    // The path is empty when the document as a whole is wrong. Otherwise it joins names with dots
    // from the record down, with a list index in brackets and a map key like a member name.
    // 4294967296 is one more than an unsigned 32-bit field can hold.
    const Case cases[] = {
        {"not JSON", R"({"StorageCommon":)", ""},
        {"not an object", R"([1,2])", ""},
        {"record not an object", R"({"StorageCommon":5})", "StorageCommon"},
        // The account record converts; the game record's list element does not.
        {"late wrong type",
         R"({"StorageCommon":{"playerId":1,"country":"US"},)"
         R"("StorageDomora":{"guide":{"guideStepListNew":[5,"six"]}}})",
         "StorageDomora.guide.guideStepListNew[1]"},
        {"negative into unsigned", R"({"StorageCommon":{"playerId":-1}})", "StorageCommon.playerId"},
        {"beyond 32 bits", R"({"StorageCommon":{"revenueCount":4294967296}})", "StorageCommon.revenueCount"},
        {"fraction into integer", R"({"StorageDomora":{"commonData":{"level":1.5}}})",
         "StorageDomora.commonData.level"},
        {"map value of wrong type", R"({"StorageDomora":{"mailData":{"mailState":{"9":"x"}}}})",
         "StorageDomora.mailData.mailState.9"},
    };
    for (const Case& each : cases) {
        try {
            Load(each.json);
            // Records the failure without leaving the loop, so the comparison of the records below
            // still runs.
            ADD_FAILURE() << each.label << ": loaded";
        } catch (const engine::json::JsonError& error) {
            EXPECT_EQ(error.Path(), each.path) << each.label;
        }
        // The records are shared by the cases, so a value that slipped in from one document would
        // go on failing the later ones.
        EXPECT_EQ(Write(SaveForm::Server), before) << each.label;
    }
}

TEST_F(SaveDocumentTest, ReplacingClearsFirstSoContainersHoldExactlyTheForeignCopy) {
    FillSample();
    const std::string before = Write(SaveForm::Server);
    // The wrong type has to be found before the clearing starts; otherwise a bad document would
    // leave empty records.
    EXPECT_THROW(SaveDocument::Replace(R"({"StorageCommon":{"playerId":"x"}})", records),
                 engine::json::JsonError);
    EXPECT_EQ(Write(SaveForm::Server), before);

    SaveDocument::Replace(
        R"({"StorageCommon":{"country":"US"},"StorageDomora":{"guide":{"guideStepListNew":[9]},)"
        R"("mailData":{"mailState":{"5":1}}}})",
        records);

    // playerId is not in the new document, so it falls back to 0, where merging would have kept
    // the sample's largest value. The cleared facebookName is an empty text, no longer null.
    EXPECT_EQ(common.PlayerId(), 0u);
    EXPECT_EQ(common.Country(), MirelSDK::StorageText("US"));
    EXPECT_EQ(common.FacebookName(), MirelSDK::StorageText(""));
    EXPECT_TRUE(common.Abtests().empty());
    // Merging would have given 1, 2, 9 here and two mail entries below.
    EXPECT_EQ(domora.Guide().GuideStepListNew().Items(), std::vector<int>{9});
    EXPECT_EQ(domora.MailData().MailState().Count(), 1u);
    EXPECT_FALSE(domora.NotFirstPlay());
}
