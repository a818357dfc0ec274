#include "platform/FontsAhead.h"

#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace bw {

namespace {

// A new thread starts on the processor of the thread that made it, and the scheduler may
// leave it there, taking turns with its maker rather than running beside it: the reader is
// sent to the others (when there are others) until the configuration is read.
struct Processors {
    cpu_set_t all{};
    bool moved = false;
    // Sends `thread` off the caller's processor.
    void MoveOff(pthread_t thread) {
        const int cpu = sched_getcpu();
        if (cpu < 0 || pthread_getaffinity_np(thread, sizeof(all), &all) != 0) return;
        cpu_set_t others = all;
        CPU_CLR(cpu, &others);
        moved =
            CPU_COUNT(&others) > 0 && pthread_setaffinity_np(thread, sizeof(others), &others) == 0;
    }
    // Lets the calling thread, the one moved, run anywhere again.
    void Restore() {
        if (moved) pthread_setaffinity_np(pthread_self(), sizeof(all), &all);
    }
};

std::vector<QByteArray> listFontFiles() {
    std::vector<QByteArray> files;
    // Held while it is read: Qt lets the configuration go when its application ends.
    FcConfig* config = FcConfigReference(nullptr);
    if (!config) return files;
    for (const FcSetName set : {FcSetSystem, FcSetApplication}) {
        const FcFontSet* fonts = FcConfigGetFonts(config, set);
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file)
                continue;
            int index = 0;
            FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
            struct stat st {};
            const char* path = reinterpret_cast<const char*>(file);
            QByteArray entry = QByteArray(path) + '\t' + QByteArray::number(index);
            if (::stat(path, &st) == 0)
                entry += '\t' + QByteArray::number(qint64(st.st_size)) + '\t' +
                         QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
                         QByteArray::number(qint64(st.st_mtim.tv_nsec));
            files.push_back(entry);
        }
    }
    FcConfigDestroy(config);
    std::sort(files.begin(), files.end());
    return files;
}

// The thread and what it found; joined by the first who needs the list, or as the process
// ends (a start that ends before its window).
struct Reader {
    std::mutex lock;
    std::condition_variable changed;
    std::thread thread;
    bool started = false;
    bool configRead = false;
    bool listed = false;
    std::vector<QByteArray> files;
    Processors processors;

    ~Reader() { join(); }
    void join() {
        std::lock_guard<std::mutex> joining(joinLock);
        if (thread.joinable()) thread.join();
    }
    void run() {
        FcInit();
        {
            // Under the lock its maker held while moving it: moved before it is let go.
            std::lock_guard<std::mutex> locked(lock);
            processors.Restore();
            configRead = true;
        }
        changed.notify_all();
        std::vector<QByteArray> found = listFontFiles();
        std::lock_guard<std::mutex> locked(lock);
        files = std::move(found);
        listed = true;
    }

private:
    std::mutex joinLock;
};

Reader& reader() {
    static Reader r;
    return r;
}

}  // namespace

void StartReadingFontConfiguration() {
    Reader& r = reader();
    std::lock_guard<std::mutex> locked(r.lock);
    if (r.started) return;
    r.started = true;
    try {
        r.thread = std::thread([&r] { r.run(); });
        r.processors.MoveOff(r.thread.native_handle());
    } catch (const std::system_error&) {
        // No thread to be had: the first text reads the configuration itself.
        r.configRead = true;
    }
}

void WaitForFontConfiguration() {
    Reader& r = reader();
    std::unique_lock<std::mutex> locked(r.lock);
    r.changed.wait(locked, [&r] { return !r.started || r.configRead; });
}

std::vector<QByteArray> FontFileEntries() {
    Reader& r = reader();
    r.join();
    {
        // The thread's list serves once; a later call (sizes forgotten and read again) lists
        // the files as they are then.
        std::lock_guard<std::mutex> locked(r.lock);
        if (r.listed) {
            r.listed = false;
            return std::move(r.files);
        }
    }
    return listFontFiles();
}

}  // namespace bw
