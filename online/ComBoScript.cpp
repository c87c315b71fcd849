#include "online/ComBoScript.h"

#include <algorithm>
#include <charconv>

#include "platform/engine/Statics.h"

namespace qm {

int ComBoScript::interval2 = -1;
int ComBoScript::handleUpdateStarts = 0;

namespace {
const bool kReset = eng::Statics::Register([] {
    ComBoScript::interval2 = -1;
    ComBoScript::handleUpdateStarts = 0;
});
}  // namespace

eng::Routine ComBoScript::HandleUpdate() {
    ++handleUpdateStarts;
    co_return;
}

bool ComBoScript::IsAcceptedReply(const std::string& reply) {
    return reply.find(',') != std::string::npos && reply.find('|') != std::string::npos;
}

std::vector<std::string> ComBoScript::ReplyFields(const std::string& reply) {
    const std::string group = reply.substr(0, reply.find('|'));
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = group.find(',', from);
        fields.push_back(group.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return fields;
}

std::optional<std::vector<int>> ComBoScript::ParseVersion(const std::string& text) {
    std::vector<int> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t dot = std::min(text.find('.', from), text.size());
        int value = 0;
        const char* first = text.data() + from;
        const char* last = text.data() + dot;
        if (first == last || !std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        if (std::from_chars(first, last, value).ec != std::errc()) return std::nullopt;  // out of range
        parts.push_back(value);
        if (dot == text.size()) break;
        from = dot + 1;
    }
    if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
    return parts;
}

std::optional<bool> ComBoScript::IsOlder(const std::string& a, const std::string& b) {
    auto va = ParseVersion(a), vb = ParseVersion(b);
    if (!va || !vb) return std::nullopt;
    const std::size_t n = std::max(va->size(), vb->size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = i < va->size() ? (*va)[i] : -1;
        const int y = i < vb->size() ? (*vb)[i] : -1;
        if (x != y) return x < y;
    }
    return false;
}

float ComBoScript::IntervalFromSeconds(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    const std::int64_t days = seconds / 86400, hours = seconds % 86400 / 3600, minutes = seconds % 3600 / 60;
    return static_cast<float>(static_cast<double>(days) + hours * 0.01 + minutes * 0.0001);
}

}  // namespace qm
