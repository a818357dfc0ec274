// The stand-in in front of libcups (see CupsShim.h): each function looks up libcups's own
// with dlsym(RTLD_NEXT) and calls it, after Enter() has recorded the call and struck where
// the test asked.

#include "CupsShim.h"

#include <cups/cups.h>
#include <dlfcn.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Guards calls, hook and hookData, for Enter and both exported functions.
std::mutex mutex;
// Every outermost call, in order of entry and never cleared; the `from` of BwCupsShimCalls indexes
// into it.
std::vector<BwCupsCall> calls;
BwCupsHook hook = nullptr;
void* hookData = nullptr;
// Nesting count for each thread: a function on this list entered while another is running on the
// same thread finds it above 0 and is neither recorded nor hooked.
thread_local int depth = 0;

// Milliseconds of CLOCK_MONOTONIC: 5 s and 250000000 ns give 5250.
long long NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

template <class F>
F Real(const char* name) {
    // RTLD_NEXT finds the next definition after this object in lookup order, so the call goes to
    // libcups and not back here. It is looked up on every call.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Counts one call into the functions seen; only the outermost is recorded and struck at.
class Enter {
public:
    Enter(const char* function, int operation = 0, const char* server = nullptr) {
        // depth is raised even for nested calls and always lowered by the destructor, so it stays
        // balanced.
        if (depth++ > 0) return;
        BwCupsCall call{};
        std::strncpy(call.function, function, sizeof call.function - 1);
        call.operation = operation;
        // On Linux the process's first thread has a thread id equal to the PID.
        call.windowThread = ::syscall(SYS_gettid) == ::getpid();
        // cupsServer() names the server set for this thread by cupsSetServer, or the default.
        if (!server) server = cupsServer();
        // Both copies are cut to fit, and the last byte stays 0 from the zero-initialised record.
        std::strncpy(call.server, server ? server : "", sizeof call.server - 1);
        call.ms = NowMs();
        BwCupsHook h;
        void* data;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            calls.push_back(call);
            h = hook;
            data = hookData;
        }
        // The hook is copied under the lock but called after it is released, so a hook that blocks
        // a thread or sets a new hook cannot deadlock the others. A call already past the copy
        // still runs the old hook with its old data.
        if (h) h(function, operation, data);
    }
    ~Enter() { --depth; }
    Enter(const Enter&) = delete;
    Enter& operator=(const Enter&) = delete;
};

int OperationOf(ipp_t* request) {
    return request ? int(ippGetOperation(request)) : 0;
}

}  // namespace

extern "C" {

// Exported with default visibility so that the test can reach it in the shared library.
__attribute__((visibility("default"))) void BwCupsShimSetHook(BwCupsHook h, void* data) {
    const std::lock_guard<std::mutex> lock(mutex);
    hook = h;
    hookData = data;
}

__attribute__((visibility("default"))) std::size_t BwCupsShimCalls(std::size_t from,
                                                                   BwCupsCall* out,
                                                                   std::size_t max) {
    const std::lock_guard<std::mutex> lock(mutex);
    // Returns the number of calls since `from`, not the number copied: with 10 calls, from 4 and
    // max 3, entries 4 to 6 are copied and 6 is returned. With max 0 nothing is written, which
    // lets a caller size its buffer first.
    if (from >= calls.size()) return 0;
    const std::size_t count = calls.size() - from;
    for (std::size_t i = 0; i < count && i < max; ++i) out[i] = calls[from + i];
    return count;
}

http_t* httpConnect2(const char* host, int port, http_addrlist_t* addrlist, int family,
                     http_encryption_t encryption, int blocking, int msec, int* cancel) {
    // Enter is built before the real call, so the hook strikes before libcups acts; the host given
    // is recorded as the server.
    const Enter enter("httpConnect2", 0, host);
    return Real<decltype(&httpConnect2)>("httpConnect2")(host, port, addrlist, family, encryption,
                                                         blocking, msec, cancel);
}

ipp_t* cupsDoRequest(http_t* http, ipp_t* request, const char* resource) {
    // The operation comes from the request, so a test can pick out, for example, a
    // Get-Printer-Attributes among the cupsDoRequest calls.
    const Enter enter("cupsDoRequest", OperationOf(request));
    return Real<decltype(&cupsDoRequest)>("cupsDoRequest")(http, request, resource);
}

http_status_t cupsSendRequest(http_t* http, ipp_t* request, const char* resource, size_t length) {
    const Enter enter("cupsSendRequest", OperationOf(request));
    return Real<decltype(&cupsSendRequest)>("cupsSendRequest")(http, request, resource, length);
}

http_status_t cupsStartDocument(http_t* http, const char* name, int job, const char* docname,
                                const char* format, int last) {
    // No request is passed, so the operation is fixed here; the same holds for cupsCreateJob,
    // cupsCancelJob2 and cupsPrintFile.
    const Enter enter("cupsStartDocument", IPP_OP_SEND_DOCUMENT);
    return Real<decltype(&cupsStartDocument)>("cupsStartDocument")(http, name, job, docname, format,
                                                                   last);
}

http_status_t cupsWriteRequestData(http_t* http, const char* buffer, size_t length) {
    // Data writes carry no request and are recorded with operation 0.
    const Enter enter("cupsWriteRequestData");
    return Real<decltype(&cupsWriteRequestData)>("cupsWriteRequestData")(http, buffer, length);
}

ipp_t* cupsGetResponse(http_t* http, const char* resource) {
    const Enter enter("cupsGetResponse");
    return Real<decltype(&cupsGetResponse)>("cupsGetResponse")(http, resource);
}

int cupsCreateJob(http_t* http, const char* name, const char* title, int count,
                  cups_option_t* options) {
    const Enter enter("cupsCreateJob", IPP_OP_CREATE_JOB);
    return Real<decltype(&cupsCreateJob)>("cupsCreateJob")(http, name, title, count, options);
}

ipp_status_t cupsCancelJob2(http_t* http, const char* name, int job, int purge) {
    const Enter enter("cupsCancelJob2", IPP_OP_CANCEL_JOB);
    return Real<decltype(&cupsCancelJob2)>("cupsCancelJob2")(http, name, job, purge);
}

cups_dest_t* cupsGetNamedDest(http_t* http, const char* name, const char* instance) {
    const Enter enter("cupsGetNamedDest");
    return Real<decltype(&cupsGetNamedDest)>("cupsGetNamedDest")(http, name, instance);
}

int cupsGetDests(cups_dest_t** dests) {
    const Enter enter("cupsGetDests");
    return Real<decltype(&cupsGetDests)>("cupsGetDests")(dests);
}

int cupsGetDests2(http_t* http, cups_dest_t** dests) {
    const Enter enter("cupsGetDests2");
    return Real<decltype(&cupsGetDests2)>("cupsGetDests2")(http, dests);
}

const char* cupsGetDefault2(http_t* http) {
    const Enter enter("cupsGetDefault2");
    return Real<decltype(&cupsGetDefault2)>("cupsGetDefault2")(http);
}

const char* cupsGetPPD(const char* name) {
    const Enter enter("cupsGetPPD");
    return Real<decltype(&cupsGetPPD)>("cupsGetPPD")(name);
}

const char* cupsGetPPD2(http_t* http, const char* name) {
    const Enter enter("cupsGetPPD2");
    return Real<decltype(&cupsGetPPD2)>("cupsGetPPD2")(http, name);
}

http_status_t cupsGetPPD3(http_t* http, const char* name, time_t* modtime, char* buffer,
                          size_t size) {
    const Enter enter("cupsGetPPD3");
    return Real<decltype(&cupsGetPPD3)>("cupsGetPPD3")(http, name, modtime, buffer, size);
}

int cupsPrintFile(const char* name, const char* filename, const char* title, int count,
                  cups_option_t* options) {
    const Enter enter("cupsPrintFile", IPP_OP_PRINT_JOB);
    return Real<decltype(&cupsPrintFile)>("cupsPrintFile")(name, filename, title, count, options);
}

}  // extern "C"
