// Printer font sizes kept for the run and between runs (see SampleSizes.h).

#include "platform/SampleSizes.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QUrl>

#include "platform/FontsAhead.h"
#include "platform/LineBreaks.h"
#include "platform/RegularFile.h"
#include "platform/SafeFiles.h"
#include "platform/Settings.h"

namespace bw {

namespace {

const QString kFile = QStringLiteral("BWFontSizes");
// The file's first line; a file of another make is set aside.
const QByteArray kMake = QByteArrayLiteral("BWFontSizes 2");
constexpr qsizetype kMaxKeptSizes = 4096;
// No file of sizes is longer than this: a longer one is set aside unread.
constexpr qint64 kMaxFileBytes = 1 << 20;
constexpr qsizetype kMaxKeyBytes = 1024;

// What a value was found for, as text: the font and the device and the target, each number
// to the digit it was given with.
QString KeyOf(const QFont& f, double dpiX, double dpiY, double unitsPerInch, double target) {
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(f.key())
        .arg(f.resolveMask())
        .arg(dpiX, 0, 'g', 17)
        .arg(dpiY, 0, 'g', 17)
        .arg(unitsPerInch, 0, 'g', 17)
        .arg(target, 0, 'g', 17);
}

// The font files as fontconfig knows them, each with its face, its size and its time: a file
// updated in place under the same family changes them.
void AddFontFiles(QCryptographicHash& hash) {
    for (const QByteArray& entry : FontFileEntries()) {
        hash.addData(entry);
        hash.addData(QByteArrayView("\n"));
    }
}

// The fonts the sizes are found with: the families installed, their files and the Qt that
// measures them.
QByteArray SetUp() {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArray(qVersion()));
    for (const QString& family : QFontDatabase::families()) {
        hash.addData(family.toUtf8());
        hash.addData(QByteArrayView("\n"));
    }
    AddFontFiles(hash);
    return hash.result().toHex();
}

// Whether the file's place may be written: nothing there yet, or a regular file that may be
// written (a link to one counts). A FIFO, a folder, a link loop, a dangling link or a file
// made read-only stays as it is.
bool Writable(const QString& path) {
    const QFileInfo info(path);
    return IsRegularFile(path) ? info.isWritable() : !info.exists() && !info.isSymLink();
}

struct KeptSizes {
    QMutex lock;
    QHash<QString, double> sizes;     // found by this run's searches, or confirmed
    QHash<QString, double> unproven;  // read from the file, not yet measured
    QHash<QString, double> widths;    // the sample's widths, this run's
    bool read = false;
    bool writing = false;  // a write is due
    QByteArray setUp;

    // The sizes of former runs on the same fonts, once. Whatever is not a regular file of
    // sizes of this make and set-up is set aside.
    void Read() {
        if (read) return;
        read = true;
        setUp = SetUp();
        QFile file;
        if (!OpenRegularFile(file, SettingsFile(kFile))) return;
        const qint64 length = file.size();
        if (length > kMaxFileBytes) return;
        const QByteArray bytes = file.read(length);
        const QList<QByteArray> lines = bytes.split('\n');
        if (lines.size() < 2 || lines[0] != kMake || lines[1] != setUp) return;
        for (qsizetype i = 2; i < lines.size() && unproven.size() < kMaxKeptSizes; ++i) {
            const QByteArray& line = lines[i];
            const qsizetype tab = line.indexOf('\t');
            if (tab <= 0 || line.size() - tab - 1 > kMaxKeyBytes) continue;
            bool ok = false;
            const double size = line.left(tab).toDouble(&ok);
            if (!ok) continue;
            unproven.insert(QUrl::fromPercentEncoding(line.mid(tab + 1)), size);
        }
    }
    // Keeps the sizes for later runs: those found or confirmed now, and those of former runs
    // not yet measured.
    void Write() const {
        const QString path = SettingsFile(kFile);
        if (!Writable(path) || !QDir().mkpath(SettingsFolder())) return;
        QByteArray bytes = kMake + '\n' + setUp + '\n';
        // As many as the file may hold, this run's first; none the reader would skip.
        auto add = [&bytes](const QString& key, double size) {
            const QByteArray encoded = key.toUtf8().toPercentEncoding();
            const QByteArray line = QByteArray::number(size, 'g', 17) + '\t' + encoded + '\n';
            if (encoded.size() <= kMaxKeyBytes && bytes.size() + line.size() <= kMaxFileBytes)
                bytes += line;
        };
        for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) add(it.key(), it.value());
        for (auto it = unproven.cbegin(); it != unproven.cend(); ++it)
            if (!sizes.contains(it.key())) add(it.key(), it.value());
        WriteFileSafely(path, bytes);
    }
};

KeptSizes& keptSizes() {
    static KeptSizes kept;
    return kept;
}

// Writes the sizes found for later runs.
void WriteKept() {
    KeptSizes& kept = keptSizes();
    QMutexLocker locked(&kept.lock);
    kept.writing = false;
    if (kept.read) kept.Write();
}

// Writes them once the window thread is free (a first start finds sizes while it paints its
// first window), and at the latest as the program ends.
void WriteLater(KeptSizes& kept) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        kept.Write();
        return;
    }
    if (kept.writing) return;
    kept.writing = true;
    static const bool atExit = [] {
        qAddPostRoutine(WriteKept);
        return true;
    }();
    Q_UNUSED(atExit);
    QMetaObject::invokeMethod(app, &WriteKept, Qt::QueuedConnection);
}

}  // namespace

double KeptSampleSize(const QFont& font, double dpiX, double dpiY, double unitsPerInch,
                      double target, const std::function<double(double)>& sampleWidthAt,
                      const std::function<double()>& search) {
    QFont f = font;
    f.setPointSizeF(10.5);
    const QString key = KeyOf(f, dpiX, dpiY, unitsPerInch, target);
    KeptSizes& kept = keptSizes();
    double former = -1;
    {
        QMutexLocker locked(&kept.lock);
        const auto found = kept.sizes.constFind(key);
        if (found != kept.sizes.cend()) return *found;
        kept.Read();
        former = kept.unproven.take(key);  // 0 when there is none
    }
    // A former run's size, measured once before it is used.
    const bool holds = former > 0 && SampleSizeHolds(former, target, sampleWidthAt);
    const double size = holds ? former : search();
    QMutexLocker locked(&kept.lock);
    if (kept.sizes.size() >= kMaxKeptSizes) kept.sizes.clear();
    kept.sizes.insert(key, size);
    if (!holds && size > 0) {
        if (kept.sizes.size() + kept.unproven.size() > kMaxKeptSizes) kept.unproven.clear();
        WriteLater(kept);
    }
    return size;
}

double KeptSampleWidth(const QFont& font, double dpi, const std::function<double()>& measure) {
    const QString key = KeyOf(font, dpi, dpi, 0, 0);
    KeptSizes& kept = keptSizes();
    {
        QMutexLocker locked(&kept.lock);
        const auto found = kept.widths.constFind(key);
        if (found != kept.widths.cend()) return *found;
    }
    const double width = measure();
    QMutexLocker locked(&kept.lock);
    if (kept.widths.size() >= kMaxKeptSizes) kept.widths.clear();
    kept.widths.insert(key, width);
    return width;
}

void ForgetSampleSizes(bool alsoKept) {
    KeptSizes& kept = keptSizes();
    QMutexLocker locked(&kept.lock);
    if (kept.writing && kept.read && !alsoKept) kept.Write();  // as the run would at its end
    kept.sizes.clear();
    kept.unproven.clear();
    kept.widths.clear();
    kept.read = false;
    kept.writing = false;
    if (alsoKept && IsRegularFile(SettingsFile(kFile))) QFile::remove(SettingsFile(kFile));
}

}  // namespace bw
