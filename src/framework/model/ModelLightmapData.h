#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/model/RendererInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Texture.h"

// The baked lightmaps a model brings along. When a copy wakes, its lightmaps are appended to the scene's
// lightmap list and its renderers pointed at them; when the copy is destroyed they are taken out again
// and the renderers of the models spliced in after it are moved down to their entries' new places.
//
// Template fields:
//   "m_RendererInfo": [{"renderer": relative path, "lightmapIndex": int, "lightmapOffsetScale": [4]}]
//   "m_Lightmaps": [texture name, ...], "m_LightDirs": [texture name, ...]
// A renderer path is resolved when the copy wakes; one that leads to no renderer is logged and skipped.
class ModelLightmapData : public engine::Component {
public:
    std::vector<RendererInfo> m_RendererInfo;
    std::vector<std::shared_ptr<engine::Texture>> m_Lightmaps;
    std::vector<std::shared_ptr<engine::Texture>> m_LightDirs;
    int myLightMapDataInLightMapSettingIndex = -1;
    int _debugOldLightMapDataCount = 0;

    ModelLightmapData() = default;

    // Registers the template reader of the fields above (done once, from this header).
    static bool RegisterTemplateFields();

    std::shared_ptr<engine::Component> Clone() const override;
    void RemapRefs(const engine::RefRemap& remap) override;

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    void _ResolveRendererPaths();
    void _SpliceIn();
    void _TakeOut();
    void _PointRenderers() const;
    // Moves this model's entries down by `count` places (an earlier model's entries were taken out).
    void _MoveDown(int count);
    static void _MoveDownModelsAfter(int start, int count);
    static void _Forget(const ModelLightmapData* data);

    // Relative paths of m_RendererInfo's renderers, read from a template and not yet resolved.
    std::vector<std::string> _rendererPaths;

    static inline std::vector<engine::Ref<ModelLightmapData>> s_splicedModels;
};

ENGINE_REGISTER_COMPONENT(ModelLightmapData, "ModelLightmapData")

inline const bool modelLightmapDataFieldsRegistered = ModelLightmapData::RegisterTemplateFields();
