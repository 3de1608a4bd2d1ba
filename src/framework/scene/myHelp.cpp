/*
 * Gives stateless helpers for scene objects, angles, pointer picking, files and texts, so no call
 * depends on an earlier one. A few build on each other: LookAt2D takes its turn from
 * GetAngleByTwoVector, both scene pickers share CastPointerRay, and GetAllFile passes sorted
 * listings through GetFileInDir. Failures differ: some functions log and return an empty result,
 * the number parsers fall back to zero, and ReadTxt and SplitString throw.
 */
#include "framework/scene/myHelp.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>
#include <stdexcept>

#include "framework/scene/SceneObjectVisitor.h"
#include "framework/scene/TransformExtension.h"
#include "framework/text/DotNetFormat.h"
#include "framework/text/NumberParser.h"
#include "framework/text/StringSplit.h"
#include "framework/utils/TimeUtils.h"
#include "platform/assets/FileBytes.h"
#include "platform/text/AsciiCase.h"
#include "platform/ui/EulerAngles.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Tweens.h"

namespace {

constexpr float kRadToDeg = 57.29578f;

// Unit vector, or zero for a (nearly) zero vector.
glm::vec3 Normalized(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0, 0, 0);
}

std::vector<std::filesystem::path> SortedFiles(const std::filesystem::path& folder, bool recursive) {
    std::vector<std::filesystem::path> files;
    if (recursive) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
    } else {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
    }
    // Directory iteration has no defined order; sorting makes the result the same on each run.
    std::sort(files.begin(), files.end());
    return files;
}

// Folds days into hours: 1 day 2 hours gives 1 * 24 + 2 = 26.
int64_t TotalWholeHours(const TimeSpan& ts) {
    return int64_t{ts.Days()} * 24 + ts.Hours();
}

}  // namespace

engine::Ref<engine::SceneObject> myHelp::CloneAndSetParent(
    const engine::Ref<engine::SceneObject>& CloneTarget, const engine::Ref<engine::Transform>& parent) {
    if (!CloneTarget) {
        engine::Log::Error("CloneTarget为空");
        return {};
    }
    if (!parent) {
        engine::Log::Error("parent为空");
        return {};
    }
    return engine::Instantiate(CloneTarget, parent, false);
}

engine::Ref<engine::SceneObject> myHelp::CloneAndSetParent(
    const engine::Ref<engine::SceneObject>& CloneTarget, const engine::Ref<engine::Transform>& parent,
    const glm::vec3& position, const glm::quat& Q, const glm::vec3& scale) {
    engine::Ref<engine::SceneObject> copy = engine::Instantiate(CloneTarget);
    engine::Ref<engine::Transform> transform = copy->GetTransform();
    transform->SetPosition(position);
    transform->SetRotation(Q);
    // True keeps the world pose, so Q stays a world rotation under parent. Scale and local
    // position must follow, since re-parenting recomputes the local values; the last line replaces
    // the world position set above.
    transform->SetParent(parent, true);
    transform->SetLocalScale(scale);
    transform->SetLocalPosition(position);
    return copy;
}

engine::Ref<engine::SceneObject> myHelp::createSceneObject(const std::string& name,
                                                           const engine::Ref<engine::Transform>& parent) {
    engine::Ref<engine::SceneObject> object = engine::SceneObject::Create(name);
    object->GetTransform()->SetParent(parent, false);
    TransformExtension::Reset(object->GetTransform());
    return object;
}

void myHelp::ClearChildsImmediate(const engine::Ref<engine::SceneObject>& obj) {
    if (!obj) return;
    engine::Ref<engine::Transform> transform = obj->GetTransform();
    const int count = transform->ChildCount();
    // DestroyImmediate removes the child at once and the next one moves up to index 0, so the loop
    // takes child 0 each time; using i as the index would skip children. The count taken
    // beforehand caps the rounds.
    for (int i = 0; i < count && transform->ChildCount() > 0; ++i) {
        engine::DestroyImmediate(transform->GetChild(0)->GetSceneObject());
    }
}

void myHelp::DelAllChild(const engine::Ref<engine::SceneObject>& targetObj) {
    SceneObjectVisitor::RemoveAllChildren(targetObj);
}

// Searches direct children only; the first of several with the same name wins, and no match gives
// null.
engine::Ref<engine::SceneObject> myHelp::GetChildObjWithName(const engine::Ref<engine::SceneObject>& pareOjb,
                                                             const std::string& childObjName) {
    engine::Ref<engine::Transform> transform = pareOjb->GetTransform();
    for (int i = 0; i < transform->ChildCount(); ++i) {
        engine::Ref<engine::SceneObject> child = transform->GetChild(i)->GetSceneObject();
        if (child->Name() == childObjName) return child;
    }
    return {};
}

glm::vec3 myHelp::GetRelativePosByOtherObj(const engine::Ref<engine::SceneObject>& resultObj,
                                           const engine::Ref<engine::SceneObject>& targetObj) {
    if (!resultObj || !targetObj) return {0, 0, 0};
    const engine::Ref<engine::Transform> target = targetObj->GetTransform();
    engine::Ref<engine::Transform> t = resultObj->GetTransform();
    glm::vec3 sum = t->LocalPosition();
    for (engine::Ref<engine::Transform> parent = t->Parent(); parent && parent != target;
         parent = parent->Parent()) {
        // Plain addition ignores the ancestors' rotation and scale. With local x of 1 on resultObj
        // and 2 on its parent, itself a child of targetObj, the sum is 3.
        sum += parent->LocalPosition();
    }
    return sum;
}

void myHelp::FlyObj(const engine::Ref<engine::SceneObject>& Obj, const glm::vec3& targetPos,
                    FlyFinished onFlyFinished) {
    engine::Ref<engine::Transform> transform = Obj->GetTransform();
    FlyHaha(transform, transform->Position(), targetPos, 0.5f, 4, std::move(onFlyFinished));
}

void myHelp::FlyHaha(const engine::Ref<engine::Transform>& tfsmGoods, const glm::vec3& firstPos,
                     const glm::vec3& targetlocalPos, float delayTime, float durationTime,
                     FlyFinished onFlyFinished) {
    engine::TweenHandle tween =
        engine::Tweens::LocalPath(tfsmGoods, {firstPos, targetlocalPos}, durationTime);
    tween->SetDelay(delayTime);
    if (!onFlyFinished) return;
    // The position is read when the tween ends, so the callback gets the object's world position
    // at that moment, although the path is local.
    tween->OnComplete(
        [tfsmGoods, onFlyFinished = std::move(onFlyFinished)] { onFlyFinished(tfsmGoods->Position()); });
}

float myHelp::GetAngleByTwoVector(const glm::vec3& a, const glm::vec3& b) {
    // Rounding can push the dot product just outside -1 to 1, where acos gives NaN, hence the
    // clamp. A zero vector gives 0 and so 90 degrees.
    const float dot = std::clamp(glm::dot(Normalized(a), Normalized(b)), -1.0f, 1.0f);
    return std::acos(dot) * kRadToDeg;
}

float myHelp::GetAngle(const glm::vec3& startPos, const glm::vec3& endPos) {
    const float dx = endPos.x - startPos.x;
    const float dz = endPos.z - startPos.z;
    if (dx > 0) return std::atan(dz / dx) * kRadToDeg;
    if (dx == 0) return dz >= 0 ? 0.0f : 180.0f;
    // atan covers only -90 to 90 degrees, so half a turn is added for ends towards -x: dx = -1 and
    // dz = 1 give -45 + 180 = 135.
    return (std::atan(dz / dx) + std::numbers::pi_v<float>)*kRadToDeg;
}

float myHelp::GetAngleY(const glm::vec3& a, const glm::vec3& b) {
    if (b.z == a.z) return 90;
    const float angle = std::atan((b.x - a.x) / (b.z - a.z)) * 180 / std::numbers::pi_v<float>;
    // The angle runs from +z towards +x. For dx = -1 and dz = 1 atan gives -45, and adding 360
    // makes it 315.
    if (b.z > a.z) return b.x > a.x ? angle : angle + 360;
    // With b behind a, atan gives the opposite direction: dx = 1 and dz = -1 give -45 + 180 = 135.
    return angle + 180;
}

float myHelp::angleAB(const engine::Ref<engine::SceneObject>& A, const engine::Ref<engine::SceneObject>& B) {
    const glm::vec3 a = A->GetTransform()->Position();
    const glm::vec3 b = B->GetTransform()->Position();
    const float distance = glm::distance(a, b);
    if (distance == 0) return 0;
    const float angle = std::acos(std::clamp((b.z - a.z) / distance, -1.0f, 1.0f));
    // acos cannot tell +x from -x, so the -x side is mirrored: with B at equal height straight
    // towards -x, acos(0) is pi / 2 and the result 3 pi / 2.
    return b.x < a.x ? 2 * std::numbers::pi_v<float> - angle : angle;
}

void myHelp::LookAt2D(const engine::Ref<engine::SceneObject>& obj,
                      const engine::Ref<engine::SceneObject>& targetObj) {
    engine::Ref<engine::Transform> self = obj->GetTransform();
    const glm::vec3 from = self->Position();
    const glm::vec3 to = targetObj->GetTransform()->Position();
    const float angle = GetAngleByTwoVector({to.x - from.x, to.y - from.y, 0}, {0, 1, 0});
    // The measured angle has no sign, while a positive turn about z carries up towards -x. A
    // target straight to the right is 90 degrees from up and needs -90.
    self->SetRotation(engine::EulerAngles::ToQuaternion({0, 0, to.x > from.x ? -angle : angle}));
}

engine::Ref<engine::SceneObject> myHelp::GetClickedUIObj() {
    const glm::vec2 pointer = engine::EventSystem::PointerPosition();
    std::vector<engine::RaycastResult> results;
    for (const auto& canvas : engine::EventSystem::RootCanvases()) {
        const auto hits = engine::EventSystem::Raycast(*canvas, pointer);
        results.insert(results.end(), hits.begin(), hits.end());
    }
    return results.empty() ? engine::Ref<engine::SceneObject>() : results.back().object;
}

engine::Ref<engine::SceneObject> myHelp::GetClickObj() {
    engine::RaycastHit hit;
    if (CastPointerRay(hit)) {
        engine::Log::Info("此处有log: 303 场景物体拦截射线");
        return hit.object;
    }
    engine::Log::Info("此处有log: 44");
    return {};
}

glm::vec3 myHelp::PointOfIntersection() {
    engine::RaycastHit hit;
    return CastPointerRay(hit) ? hit.point : glm::vec3(0, 0, 0);
}

// Shared by GetClickObj and PointOfIntersection, which read hit only on true. It needs a main
// camera; ~0 sets every mask bit, so no layer is left out.
bool myHelp::CastPointerRay(engine::RaycastHit& hit) {
    const glm::vec2 pointer = engine::EventSystem::PointerPosition();
    const engine::Ray ray = engine::Camera::Main()->ScreenPointToRay({pointer.x, pointer.y, 0});
    engine::Log::Info("此处有log: 101");
    engine::Log::Info("此处有log: 202");
    return engine::Physics::Raycast(ray, hit, engine::Physics::kInfinity, ~0);
}

void myHelp::CreateFile(const std::string& path, const std::string& filename, const std::string& info) {
    const std::string file = path + "/" + engine::AsciiCase::Lower(filename);
    engine::FileBytes::Write(file, engine::crypto::AsBytes(info + '\n'));
}

std::string myHelp::ReadTxt(const std::string& filePath) {
    std::string error;
    const auto content = engine::FileBytes::Read(filePath, &error);
    if (!content) throw std::runtime_error("ReadTxt: " + error);
    std::string joined = engine::crypto::ToText(*content);
    // Dropping both characters handles either line ending: "a\r\nb" becomes "ab".
    std::erase_if(joined, [](char c) { return c == '\n' || c == '\r'; });
    return joined;
}

std::vector<std::string> myHelp::GetAllFile(const std::string& sSourcePath, const std::string& extraName,
                                            bool hasExtraName) {
    std::error_code error;
    if (sSourcePath.empty() || !std::filesystem::is_directory(sSourcePath, error)) {
        engine::Log::Info("目标路径不对");
        return {};
    }
    // Listing the top level without recursion keeps files in subfolders, which are added below,
    // from appearing twice.
    std::vector<std::string> files = GetFileInDir(SortedFiles(sSourcePath, false), extraName, hasExtraName);
    std::vector<std::filesystem::path> folders;
    for (const auto& entry : std::filesystem::directory_iterator(sSourcePath)) {
        if (entry.is_directory()) folders.push_back(entry.path());
    }
    std::sort(folders.begin(), folders.end());
    for (const auto& folder : folders) {
        const auto below = GetFileInDir(SortedFiles(folder, true), extraName, hasExtraName);
        files.insert(files.end(), below.begin(), below.end());
    }
    return files;
}

std::vector<std::string> myHelp::GetFileInDir(const std::vector<std::filesystem::path>& fileInfo,
                                              const std::string& extraName, bool hasExtraName) {
    std::vector<std::string> taken;
    for (const auto& file : fileInfo) {
        const std::string full = file.string();
        // The tests search the whole path, so a folder with ".meta" in its name leaves out the
        // files below it too.
        if (full.find(".DS_Store") != std::string::npos || full.find(".meta") != std::string::npos) continue;
        if (!extraName.empty() && full.find(extraName) == std::string::npos) continue;
        // stem drops only the last extension: "dir/a.tar.gz" gives "dir/a.tar".
        taken.push_back(hasExtraName ? full : (file.parent_path() / file.stem()).string());
    }
    return taken;
}

void myHelp::DelectDir(const std::string& srcPath) {
    // An error part way through throws and leaves the earlier entries deleted.
    for (const auto& entry : std::filesystem::directory_iterator(srcPath))
        std::filesystem::remove_all(entry.path());
}

int32_t myHelp::StrToInt(std::string_view str) {
    // Unparsable text gives 0, which the caller cannot tell from a real "0".
    return NumberParser::ParseInt32(str).value_or(0);
}

uint32_t myHelp::StrToUint(std::string_view str) {
    return NumberParser::ParseUInt32(str).value_or(0);
}

float myHelp::StrToFloat(std::string_view str) {
    return NumberParser::ParseFloat(str).value_or(0.0f);
}

std::string myHelp::VectorToStr(const glm::vec3& v) {
    return DotNetFormat::Format(Culture::Current(), "{0},{1},{2}", v.x, v.y, v.z);
}

std::string myHelp::SplitString(std::string_view x, std::string_view, int z) {
    const auto pieces = StringSplit::Split(x, '_');
    // The sign is tested before the cast, which would turn -1 into a huge index. "a_b_c" with z =
    // 1 gives "b".
    if (z < 0 || static_cast<size_t>(z) >= pieces.size())
        throw std::out_of_range("Index was outside the bounds of the array.");
    return std::string(pieces[static_cast<size_t>(z)]);
}

DateTime myHelp::UnixTimeToDateTime(uint64_t unixTimeStamp) {
    return TimeUtils::LocalEpoch().Add(TimeSpan::FromMilliseconds(static_cast<int64_t>(unixTimeStamp)));
}

std::string myHelp::TimeSpanToString(const TimeSpan& ts) {
    const int64_t hours = TotalWholeHours(ts);
    const int minutes = ts.Minutes();
    // Both parts are tested because minus 30 minutes has 0 hours and -30 minutes.
    if (hours < 0 || (hours == 0 && minutes < 0)) return "";
    return DotNetFormat::Format(Culture::Current(), "{0:00}:{1:00}", hours, minutes);
}

std::string myHelp::TimeSpanToString1(const TimeSpan& ts) {
    // 1 day 2 h 3 min 4 s gives "26:03:04"; negative spans are formatted too.
    return DotNetFormat::Format(Culture::Current(), "{0:00}:{1:00}:{2:00}", TotalWholeHours(ts), ts.Minutes(),
                                ts.Seconds());
}
