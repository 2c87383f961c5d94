// Our test host's MEX library: the error calls record what they were given and throw, so
// the harness can report the error and free what the call created, as the host does.

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "test_host.h"

namespace fsx::testhost {
namespace {

struct ErrorRecord {
    std::string identifier;
    std::string message;
};

ErrorRecord& lastError() {
    static ErrorRecord record;
    return record;
}

std::string formatted(const char* format, std::va_list args) {
    std::va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) return std::string();
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    return std::string(text.data(), static_cast<std::size_t>(length));
}

}  // namespace

MexErrorRaised::~MexErrorRaised() = default;

const char* lastErrorIdentifier() { return lastError().identifier.c_str(); }
const char* lastErrorMessage() { return lastError().message.c_str(); }
void clearLastError() { lastError() = ErrorRecord{}; }

}  // namespace fsx::testhost

extern "C" {

void mexErrMsgTxt(const char* message) {
    fsx::testhost::lastError() = {"", message != nullptr ? message : ""};
    throw fsx::testhost::MexErrorRaised();
}

void mexErrMsgIdAndTxt(const char* identifier, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::string message = format != nullptr ? fsx::testhost::formatted(format, args) : "";
    va_end(args);
    fsx::testhost::lastError() = {identifier != nullptr ? identifier : "", std::move(message)};
    throw fsx::testhost::MexErrorRaised();
}

}  // extern "C"

extern "C" {

// The test host has no interpreter to call: every call fails, as an unknown function would.
int mexCallMATLAB(int, mxArray*[], int, mxArray*[], const char*) { return 1; }

}  // extern "C"
