/*
 * Splits location.search into name=value pairs and bare names, and turns on the test mode when any
 * test parameter's name appears among either. Without one, parsing stops and the default request
 * stands, whatever else the query holds. In the test mode every bare name, repeated name, unknown
 * name or malformed value fails with a one-line reason. Values are read by the shared option
 * parsers, and each reason shows the offending text through Printable.
 */
#include "host/web/page_request.h"

#include <set>
#include <utility>
#include <vector>

#include "host/native/options.h"

namespace {
constexpr long long kMostFrames = 100000000;  // as render

// "a=1&b=2" as pairs, in order; a part without '=' has no value.
std::vector<std::pair<std::string, std::string>> Split(const std::string& query, std::vector<std::string>* bare) {
    std::vector<std::pair<std::string, std::string>> pairs;
    // The leading '?' is skipped when present, so both "?a=1" and "a=1" work.
    size_t start = !query.empty() && query[0] == '?' ? 1 : 0;
    // The <= reads the part after the last '&' too. For example, "a=1&b" gives the pair (a, 1) and
    // the bare name b, and the empty part in "a=1&&b=2" is dropped.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string part = query.substr(start, end - start);
        const size_t equals = part.find('=');
        // Splits at the first '=', so "x=a=b" gives x the value "a=b".
        if (equals != std::string::npos) pairs.emplace_back(part.substr(0, equals), part.substr(equals + 1));
        else if (!part.empty()) bare->push_back(part);
        start = end + 1;
    }
    return pairs;
}

bool IsTestParameter(const std::string& name) {
    return name == "start-tick" || name == "frames" || name == "size" || name == "bench" || name == "lose-at" || name == "art";
}
}  // namespace

bool ParsePageRequest(const std::string& query, PageRequest* request, std::string* error) {
    *request = PageRequest();
    std::vector<std::string> bare;
    const auto pairs = Split(query, &bare);
    bool test = false;
    for (const auto& [name, value] : pairs) test = test || IsTestParameter(name);
    for (const std::string& name : bare) test = test || IsTestParameter(name);
    if (!test) return true;

    request->test = true;
    // Returns on the first bare name found.
    for (const std::string& name : bare) {
        *error = "the parameter '" + Printable(name) + "' has no value";
        return false;
    }
    std::set<std::string> seen;
    for (const auto& [name, value] : pairs) {
        const std::string shown = "'" + Printable(value) + "'";
        // A repeated name fails before its value is even read.
        if (!seen.insert(name).second) {
            *error = "the parameter '" + Printable(name) + "' is given twice";
            return false;
        }
        if (name == "frames") {
            if (!ParseCount(value, kMostFrames, &request->frames)) {
                *error = "frames takes a whole number from 1, not " + shown;
                return false;
            }
        } else if (name == "start-tick") {
            if (!ParseTick(value, &request->starttick)) {
                *error = "start-tick takes 0 to 4294967295, not " + shown;
                return false;
            }
        } else if (name == "size") {
            if (!ParseSize(value, &request->width, &request->height)) {
                *error = "size takes WxH from 1x1 to 16384x16384, not " + shown;
                return false;
            }
        } else if (name == "lose-at") {
            if (!ParseCount(value, kMostFrames, &request->loseat)) {
                *error = "lose-at takes a whole number from 1, not " + shown;
                return false;
            }
        } else if (name == "art") {
            if (value != "1") {
                *error = "art takes 1, not " + shown;
                return false;
            }
            request->art = true;
        } else if (name == "bench") {
            if (value != "1") {
                *error = "bench takes 1, not " + shown;
                return false;
            }
            request->bench = true;
        } else {
            *error = "unknown parameter '" + Printable(name) + "'";
            return false;
        }
    }
    // With art=1 the frames parameter may be left out.
    if (request->frames == 0 && !request->art) {
        *error = "frames=N is required";
        return false;
    }
    return true;
}
