/*
 * Parses one pack description into a TimeBundleConfig. Reader ties each JSON key to its member,
 * and Parse hands the whole root value to it, returning the config just when Fill succeeds.
 */
#include "protocol/TimeBundleConfig.h"

#include "protocol/JsonRecordReader.h"

namespace {

const JsonRecordReader<TimeBundleConfig>& Reader() {
    using C = TimeBundleConfig;
    // The table is built once, on first use. Its strings are the JSON keys themselves, so changing
    // one changes which input is accepted.
    static const JsonRecordReader<C> reader = JsonRecordReader<C>()
                                                  .Int("id", &C::id)
                                                  .Int("User_Type", &C::User_Type)
                                                  .Text("Pack_Name", &C::Pack_Name)
                                                  .Text("Pack_Des", &C::Pack_Des)
                                                  .Text("Original_Price", &C::Original_Price)
                                                  .Text("Proposed_Price", &C::Proposed_Price)
                                                  .Int("Shop_id", &C::Shop_id)
                                                  .Text("Note", &C::Note)
                                                  .Text("Item", &C::Item)
                                                  .Text("BackGroundPic", &C::BackGroundPic)
                                                  .Text("BackGroundPicUrl", &C::BackGroundPicUrl)
                                                  .Int("Is_visible", &C::Is_visible);
    return reader;
}

}  // namespace

std::optional<TimeBundleConfig> TimeBundleConfig::Parse(std::string_view configText) {
    if (configText.empty()) {
        return std::nullopt;
    }
    // Malformed text gives a discarded value instead of an exception. There is no separate object
    // check here; Fill's result decides.
    const nlohmann::json object = nlohmann::json::parse(configText, nullptr, false);
    TimeBundleConfig config;
    // Case matters here: "pack_name" does not fill Pack_Name.
    if (!Reader().Fill(object, config, JsonRecordReader<TimeBundleConfig>::KeyMatch::Exact)) {
        return std::nullopt;
    }
    return config;
}
