// Printer font sizes kept for the run and between runs (see SampleSizes.h).

#include "platform/SampleSizes.h"

#include <QCryptographicHash>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QSettings>

#include "platform/Settings.h"

namespace bw {

namespace {

const QString kFile = QStringLiteral("BWFontSizes");
const QString kSetUpKey = QStringLiteral("Fonts/SetUp");
const QString kSizesGroup = QStringLiteral("Sizes");
constexpr qsizetype kMaxKeptSizes = 4096;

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

// The fonts the sizes are found with: the families installed and the Qt that measures them.
QString SetUp() {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArray(qVersion()));
    for (const QString& family : QFontDatabase::families()) {
        hash.addData(family.toUtf8());
        hash.addData(QByteArrayView("\n"));
    }
    return QString::fromLatin1(hash.result().toHex());
}

struct KeptSizes {
    QMutex lock;
    QHash<QString, double> sizes;
    bool read = false;
    QString setUp;

    // The sizes of former runs on the same fonts, once.
    void Read() {
        if (read) return;
        read = true;
        setUp = SetUp();
        QSettings file(SettingsFile(kFile), QSettings::IniFormat);
        if (file.value(kSetUpKey).toString() != setUp) return;
        file.beginGroup(kSizesGroup);
        for (const QString& key : file.childKeys()) {
            bool ok = false;
            const double size = file.value(key).toDouble(&ok);
            if (ok && size > 0 && sizes.size() < kMaxKeptSizes) sizes.insert(key, size);
        }
    }
    // Keeps a size found now for later runs; the sizes of other fonts set up are dropped.
    void Write(const QString& key, double size) {
        QSettings file(SettingsFile(kFile), QSettings::IniFormat);
        if (file.value(kSetUpKey).toString() != setUp) {
            file.clear();
            file.setValue(kSetUpKey, setUp);
        }
        file.beginGroup(kSizesGroup);
        if (file.childKeys().size() >= kMaxKeptSizes) file.remove(QString());
        file.setValue(key, size);
    }
};

KeptSizes& keptSizes() {
    static KeptSizes kept;
    return kept;
}

// The value kept under `key`, or the one `find` gives, kept from now on.
double Kept(const QString& key, const std::function<double()>& find) {
    KeptSizes& kept = keptSizes();
    {
        QMutexLocker locked(&kept.lock);
        kept.Read();
        const auto found = kept.sizes.constFind(key);
        if (found != kept.sizes.cend()) return *found;
    }
    const double size = find();
    QMutexLocker locked(&kept.lock);
    if (kept.sizes.size() >= kMaxKeptSizes) kept.sizes.clear();
    kept.sizes.insert(key, size);
    if (size > 0) kept.Write(key, size);
    return size;
}

}  // namespace

double KeptSampleSize(const QFont& font, double dpiX, double dpiY, double unitsPerInch,
                      double target, const std::function<double()>& search) {
    QFont f = font;
    f.setPointSizeF(10.5);
    return Kept(KeyOf(f, dpiX, dpiY, unitsPerInch, target), search);
}

double KeptSampleWidth(const QFont& font, double dpi, const std::function<double()>& measure) {
    return Kept(QStringLiteral("w|") + KeyOf(font, dpi, dpi, 0, 0), measure);
}

void ForgetSampleSizes(bool alsoKept) {
    KeptSizes& kept = keptSizes();
    QMutexLocker locked(&kept.lock);
    kept.sizes.clear();
    kept.read = false;
    if (alsoKept) QSettings(SettingsFile(kFile), QSettings::IniFormat).clear();
}

}  // namespace bw
