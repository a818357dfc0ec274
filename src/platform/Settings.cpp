#include "platform/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include "platform/RegularFile.h"

namespace bw {

namespace {
QString& folderRef() {
    static QString f;
    return f;
}

// Sections and keys are stored as given; "/" would open a sub-group, so it is replaced.
QString cleanPart(QString s) {
    return s.replace(u'/', u'_').replace(u'\\', u'_');
}

// Whether the settings file may be read and written: a regular file (a link to one counts),
// or nothing there yet. A FIFO, a folder or a link loop in its place is left alone: the read
// of a FIFO would wait for a writer for good.
bool usable(const QString& file) {
    const QFileInfo info(file);
    return IsRegularFile(file) || (!info.exists() && !info.isSymLink());
}

// Keys read while missing, to be made (empty) in their files a moment later (kMakeAfterMs),
// all in one write: a first start reads several as it opens its window, and each written at
// once (through a lock file and a temporary, both flushed to the disk) would write the file
// once per key, and hold up the window's first paint. Made at the latest as the program
// ends; a key written meanwhile keeps its value.
constexpr int kMakeAfterMs = 1000;
struct MissingKeys {
    QMutex lock;
    QHash<QString, QStringList> keys;  // file -> "section/key"
    bool queued = false;
};
MissingKeys& missingKeys() {
    static MissingKeys missing;
    return missing;
}

void makeMissingKeys() {
    QHash<QString, QStringList> keys;
    {
        MissingKeys& missing = missingKeys();
        QMutexLocker locked(&missing.lock);
        keys.swap(missing.keys);
        missing.queued = false;
    }
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        if (!usable(it.key())) continue;
        QSettings s(it.key(), QSettings::IniFormat);
        for (const QString& key : it.value())
            if (!s.contains(key)) s.setValue(key, QString());
        s.sync();
    }
}

void makeLater(const QString& file, const QString& key) {
    MissingKeys& missing = missingKeys();
    QCoreApplication* app = QCoreApplication::instance();
    {
        QMutexLocker locked(&missing.lock);
        QStringList& keys = missing.keys[file];
        if (!keys.contains(key)) keys << key;
        if (missing.queued && app) return;
        missing.queued = app != nullptr;
    }
    if (!app) {
        makeMissingKeys();
        return;
    }
    static const bool atExit = [] {
        qAddPostRoutine(makeMissingKeys);
        return true;
    }();
    Q_UNUSED(atExit);
    QTimer::singleShot(kMakeAfterMs, app, &makeMissingKeys);
}
}  // namespace

QString SettingsFolder() {
    if (folderRef().isEmpty()) {
        QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        folderRef() = base + QStringLiteral("/Bellweft");
    }
    return folderRef();
}

void SetSettingsFolder(const QString& folder) {
    folderRef() = folder;
}

QString SettingsFile(const QString& app) {
    return SettingsFolder() + u'/' + app + QStringLiteral(".ini");
}

QString ReadSetting(const QString& app, const QString& section, const QString& key,
                    const QString& defaultValue) {
    QDir().mkpath(SettingsFolder());
    const QString file = SettingsFile(app);
    if (!usable(file)) return defaultValue;
    const QString k = cleanPart(section) + u'/' + cleanPart(key);
    const QVariant v = QSettings(file, QSettings::IniFormat).value(k);
    if (!v.isValid()) {
        makeLater(file, k);
        return defaultValue;
    }
    const QString text = v.toString();
    return text.isEmpty() ? defaultValue : text;
}

bool WriteSetting(const QString& app, const QString& section, const QString& key,
                  const QString& value) {
    if (!QDir().mkpath(SettingsFolder()) || !usable(SettingsFile(app))) return false;
    QSettings s(SettingsFile(app), QSettings::IniFormat);
    s.beginGroup(cleanPart(section));
    s.setValue(cleanPart(key), value);
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError;
}

}  // namespace bw
