#pragma once

// The one header a gateway includes: the few host calls the gateways use.
//
// Per target, one compile definition picks the host:
//   FSX_MEX_HOST_OCTAVE  built by mkoctfile --mex against Octave's own mex.h;
//   FSX_MEX_API=700      the binary interface with 32-bit create sizes;
//   FSX_MEX_API=730      the binary interface with 64-bit create sizes.
// Gateways create their outputs through createRealColumn only, so the choice stays here.

#include <cstddef>

#if defined(FSX_MEX_HOST_OCTAVE)

#include <mex.h>

namespace fsx::mex {

// A real double column of `rows` zeros, owned by the host.
inline mxArray* createRealColumn(std::size_t rows) { return mxCreateDoubleMatrix(rows, 1, mxREAL); }

}  // namespace fsx::mex

#else

// Opaque: only the host knows its layout.
struct mxArray;

extern "C" {

// Matrix library (libmx). Sizes are 64-bit everywhere except the _700 create call.
std::size_t mxGetM(const mxArray* array);
std::size_t mxGetN(const mxArray* array);  // product of all dimensions after the first
std::size_t mxGetNumberOfElements(const mxArray* array);
bool mxIsDouble(const mxArray* array);
bool mxIsComplex(const mxArray* array);
bool mxIsSparse(const mxArray* array);
double* mxGetPr(const mxArray* array);  // real parts, column-major
mxArray* mxCreateDoubleMatrix_700(int rows, int columns, int complexity);
mxArray* mxCreateDoubleMatrix_730(std::size_t rows, std::size_t columns, int complexity);

// MEX library (libmex). Neither call returns: the host ends the call.
void mexErrMsgTxt(const char* message);
void mexErrMsgIdAndTxt(const char* identifier, const char* format, ...);

// The entry point every MEX file exports.
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

}  // extern "C"

namespace fsx::mex {

#if !defined(FSX_MEX_API)
#error "Define FSX_MEX_API (700 or 730) or FSX_MEX_HOST_OCTAVE for this target."
#endif

inline constexpr int kMexApi = FSX_MEX_API;
static_assert(kMexApi == 700 || kMexApi == 730, "FSX_MEX_API must be 700 or 730");

inline constexpr int kRealData = 0;  // the complexity flag of a real array

// A real double column of `rows` zeros, owned by the host. Output rows are small
// constants, well inside the 32-bit sizes of the _700 call.
inline mxArray* createRealColumn(std::size_t rows) {
    if constexpr (kMexApi == 700) {
        return mxCreateDoubleMatrix_700(static_cast<int>(rows), 1, kRealData);
    } else {
        return mxCreateDoubleMatrix_730(rows, 1, kRealData);
    }
}

}  // namespace fsx::mex

#endif
