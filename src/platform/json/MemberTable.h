#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/json/Codec.h"
#include "platform/json/Member.h"
#include "platform/text/AsciiCase.h"

namespace engine::json {

enum class NameMatch { Exact, IgnoreCase };

// The JSON members of a record type, in writing order. A record declares it once:
//
//     static const engine::json::MemberTable<Row>& Members() {
//         static const engine::json::MemberTable<Row> table{{"id", &Row::id}, {"name", &Row::name}};
//         return table;
//     }
//
// Reading fills an existing record: JSON members are applied in their order, a member the table does not
// name is ignored, a JSON null leaves the field as it is, a field the JSON lacks keeps its value. A value
// of the wrong type throws JsonError naming the member; fields read before it keep their new values.
// M is any member type with Name(), Read(json, record), Write(record, options) and
// Append(out, record, options).
template <class T, class M>
class MemberTable {
public:
    MemberTable(std::initializer_list<M> members, NameMatch match = NameMatch::Exact)
        : _members(members), _match(match) {
        IndexNames();
    }

    // The same members under another name rule.
    MemberTable(const MemberTable& other, NameMatch match) : _members(other._members), _match(match) {
        IndexNames();
    }

    void Read(const Json& json, T& record) const {
        if (!json.is_object()) detail::Mismatch("object", json);
        for (const auto& [name, value] : json.items()) {
            const M* member = Find(name);
            if (member && !value.is_null()) member->Read(value, record);
        }
    }

    void ReadText(std::string_view text, T& record) const { Read(Parse(text), record); }

    Json Write(const T& record, const WriteOptions& options = {}) const {
        Json object = Json::object();
        for (const M& member : _members) {
            Json value = member.Write(record, options);
            if (!(options.skipNulls && value.is_null())) object[member.Name()] = std::move(value);
        }
        return object;
    }

    // Appends the compact text of Write(record, options), member by member, without building the tree.
    void Append(std::string& out, const T& record, const WriteOptions& options = {}) const {
        out += '{';
        bool first = true;
        for (const M& member : _members) {
            const size_t start = out.size();
            if (!first) out += ',';
            AppendString(out, member.Name());
            out += ':';
            const size_t value = out.size();
            member.Append(out, record, options);
            if (options.skipNulls && std::string_view(out).substr(value) == "null") {
                out.resize(start);
            } else {
                first = false;
            }
        }
        out += '}';
    }

    std::string WriteText(const T& record, const WriteOptions& options = {}) const {
        std::string text;
        Append(text, record, options);
        return text;
    }

    const std::vector<M>& Entries() const { return _members; }
    NameMatch Match() const { return _match; }

private:
    void IndexNames() {
        for (size_t i = 0; i < _members.size(); ++i) {
            if (!_index.emplace(Key(_members[i].Name()), i).second) {
                throw std::invalid_argument("member table names \"" + _members[i].Name() + "\" twice");
            }
        }
    }

    std::string Key(std::string_view name) const {
        return _match == NameMatch::IgnoreCase ? AsciiCase::Lower(name) : std::string(name);
    }

    const M* Find(std::string_view name) const {
        const auto found = _index.find(Key(name));
        return found == _index.end() ? nullptr : &_members[found->second];
    }

    std::vector<M> _members;
    NameMatch _match;
    std::unordered_map<std::string, size_t> _index;
};

}  // namespace engine::json
