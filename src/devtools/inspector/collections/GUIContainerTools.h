#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "devtools/inspector/Inspector.h"
#include "devtools/inspector/reflect/TypeInfo.h"
#include "framework/text/DateTime.h"

namespace DataInspector {

// The collection editor: draws the element rows of one collection row — a search box for large
// collections, the elements flat up to `listBucketSize`, else nested folding buckets — keeping per-row
// state (by path) across GUI events. The shown keys are rebuilt only in layout passes, so the events of a
// frame see the rows its layout saw. States of reclaimed collections are swept at most once a
// wall-clock second. Static state, GUI thread only.
class GUIContainerTools {
public:
    // What the editor needs to know of one kind of collection.
    class IDictParser {
    public:
        virtual ~IDictParser() = default;
        virtual int Size(const reflect::Value& collection) = 0;
        virtual std::vector<reflect::Value> Keys(const Inspector::Options& options, const reflect::Value& collection) = 0;
        virtual reflect::Value Get(const reflect::Value& collection, const reflect::Value& key) = 0;
        virtual void Set(const reflect::Value& collection, const reflect::Value& key, const reflect::Value& value) = 0;
        virtual const reflect::TypeInfo* ValueType(const reflect::Value& collection) = 0;
        virtual bool Resizable(const reflect::Value& collection) = 0;
        virtual reflect::Value Resize(const reflect::Value& collection, int size) = 0;
    };

    struct SearchInputState {
        std::string text;
        DateTime inputStart;  // ticks 0: unset
        DateTime lastTextChange;
        DateTime lastFilterChange;
        std::string filter;
        bool changed = false;
    };

    struct DictionaryDisplay {
        int bucketSize = 0;
        bool sort = false;
        std::vector<reflect::Value> keys;
        std::vector<reflect::Value> resultKeys;
    };

    // A weak reference to a collection (type descriptors are never reclaimed).
    struct WeakCollection {
        std::weak_ptr<void> object;
        const void* address = nullptr;
        bool permanent = false;

        bool IsAlive() const { return permanent || !object.expired(); }
    };

    struct DictionaryGUIState {
        WeakCollection dict;
        IDictParser* parser = nullptr;
        DateTime lastVisit;
        std::unique_ptr<SearchInputState> searchInput;
        std::unique_ptr<DictionaryDisplay> display;
    };

    static inline std::map<std::string, DictionaryGUIState> guiCache;
    static inline DateTime lastCacheRecycleCheck;
    static inline std::vector<std::string> tempList;

    static bool EditDict(Inspector& inspector, const std::string& path, const reflect::Value& collection,
                         IDictParser& parser);

    // A key's text for a label: line feeds removed; 28 characters or more become the first 12, "..."
    // and the last 12.
    static std::string CutName(const std::string& text);

private:
    static void RecycleCacheIfNeed(const DateTime& now);
    static DictionaryGUIState& StateFor(const std::string& path, const reflect::Value& collection, IDictParser& parser,
                                        const DateTime& now);
    static void DrawSearchInput(const Inspector& inspector, DictionaryGUIState& state, const reflect::Value& collection);
    static void RebuildDisplayIfNeed(const Inspector& inspector, DictionaryGUIState& state, const reflect::Value& collection);
    static std::vector<reflect::Value> SortedKeys(const std::vector<reflect::Value>& keys);
    static bool Traversal(Inspector& inspector, const std::string& path, const reflect::Value& collection,
                          IDictParser& parser, const std::vector<reflect::Value>& keys, size_t start, size_t end);
    static bool InspectElement(Inspector& inspector, const std::string& path, const reflect::Value& collection,
                               IDictParser& parser, const reflect::Value& key);
};

}  // namespace DataInspector
