/*
 * Each GDAL failure goes to the collector its thread points to, or to every live one when it
 * points to none. A CollectedRead lists its collector and makes it the thread's current one, while
 * a Helper only redirects its own thread. One mutex guards the list and the texts, so failures can
 * arrive while another thread reads them.
 */
#include "platform/gdal/gdal_messages.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform {

struct MessageCollector {
    std::string failures;
};

namespace {

// A reason stays readable however many blocks fail.
constexpr std::size_t kMostReasonBytes = 600;

std::mutex gCollectorsMutex;
std::vector<MessageCollector*> gCollectors;
thread_local MessageCollector* tCollector = nullptr;

void Append(MessageCollector& collector, const char* text) {
    std::string& failures = collector.failures;
    if (failures.size() >= kMostReasonBytes) return;
    if (!failures.empty()) failures += " ; ";
    failures += text;
    if (failures.size() >= kMostReasonBytes) {
        // Cut between characters, not inside one.
        std::size_t end = kMostReasonBytes;
        while (end > 0 && (static_cast<unsigned char>(failures[end]) & 0xC0) == 0x80)
            --end;
        failures.resize(end);
        // In valid UTF-8 the cut falls at 597 or later, so these three bytes bring the size back
        // to at least 600 and the first check refuses later messages.
        failures += "…";
    }
}

}  // namespace

void CollectGdalMessage(CPLErr level, CPLErrorNum, const char* text) {
    if (level < CE_Failure || text == nullptr) return;
    const std::lock_guard<std::mutex> lock(gCollectorsMutex);
    if (tCollector != nullptr) {
        Append(*tCollector, text);
        return;
    }
    for (MessageCollector* collector : gCollectors)
        Append(*collector, text);
}

CollectedRead::CollectedRead() : collector_(new MessageCollector), outer_(tCollector) {
    const std::lock_guard<std::mutex> lock(gCollectorsMutex);
    gCollectors.push_back(collector_);
    tCollector = collector_;
}

CollectedRead::~CollectedRead() {
    {
        const std::lock_guard<std::mutex> lock(gCollectorsMutex);
        std::erase(gCollectors, collector_);
        // Reads nest on a thread, so they must end there, in reverse order.
        tCollector = outer_;
    }
    // Every Helper of this read must be gone by now, as its thread would still point here.
    delete collector_;
}

std::string CollectedRead::Failures() const {
    const std::lock_guard<std::mutex> lock(gCollectorsMutex);
    return collector_->failures;
}

CollectedRead::Helper::Helper(CollectedRead& read) : outer_(tCollector) {
    const std::lock_guard<std::mutex> lock(gCollectorsMutex);
    tCollector = read.collector_;
}

CollectedRead::Helper::~Helper() {
    const std::lock_guard<std::mutex> lock(gCollectorsMutex);
    tCollector = outer_;
}

}  // namespace platform
