/*
 * Counts back-to-back failures of one named step and writes to standard error at the first
 * failure, at most once a minute while failures go on, and once on recovery.
 */
#include "trouble_log.h"

#include <iostream>

namespace kestro::lookup {

TroubleLog::TroubleLog(std::string step, std::string consequence)
    : step_(std::move(step)), consequence_(std::move(consequence)) {}

void TroubleLog::Failed(const std::string& why) {
    const auto now = std::chrono::steady_clock::now();
    ++failures_;
    if (failures_ == 1) {
        std::cerr << "lookup-server: " << step_ << " failed: " << why << "; " << consequence_ << ", trying again"
                  << std::endl;
        lastLine_ = now;
    } else if (now - lastLine_ >= std::chrono::minutes(1)) {
        std::cerr << "lookup-server: " << step_ << " still fails (" << failures_ << " times): " << why << std::endl;
        lastLine_ = now;
    }
}

void TroubleLog::Worked() {
    // A success with no failures before it writes nothing.
    if (failures_ == 0) return;
    std::cerr << "lookup-server: " << step_ << " works again after " << failures_ << " failures" << std::endl;
    failures_ = 0;
}

}  // namespace kestro::lookup
