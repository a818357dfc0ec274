#pragma once
// The pictures printed in picture boxes and labels, each read at the size its box takes on
// the target and kept for the next label or bill that prints it. What is kept is bounded by
// the pictures' bytes, so a sheet of many large pictures holds no more than the bound. The
// files a print command could not read are gathered, so that it names them once.

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace bw {

// The bytes of pictures kept at most; the pictures used longest ago go first.
inline constexpr qint64 kPictureCacheBytes = 128LL * 1024 * 1024;

// The picture of the file as a box of `pixels` device pixels shows it (ReadPicture: reduced
// when the file's own size is larger, whole otherwise), made opaque when `opaque`; read once
// while the file stays unchanged. Null when the file is missing or cannot be read; `cause`
// (when given) then says why one that is there cannot be read, in the user's words, and is
// "" otherwise.
QImage CachedPicture(const QString& path, QSize pixels, bool opaque, QString* cause = nullptr);

// The picture files a print command met that could not be read, each once, in the order met.
class UnreadPictures {
public:
    // Notes the file, unless it was noted already.
    void Add(const QString& path, const QString& cause);
    bool Empty() const { return files_.isEmpty(); }
    // What the user is told: "无法读取图片“<file>”：<cause>" for each (the first ten; how many
    // more after them), and that the labels leave those pictures blank.
    QString Message() const;

private:
    QStringList files_, causes_;
};

}  // namespace bw
