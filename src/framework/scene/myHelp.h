#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "framework/text/DateTime.h"
#include "framework/text/TimeSpan.h"
#include "platform/engine/Engine.h"
#include "platform/json/JsonError.h"
#include "platform/json/MemberTable.h"

// The game's helper component; all members are static. Scene objects, angles, pointer hits and files:
// functions that do not say how they treat a missing object expect present ones (engine::NullReference
// otherwise); main thread only. The parsers are culture-invariant with a zero fallback; the texts use the
// device culture.
class myHelp : public engine::Component {
public:
    static int32_t StrToInt(std::string_view str);
    static uint32_t StrToUint(std::string_view str);
    static float StrToFloat(std::string_view str);
    // "x,y,z", each in the general number form.
    static std::string VectorToStr(const glm::vec3& v);
    // Piece `z` (from 0) of `x` split at "_"; `y` is not used. Throws std::out_of_range past the last piece.
    static std::string SplitString(std::string_view x, std::string_view y, int z);
    // The local epoch plus `unixTimeStamp` milliseconds (see TimeUtils::LocalEpoch).
    static DateTime UnixTimeToDateTime(uint64_t unixTimeStamp);
    // "HH:mm" of total hours and minutes; "" for a negative span.
    static std::string TimeSpanToString(const TimeSpan& ts);
    // "HH:mm:ss" of total hours, minutes, seconds.
    static std::string TimeSpanToString1(const TimeSpan& ts);

    // The items in order, each kept at its first occurrence only.
    template <class T>
    static std::vector<T> ClearRepetition(const std::vector<T>& listData) {
        std::vector<T> kept;
        for (const T& item : listData)
            if (std::find(kept.begin(), kept.end(), item) == kept.end()) kept.push_back(item);
        return kept;
    }

    using FlyFinished = std::function<void(const glm::vec3& worldPosition)>;

    // A copy of CloneTarget directly under parent with the original's local pose; null, after an error
    // line, when either is missing.
    static engine::Ref<engine::SceneObject> CloneAndSetParent(
        const engine::Ref<engine::SceneObject>& CloneTarget, const engine::Ref<engine::Transform>& parent);
    // A copy at world `position` and rotation Q, moved under parent keeping its world pose, then given
    // local scale `scale` and local position `position`.
    static engine::Ref<engine::SceneObject> CloneAndSetParent(
        const engine::Ref<engine::SceneObject>& CloneTarget, const engine::Ref<engine::Transform>& parent,
        const glm::vec3& position, const glm::quat& Q, const glm::vec3& scale);
    // A new empty object under parent at its origin, unrotated, unit scale.
    static engine::Ref<engine::SceneObject> createSceneObject(const std::string& name,
                                                              const engine::Ref<engine::Transform>& parent);
    // Destroys every child at once; nothing for a missing object.
    static void ClearChildsImmediate(const engine::Ref<engine::SceneObject>& obj);
    // Destroys every direct child at the end of the frame.
    static void DelAllChild(const engine::Ref<engine::SceneObject>& targetObj);
    static engine::Ref<engine::SceneObject> GetChildObjWithName(
        const engine::Ref<engine::SceneObject>& pareOjb, const std::string& childObjName);
    // The local positions of resultObj and its ancestors summed up to (not including) targetObj, or up to
    // the root when targetObj is not an ancestor; zero when either is missing.
    static glm::vec3 GetRelativePosByOtherObj(const engine::Ref<engine::SceneObject>& resultObj,
                                              const engine::Ref<engine::SceneObject>& targetObj);

    static void FlyObj(const engine::Ref<engine::SceneObject>& Obj, const glm::vec3& targetPos,
                       FlyFinished onFlyFinished);
    // Tweens the local position along a Catmull-Rom curve through firstPos and targetlocalPos; when done
    // onFlyFinished (if any) gets the world position.
    static void FlyHaha(const engine::Ref<engine::Transform>& tfsmGoods, const glm::vec3& firstPos,
                        const glm::vec3& targetlocalPos, float delayTime, float durationTime,
                        FlyFinished onFlyFinished);

    static glm::vec2 Vec3ToVec2(const glm::vec3& a) { return {a.x, a.z}; }
    static glm::vec3 Vec2ToVec3(const glm::vec2& a) { return {a.x, 0, a.y}; }
    // Degrees between a and b; 90 when either is (nearly) zero.
    static float GetAngleByTwoVector(const glm::vec3& a, const glm::vec3& b);
    // Direction from start to end in the x-z plane, in degrees.
    static float GetAngle(const glm::vec3& startPos, const glm::vec3& endPos);
    // Heading from a to b about the vertical axis, in degrees.
    static float GetAngleY(const glm::vec3& a, const glm::vec3& b);
    // Radians in [0, 2 pi) of B seen from A (0 along +z); 0 when they share a position.
    static float angleAB(const engine::Ref<engine::SceneObject>& A,
                         const engine::Ref<engine::SceneObject>& B);
    static void LookAt2D(const engine::Ref<engine::SceneObject>& obj,
                         const engine::Ref<engine::SceneObject>& targetObj);

    // The UI object under the pointer: the last hit of the last canvas; null when none.
    static engine::Ref<engine::SceneObject> GetClickedUIObj();
    // The collider's object hit by the main camera's ray through the pointer; null on a miss.
    static engine::Ref<engine::SceneObject> GetClickObj();
    // The point that ray hits, or zero.
    static glm::vec3 PointOfIntersection();

    // Writes info and a line break to path + "/" + filename in lower case, making the folder.
    static void CreateFile(const std::string& path, const std::string& filename, const std::string& info);
    // The file's lines joined without line breaks; throws when it cannot be read.
    static std::string ReadTxt(const std::string& filePath);

    // Fills obj's members from a JSON object text (JSON nulls leave members alone); nothing for a null obj
    // or an empty text; a text that does not fit is logged and fills what came before the misfit.
    template <engine::json::Record T>
    static void SetJsonStrToObj(const std::string& str, T* obj) {
        if (obj == nullptr || str.empty()) return;
        try {
            T::Members().ReadText(str, *obj);
        } catch (const engine::json::JsonError& error) {
            engine::Log::Error(std::string("SetJsonStrToObj: ") + error.what());
        }
    }

    // Files of a folder (top level first, then each subfolder with everything below it), through
    // GetFileInDir; the empty list, after a log line, for a path that is not a folder.
    static std::vector<std::string> GetAllFile(const std::string& sSourcePath, const std::string& extraName,
                                               bool hasExtraName);
    // Skips ".DS_Store" and ".meta" files and, with an extraName, paths without it; gives full paths, or
    // folder + name without extension when hasExtraName is false.
    static std::vector<std::string> GetFileInDir(const std::vector<std::filesystem::path>& fileInfo,
                                                 const std::string& extraName, bool hasExtraName);
    // Deletes everything inside srcPath (not the folder); errors reach the caller.
    static void DelectDir(const std::string& srcPath);

private:
    static bool CastPointerRay(engine::RaycastHit& hit);
};
