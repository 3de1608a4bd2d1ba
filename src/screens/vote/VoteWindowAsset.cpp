/*
 * Teaches the template reader to fill the asset's one field; the current value is the fallback, so
 * a template without the field changes nothing.
 */
#include "screens/vote/VoteWindowAsset.h"

#include "platform/assets/TemplateFieldReaders.h"

bool VoteWindowAsset::RegisterTemplateFields() {
    engine::TemplateFieldReaders::Register<VoteWindowAsset>(
        [](VoteWindowAsset& asset, const engine::TemplateContext& fields) {
            asset._useFakeData = fields.Bool("_useFakeData", asset._useFakeData);
        });
    return true;
}
