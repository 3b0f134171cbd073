/*
 * Hands requests to libcurl and keeps one record of each in send order, completed once the answer
 * is known. Refused requests bypass libcurl and wait for poll(), which answers them before it
 * polls libcurl. Both routes find their record again by index.
 */
#include "wire_transport.h"

namespace velmora::hubtest {

void WireTransport::send(const HttpRequestSpec& request, Completion done) {
    WireRecord record;
    record.method = request.method;
    const std::string afterHost = request.url.substr(std::min(request.url.find('/', 8), request.url.size()));
    const size_t q = afterHost.find('?');
    record.path = afterHost.substr(0, q);
    record.query = q == std::string::npos ? "" : afterHost.substr(q + 1);
    record.body = request.body;
    for (const auto& [name, value] : request.headers)
        if (name == "X-Request-Id") record.requestId = value;
    const size_t index = records_.size();
    records_.push_back(record);
    // Refusal is tested before loss, so a refused request uses up no lost answer.
    if (auto it = refuse_.find(record.path); it != refuse_.end() && it->second > 0) {
        --it->second;
        refused_.emplace_back(std::move(done), index);
        return;
    }
    bool lose = false;
    if (auto it = lose_.find(record.path); it != lose_.end() && it->second > 0) {
        --it->second;
        lose = true;
    }
    // The index stays right when later sends make records_ reallocate; a captured reference would
    // dangle.
    curl_.send(request, [this, index, lose, done = std::move(done)](const HttpResponse& response) {
        WireRecord& r = records_[index];
        r.answer = response.body;
        r.lost = lose;
        HttpResponse told = response;
        if (lose) told = HttpResponse{0, "", "answer lost on the way back"};
        r.status = told.status;
        if (done) done(told);
    });
}

void WireTransport::poll() {
    // Taken out first because a completion may send again: a new refusal then waits for the next
    // poll instead of changing the list being walked.
    auto refused = std::move(refused_);
    refused_.clear();
    for (auto& [done, index] : refused) {
        records_[index].status = 0;
        if (done) done(HttpResponse{0, "", "connection refused"});
    }
    curl_.poll();
}

std::vector<WireRecord> WireTransport::recordsTo(const std::string& path) const {
    std::vector<WireRecord> out;
    for (const WireRecord& r : records_)
        if (r.path == path) out.push_back(r);
    return out;
}

std::vector<std::string> WireTransport::paths() const {
    std::vector<std::string> out;
    for (const WireRecord& r : records_) out.push_back(r.path);
    return out;
}

}  // namespace velmora::hubtest
