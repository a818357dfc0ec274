/*
 * Reads the web-service root from the settings, accepts it only as an absolute http or https URL
 * with a host and nothing after the path, and builds request URLs and the clerk's message from it.
 * WebRootMissingText and WebUrl each call WebRoot, so the setting is read anew on every call.
 */
#include "platform/WebRoot.h"

#include <QDir>
#include <QUrl>

#include "platform/Settings.h"

namespace bw {

QString WebRoot() {
    QString root =
        ReadSetting(QString::fromLatin1(kWebRootApp), QString::fromLatin1(kWebRootSection),
                    QString::fromLatin1(kWebRootKey), QString())
            .trimmed();
    while (root.endsWith(u'/')) root.chop(1);
    if (root.isEmpty()) return {};
    const QUrl url(root, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty() ||
        url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return {};
    return root;
}

QString WebRootMissingText() {
    if (!WebRoot().isEmpty()) return {};
    const QString app = QString::fromLatin1(kWebRootApp);
    // The setting is read again only to tell an unset root from one that WebRoot rejected.
    const QString set = ReadSetting(app, QString::fromLatin1(kWebRootSection),
                                    QString::fromLatin1(kWebRootKey), QString())
                            .trimmed();
    const QString where =
        QStringLiteral("请在设置文件“") + QDir::toNativeSeparators(SettingsFile(app)) +
        QStringLiteral("”的[") + QString::fromLatin1(kWebRootSection) + QStringLiteral("]节中把") +
        QString::fromLatin1(kWebRootKey) + QStringLiteral("设为格式服务的网址，例如 ") +
        QString::fromLatin1(kWebRootKey) + QStringLiteral("=http://formats.example.net。");
    return (set.isEmpty() ? QStringLiteral("没有设置格式服务的网址！")
                          : QStringLiteral("格式服务的网址“") + set +
                                QStringLiteral("”不是http或https网址！")) +
           where;
}

QString WebUrl(const QString& sitePath) {
    const QString root = WebRoot();
    const QString path = sitePath.trimmed();
    if (root.isEmpty() || path.isEmpty()) return {};
    return path.startsWith(u'/') ? root + path : root + u'/' + path;
}

}  // namespace bw
