#pragma once
// A stand-in in front of libcups for the tests that fault the scheduler at the very call the
// program (or Qt's print support) makes: libbw_cups_shim.so, loaded before libcups with
// LD_PRELOAD, passes every call of the functions below on to libcups, and at its entry (the
// outermost call only, not libcups's calls of its own functions) records it and, once armed,
// strikes there. Its symbols take the place of libcups's for the whole process, the print
// module loaded at run time too.
//
// Armed from the environment (a test's child process): BW_CUPS_SHIM_AT names the call
// ("cupsDoRequest" or, for one operation, "cupsDoRequest:5"); at its first call the signal
// BW_CUPS_SHIM_SIGNAL (a number, 19 SIGSTOP) goes to the process BW_CUPS_SHIM_PID, and a
// line "bw-cups-shim: struck <call> <ms>" (CLOCK_MONOTONIC) to standard error.
// Armed by a test of this process: CupsShim (tests/printing) finds the entries by name.
//
// The calls seen: httpConnect2, cupsDoRequest, cupsSendRequest, cupsStartDocument,
// cupsWriteRequestData, cupsGetResponse, cupsCreateJob, cupsCancelJob2, cupsGetNamedDest,
// cupsGetDests, cupsGetDests2, cupsGetDefault2, cupsGetPPD, cupsGetPPD2, cupsGetPPD3,
// cupsPrintFile.

#include <cstddef>

extern "C" {

// One call seen, in the order they came.
struct BwCupsCall {
    char function[32];
    int operation;    // the IPP operation of a request (cupsDoRequest, cupsSendRequest), else 0
    int windowThread; // made on the process's first thread (the window's)
    char server[160]; // where it went: httpConnect2's host, else the thread's cupsServer()
    long long ms;     // CLOCK_MONOTONIC at its entry
};

// Called at the entry of every call seen, on the thread that makes it; set null to disarm.
using BwCupsHook = void (*)(const char* function, int operation, void* data);

// Sets the hook (null: none).
void BwCupsShimSetHook(BwCupsHook hook, void* data);
// Copies up to `max` of the calls seen since `from` (an index) into `out`; returns how many
// there are since `from` in all.
std::size_t BwCupsShimCalls(std::size_t from, BwCupsCall* out, std::size_t max);
}
