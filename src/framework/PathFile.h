#pragma once

#include <string>
#include <unordered_map>

// A resource of the path map with its batch and MD5.
struct ResProp {
    std::string BatchName;
    std::string path;
    std::string md5;
};

// The same without the MD5.
struct ResPropNoMd5 {
    std::string BatchName;
    std::string path;
};

// The path map: resource names to the asset paths they are loaded from.
class PathFile {
public:
    static inline const std::string PathFileOtherName = "pathfileother.json";

    // Resource name -> asset path, from "pathfileother.json".
    std::unordered_map<std::string, std::string> DicPathFileOther;
    std::unordered_map<std::string, ResProp> DicPathFile;

    // DicPathFile without the MD5s.
    std::unordered_map<std::string, ResPropNoMd5> GetNoMd5() const;

    // Merges the members of a "pathfileother.json" text (one object: name -> asset path) into
    // DicPathFileOther; a member replaces an entry of the same name, a null one is skipped. Values that
    // are not safe relative paths, or not strings, are skipped and logged. False (logged, nothing
    // changed) when the text is not one JSON object.
    bool MergePathFileOther(const std::string& json);
    // The same from a file; false (logged) when it cannot be read.
    bool LoadPathFileOther(const std::string& filePath);
};
