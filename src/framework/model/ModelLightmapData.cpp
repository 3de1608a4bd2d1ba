/*
 * Reads a model's baked lightmaps from its template and keeps them in the scene-wide lightmap list
 * while a copy lives. Waking resolves the renderer paths, appends the lightmaps and gives each
 * renderer its index in the shared list; destruction cuts the entries out and shifts the models
 * behind them. The static list of spliced models is what lets one model's removal correct the
 * others, so each start index must stay in step with the scene's list.
 */
#include "framework/model/ModelLightmapData.h"

#include "platform/assets/TemplateAssets.h"
#include "platform/assets/TemplateContext.h"
#include "platform/assets/TemplateFieldReaders.h"
#include "platform/engine/LightmapSettings.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

namespace {

const engine::json::Json& RequireArray(const engine::TemplateContext& fields, const std::string& key) {
    // Static, because the function returns a reference that must outlive the call; a missing field
    // thus reads as an empty list.
    static const engine::json::Json empty = engine::json::Json::array();
    const engine::json::Json* found = fields.Find(key);
    if (!found) return empty;
    if (!found->is_array()) fields.Fail(key, "expected an array");
    return *found;
}

std::vector<std::shared_ptr<engine::Texture>> ReadTextures(const engine::TemplateContext& fields,
                                                           const std::string& key) {
    std::vector<std::shared_ptr<engine::Texture>> textures;
    for (const engine::json::Json& name : RequireArray(fields, key)) {
        if (!name.is_string()) fields.Fail(key, "expected texture names");
        // File order is kept, since lightmaps and light directions are later paired by position.
        textures.push_back(engine::TemplateAssets::LoadTexture(name.get<std::string>()));
    }
    return textures;
}

glm::vec4 ReadVec4(const engine::TemplateContext& fields, const engine::json::Json& value,
                   const std::string& key) {
    if (!value.is_array() || value.size() != 4) fields.Fail(key, "expected four numbers");
    glm::vec4 result;
    for (int i = 0; i < 4; ++i) {
        if (!value[i].is_number()) fields.Fail(key, "expected four numbers");
        result[i] = value[i].get<float>();
    }
    return result;
}

}  // namespace

bool ModelLightmapData::RegisterTemplateFields() {
    engine::TemplateFieldReaders::Register<ModelLightmapData>(
        [](ModelLightmapData& data, const engine::TemplateContext& fields) {
            const std::string key = "m_RendererInfo";
            for (const engine::json::Json& entry : RequireArray(fields, key)) {
                if (!entry.is_object() || !entry.contains("renderer") || !entry["renderer"].is_string()) {
                    fields.Fail(key, "every entry needs a \"renderer\" path");
                }
                RendererInfo info;
                if (entry.contains("lightmapIndex")) {
                    if (!entry["lightmapIndex"].is_number_integer())
                        fields.Fail(key, "lightmapIndex: expected an int");
                    info.lightmapIndex = entry["lightmapIndex"].get<int>();
                }
                if (entry.contains("lightmapOffsetScale")) {
                    info.lightmapOffsetScale = ReadVec4(fields, entry["lightmapOffsetScale"], key);
                }
                data.m_RendererInfo.push_back(info);
                // Pushed together with the info above, so path i always belongs to
                // m_RendererInfo[i].
                data._rendererPaths.push_back(entry["renderer"].get<std::string>());
            }
            data.m_Lightmaps = ReadTextures(fields, "m_Lightmaps");
            data.m_LightDirs = ReadTextures(fields, "m_LightDirs");
        });
    return true;
}

std::shared_ptr<engine::Component> ModelLightmapData::Clone() const {
    auto copy = std::make_shared<ModelLightmapData>(*this);
    // The copy has no entries in the scene's list yet. With -1, destroying it before it splices
    // takes nothing out; the source's index would make it remove the source's entries.
    copy->myLightMapDataInLightMapSettingIndex = -1;
    copy->_debugOldLightMapDataCount = 0;
    return copy;
}

void ModelLightmapData::RemapRefs(const engine::RefRemap& remap) {
    for (RendererInfo& info : m_RendererInfo) info.renderer = remap(info.renderer);
}

void ModelLightmapData::OnWake() {
    // Paths come first, because splicing writes the new indices to the resolved renderers and
    // skips null ones.
    _ResolveRendererPaths();
    _SpliceIn();
}

void ModelLightmapData::OnDestroy() {
    _TakeOut();
}

void ModelLightmapData::_ResolveRendererPaths() {
    // Empty when the paths were resolved before or none were read; the renderer references then
    // stay as they are.
    if (_rendererPaths.empty()) return;
    const engine::Ref<engine::Transform> self = GetTransform();
    for (size_t i = 0; i < _rendererPaths.size() && i < m_RendererInfo.size(); ++i) {
        engine::Ref<engine::Transform> target = engine::TemplateLinks::Resolve(*self, _rendererPaths[i]);
        m_RendererInfo[i].renderer = target ? target->GetSceneObject()->GetComponent<engine::Renderer>()
                                            : engine::Ref<engine::Renderer>();
        if (!m_RendererInfo[i].renderer) {
            engine::Log::Error(engine::TypeName<ModelLightmapData>() + " : no renderer at \"" +
                               _rendererPaths[i] + "\" below " + Name());
        }
    }
    _rendererPaths.clear();
}

void ModelLightmapData::_SpliceIn() {
    // Without renderer entries nothing is appended and the index stays -1, which _TakeOut reads as
    // not spliced.
    if (m_RendererInfo.empty()) return;
    std::vector<engine::LightmapData> lightmaps = engine::LightmapSettings::Lightmaps();
    const int count = static_cast<int>(lightmaps.size());
    _debugOldLightMapDataCount = count;
    // The first new entry lands at the old size. With 3 lightmaps in the scene and 2 in the model,
    // they become entries 3 and 4, and a renderer with its own lightmapIndex 1 gets 4.
    myLightMapDataInLightMapSettingIndex = count;
    for (size_t i = 0; i < m_Lightmaps.size(); ++i) {
        // A lightmap without a matching light direction gets null; surplus directions are ignored.
        lightmaps.push_back({m_Lightmaps[i], i < m_LightDirs.size() ? m_LightDirs[i] : nullptr});
    }
    _PointRenderers();
    engine::LightmapSettings::SetLightmaps(std::move(lightmaps));
    s_splicedModels.push_back(SelfRef<ModelLightmapData>());
}

void ModelLightmapData::_TakeOut() {
    // Runs before the early return below, so the model leaves the static list even when it has no
    // entries to remove.
    _Forget(this);
    const int start = myLightMapDataInLightMapSettingIndex;
    const int count = static_cast<int>(m_Lightmaps.size());
    const std::vector<engine::LightmapData>& current = engine::LightmapSettings::Lightmaps();
    // Stops when the model was never spliced in, or when the scene's list is now too short to hold
    // its range.
    if (start < 0 || static_cast<int>(current.size()) < start + count) return;

    // Keeps what lies before and after the range: with start 3, count 2 and 7 entries, 0 to 2 and
    // 5 to 6 remain, 5 in all.
    std::vector<engine::LightmapData> kept(current.begin(), current.begin() + start);
    kept.insert(kept.end(), current.begin() + start + count, current.end());
    const int keptCount = static_cast<int>(kept.size());
    engine::LightmapSettings::SetLightmaps(std::move(kept));
    if (keptCount != _debugOldLightMapDataCount) {
        engine::Log::Error(engine::TypeName<ModelLightmapData>() +
                           " :  LightmapSetting.LightmapData's count (" + std::to_string(keptCount) +
                           ") is not same as before (" + std::to_string(_debugOldLightMapDataCount) + ")");
    }
    _MoveDownModelsAfter(start, count);
}

void ModelLightmapData::_PointRenderers() const {
    for (const RendererInfo& info : m_RendererInfo) {
        if (!info.renderer) continue;
        // The model's own index is relative to its first entry, so this must run again whenever
        // that start changes.
        info.renderer->SetLightmapIndex(myLightMapDataInLightMapSettingIndex + info.lightmapIndex);
        info.renderer->SetLightmapScaleOffset(info.lightmapOffsetScale);
    }
}

void ModelLightmapData::_MoveDown(int count) {
    myLightMapDataInLightMapSettingIndex -= count;
    // The remembered count shrinks too, as the removed entries were part of the list when this
    // model was added. A start and count of 5 both become 3 after 2 entries go, and a renderer at
    // 6 moves to 4.
    _debugOldLightMapDataCount -= count;
    _PointRenderers();
}

void ModelLightmapData::_MoveDownModelsAfter(int start, int count) {
    if (count == 0) return;
    for (const engine::Ref<ModelLightmapData>& model : s_splicedModels) {
        // Models that start before the removed range keep their places, and destroyed ones are
        // skipped.
        if (model && model->myLightMapDataInLightMapSettingIndex >= start + count) model->_MoveDown(count);
    }
}

void ModelLightmapData::_Forget(const ModelLightmapData* data) {
    std::erase_if(s_splicedModels, [data](const engine::Ref<ModelLightmapData>& model) {
        // Also drops references to models that are already destroyed.
        return !model || model.Get() == data;
    });
}
