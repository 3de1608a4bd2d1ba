/*
 * Edits a collection through its parser as a searchable list of rows, folded into nested groups
 * when long. EditDict fetches the state cached for the path, updates the search, refreshes the key
 * list if needed, and then walks the keys. The cache outlives a single pass, so search text and
 * keys persist between passes; states of dead collections are dropped after a while. Changed
 * elements are written back through the parser, not into the cached state.
 */
#include "devtools/inspector/collections/GUIContainerTools.h"

#include <algorithm>
#include <cstdlib>

#include "devtools/inspector/GUITools.h"
#include "devtools/inspector/TypeTools.h"
#include "devtools/inspector/reflect/TypeRegistry.h"
#include "platform/engine/gui/ImmediateGui.h"

namespace DataInspector {

using reflect::Value;

namespace {

constexpr int64_t kHalfSecond = TimeSpan::TicksPerSecond / 2;

std::string KeyText(const Value& key) {
    return key ? key.ToText() : "null";
}

// Zero ticks stand for no moment; DrawSearchInput clears inputStart by assigning a default
// DateTime.
bool IsSet(const DateTime& moment) {
    return moment.Ticks() != 0;
}

int64_t TicksBetween(const DateTime& later, const DateTime& earlier) {
    return later.Ticks() - earlier.Ticks();
}

// A described class has no shared owner, so the address of its type record identifies it. For
// other values the address is kept beside the reference to tell one collection from another at the
// same path.
GUIContainerTools::WeakCollection WeakOf(const Value& collection) {
    if (collection.holding() == Value::Holding::Type) return {{}, collection.Described(), true};
    const auto shared = collection.Shared();
    return {shared, shared.get(), false};
}

// Order counts: the same keys in another sequence are a difference. Two absent keys at one
// position match.
bool SameKeys(const std::vector<Value>& a, const std::vector<Value>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].IsAbsent() != b[i].IsAbsent()) return false;
        if (a[i] && !a[i].SameInstance(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string GUIContainerTools::CutName(const std::string& text) {
    std::string name;
    for (char c : text) {
        if (c != '\n') name += c;
    }
    // Line breaks are removed before measuring. A name of 27 stays whole; one of 28 or more
    // becomes 12 + 3 + 12 = 27.
    if (name.size() < 28) return name;
    return name.substr(0, 12) + "..." + name.substr(name.size() - 12);
}

bool GUIContainerTools::EditDict(Inspector& inspector, const std::string& path, const Value& collection, IDictParser& parser) {
    const DateTime now = DateTime::Now();
    RecycleCacheIfNeed(now);
    DictionaryGUIState& state = StateFor(path, collection, parser, now);
    DrawSearchInput(inspector, state, collection);
    RebuildDisplayIfNeed(inspector, state, collection);
    // A copy, because drawing an element can enter EditDict again for a nested collection and
    // alter the shared cache while this list is still being walked.
    const std::vector<Value> keys = state.display->resultKeys;
    return Traversal(inspector, path, collection, parser, keys, 0, keys.size());
}

void GUIContainerTools::RecycleCacheIfNeed(const DateTime& now) {
    // The cleanup runs once per change of the clock's seconds field, not on each draw.
    if (now.Second() == lastCacheRecycleCheck.Second()) return;
    lastCacheRecycleCheck = now;
    tempList.clear();
    for (const auto& [path, state] : guiCache) {
        // Both conditions are needed: a living collection keeps its search while folded away, and
        // a dead one is kept until unvisited for over a second. Paths are gathered first since
        // erasing inside this loop would invalidate its iterator.
        if (!state.dict.IsAlive() && TicksBetween(now, state.lastVisit) > TimeSpan::TicksPerSecond) tempList.push_back(path);
    }
    for (const auto& path : tempList) guiCache.erase(path);
    tempList.clear();
}

GUIContainerTools::DictionaryGUIState& GUIContainerTools::StateFor(const std::string& path, const Value& collection,
                                                                   IDictParser& parser, const DateTime& now) {
    // Creates the state on the first visit. Another collection at the same path takes over the
    // existing state, search text included.
    DictionaryGUIState& state = guiCache[path];
    const WeakCollection current = WeakOf(collection);
    if (!state.dict.IsAlive() || state.dict.address != current.address) state.dict = current;
    // Set on each visit before use, since the search and rebuild steps call the parser through the
    // state.
    state.parser = &parser;
    state.lastVisit = now;
    return state;
}

void GUIContainerTools::DrawSearchInput(const Inspector& inspector, DictionaryGUIState& state, const Value& collection) {
    if (!state.searchInput) state.searchInput = std::make_unique<SearchInputState>();
    SearchInputState& search = *state.searchInput;
    if (state.parser->Size(collection) < inspector.options->showSearchAtSize) {
        search.changed = !search.text.empty();
        search.text.clear();
        return;
    }
    const DateTime now = DateTime::Now();
    std::string typed;
    {
        // Both scopes end with this block, so the indent does not reach the element rows.
        auto indent = GUITools::Indent();
        auto row = GUITools::HorizontalScope();
        typed = GUITools::TextField("Search: ", search.text).value_or("");
    }
    if (typed != search.text) {
        search.text = typed;
        search.lastTextChange = now;
        // Marks the start of a typing burst; later keystrokes leave it alone until a pause clears
        // it.
        if (!IsSet(search.inputStart)) search.inputStart = now;
    } else if (std::llabs(TicksBetween(now, search.lastTextChange)) > kHalfSecond) {
        search.inputStart = DateTime();
    }
    if (search.text == search.filter) {
        search.changed = false;
        return;
    }
    // A pause of over half a second clears inputStart and lets the filter through at once. During
    // steady typing it waits until both the burst and the last filter change are over a second
    // old: with a key every 0.3 s from time 0, it first applies just after 1 s, then again over a
    // second later.
    const bool heldBack = IsSet(search.inputStart) && !(TicksBetween(now, search.lastFilterChange) > TimeSpan::TicksPerSecond &&
                                                        TicksBetween(now, search.inputStart) > TimeSpan::TicksPerSecond);
    search.changed = !heldBack;
    if (heldBack) return;
    search.filter = search.text;
    search.lastFilterChange = now;
}

void GUIContainerTools::RebuildDisplayIfNeed(const Inspector& inspector, DictionaryGUIState& state, const Value& collection) {
    const Inspector::Options& options = *inspector.options;
    const bool layout = engine::ImmediateGui::CurrentEventType() == engine::GuiEventType::Layout;
    std::vector<Value> keys;
    if (state.display) {
        // An existing display is replaced only in a Layout event, so the events that follow draw
        // the same rows that were laid out. The first display is built in whatever event comes
        // first.
        if (!layout) return;
        keys = state.parser->Keys(options, collection);
        const DictionaryDisplay& shown = *state.display;
        const bool stale = state.searchInput->changed || !SameKeys(keys, shown.keys) || shown.bucketSize != options.listBucketSize ||
                           shown.sort != options.sortFields;
        if (!stale) return;
    } else {
        keys = state.parser->Keys(options, collection);
    }
    auto display = std::make_unique<DictionaryDisplay>();
    // The unfiltered keys are kept for the next staleness check; resultKeys holds what is drawn.
    display->keys = std::move(keys);
    const SearchInputState& search = *state.searchInput;
    if (search.text.empty()) {
        display->resultKeys = display->keys;
    } else {
        for (const Value& key : display->keys) {
            // Matches the applied filter, not the text still being typed, so a rebuild during the
            // delay keeps the earlier filter. Absent keys never match.
            if (key && key.ToText().find(search.filter) != std::string::npos) display->resultKeys.push_back(key);
        }
    }
    if (options.sortFields) display->resultKeys = SortedKeys(display->resultKeys);
    display->bucketSize = options.listBucketSize;
    display->sort = options.sortFields;
    state.display = std::move(display);
}

std::vector<Value> GUIContainerTools::SortedKeys(const std::vector<Value>& keys) {
    std::vector<Value> sorted = keys;
    if (sorted.empty()) return sorted;
    const reflect::TypeInfo* first = sorted.front().RuntimeType();
    const bool natural = first != nullptr && (first->IsPrimitive() || first == &reflect::TypeRegistry::Instance().TextType());
    if (natural) {
        // Natural order needs one type throughout: ints then sort as 2, 10, where the text order
        // below would give 10, 2. Mixed or other keys fall back to their text.
        const bool comparable = std::all_of(sorted.begin(), sorted.end(), [&](const Value& key) { return key.RuntimeType() == first; });
        if (comparable) {
            TypeTools::TrySort(sorted);
            return sorted;
        }
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const Value& a, const Value& b) { return KeyText(a) < KeyText(b); });
    return sorted;
}

bool GUIContainerTools::Traversal(Inspector& inspector, const std::string& path, const Value& collection, IDictParser& parser,
                                  const std::vector<Value>& keys, size_t start, size_t end) {
    // At least 2, because with a bucket of 1 or 0 the growth of `group` below would never end.
    const size_t bucket = static_cast<size_t>(std::max(2, inspector.options->listBucketSize));
    bool changed = false;
    if (end - start <= bucket) {
        for (size_t i = start; i < end; ++i) {
            if (InspectElement(inspector, path, collection, parser, keys[i])) changed = true;
        }
        return changed;
    }
    // Grows by powers of the bucket until one level needs no more than `bucket` groups. With 1000
    // keys and a bucket of 30, 30 * 30 = 900 is too small, so groups hold 900 and the level has
    // two, of 900 and 100 keys. The first opens into 30 groups of 30.
    size_t group = bucket;
    while (group * bucket < end - start) group *= bucket;
    for (size_t from = start; from < end; from += group) {
        const size_t to = std::min(end, from + group);
        const std::string first = KeyText(keys[from]);
        // The fold state hangs on the texts of the group's end keys, so a group whose ends change
        // starts closed.
        const std::string groupPath = path + "[" + first + "~" + KeyText(keys[to - 1]) + "]";
        const auto found = inspector.isFoldout.find(groupPath);
        const bool open = GUITools::Foldout(found != inspector.isFoldout.end() && found->second, CutName(first) + ", ...");
        inspector.isFoldout[groupPath] = open;
        if (!open) continue;
        auto indent = GUITools::Indent();
        // Passes the collection's own path, not groupPath, so an element keeps its path and fold
        // state when the grouping changes.
        if (Traversal(inspector, path, collection, parser, keys, from, to)) changed = true;
    }
    return changed;
}

bool GUIContainerTools::InspectElement(Inspector& inspector, const std::string& path, const Value& collection,
                                       IDictParser& parser, const Value& key) {
    const Value read = parser.Get(collection, key);
    // An absent element has no runtime type, so the collection's declared value type, if known,
    // tells the row what it may hold.
    const reflect::TypeInfo* type = read ? read.RuntimeType() : parser.ValueType(collection);
    const std::string keyText = KeyText(key);
    // A value-type element is a copy: an edit inside it is written back as well.
    const bool copied = read.holding() == Value::Holding::Box;
    return inspector.Inspect(CutName(keyText), path + "." + keyText, read, type, {}, [&](const Value& changed) {
        // An object edited in place is already in the collection and needs no Set; a replacement
        // does.
        if (copied || !changed.SameInstance(read)) parser.Set(collection, key, changed);
    });
}

}  // namespace DataInspector
