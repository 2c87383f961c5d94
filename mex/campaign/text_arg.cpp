#include "text_arg.h"

#include <cctype>
#include <cstring>

namespace fsx::mex {

const char* classOf(const mxArray* arg) {
    const char* name = mxGetClassName(arg);
    return name != nullptr ? name : "unknown";
}

bool readText(const mxArray* arg, Text& text) {
    const char* kind = classOf(arg);
    if (std::strcmp(kind, "char") == 0) {
        if (mxGetM(arg) > 1) return false;  // a char matrix is several texts
        // A text longer than the buffer is cut: it then matches no name or choice.
        copyText(arg, text.chars, kTextCapacity);
        return true;
    }
    if (std::strcmp(kind, "string") == 0 && mxGetNumberOfElements(arg) == 1) {
        mxArray* chars = stringToChar(arg);
        if (chars == nullptr) return false;
        copyText(chars, text.chars, kTextCapacity);
        mxDestroyArray(chars);
        return true;
    }
    return false;
}

bool isText(const mxArray* arg) {
    // By class alone: converting a string here would call the host for nothing.
    const char* kind = classOf(arg);
    if (std::strcmp(kind, "char") == 0) return mxGetM(arg) <= 1;
    return std::strcmp(kind, "string") == 0 && mxGetNumberOfElements(arg) == 1;
}

bool equalIgnoringCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    return *a == *b;
}

}  // namespace fsx::mex
