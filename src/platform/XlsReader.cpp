/*
 * Parses a BIFF5 or BIFF8 workbook stream, taken from a compound file by XlsWorkbook::open, into
 * sheets of sorted cells held in memory. XlsParser first walks the globals substream for the code
 * page, date system, formats, XF records, sheet list and shared strings. It then reads each
 * worksheet from its BOUNDSHEET offset. Damage is thrown as Failed and caught by open, which
 * empties the workbook. Lookups binary-search a sheet's cells by a row-column key, and text cells
 * index one string table holding the SST strings and the texts of LABEL and formula records.
 */
#include "platform/XlsReader.h"

#include <QHash>
#include <algorithm>
#include <memory>

#include "platform/BiffCodec.h"
#include "platform/CompoundFile.h"
#include "platform/TextCodec.h"

namespace bw {

using namespace biff;

namespace {

// Cells outside these bounds are dropped by put, and the column bound keeps a column inside the
// key's low 8 bits.
constexpr int kMaxRows = 65536;
constexpr int kMaxCols = 256;

enum BofType { kGlobals = 0x0005, kWorksheet = 0x0010, kChart = 0x0020, kMacroSheet = 0x0040 };

// Thrown with an XlsError number from anywhere in the parse; open catches it and empties the
// workbook.
struct Failed {
    int error;
};

}  // namespace

// Reads the workbook stream into an XlsWorkbook.
class XlsParser {
public:
    XlsParser(const QByteArray& stream, XlsWorkbook& book) : s_(stream), book_(book) {}

    void run() {
        globals();
        // Sheets that share an offset are read once; the total work is bounded.
        QHash<std::uint32_t, std::size_t> done;
        // Each sheet record costs its bytes and headers; four times the stream plus 64 KiB bounds
        // the work even when sheets start at overlapping offsets.
        budget_ = 4 * static_cast<qint64>(s_.size()) + 65536;
        for (std::size_t i = 0; i < book_.sheets_.size(); ++i) {
            XlsWorkbook::Sheet& sh = book_.sheets_[i];
            if (sh.type != 0) continue;
            // offsets_ runs parallel to sheets_, since BOUNDSHEET pushes to both together.
            const std::uint32_t at = offsets_[i];
            if (done.contains(at)) {
                // A sheet sharing an offset already read gets a copy of that sheet's cells.
                sh.cells = book_.sheets_[done.value(at)].cells;
                continue;
            }
            sheet(at, sh);
            done.insert(at, i);
        }
    }

private:
    [[noreturn]] static void damaged() { throw Failed{kXlsCannotOpen}; }

    QString bytesText(const QByteArray& b) {
        // The decoder is made at the first byte string, with the code page known by then; BIFF8
        // text never needs it.
        if (!decoder_) decoder_ = std::make_unique<CodePageDecoder>(codePage_);
        return decoder_->decode(b);
    }

    // A string of a record at `at`: BIFF8 Unicode or BIFF5 bytes, with a 1- or 2-byte
    // length.
    bool recordString(const Record& r, qsizetype at, int lenSize, QString* out) {
        Cursor c(r);
        if (!c.skip(at)) return false;
        if (book_.biff_ == 8) return c.xlString(lenSize, out);
        QByteArray b;
        if (!c.byteString(lenSize, &b)) return false;
        *out = bytesText(b);
        return true;
    }

    void globals() {
        RecordWalker w(s_, 0);
        Record r;
        // The stream must open with a globals BOF, or it is not a workbook this reader knows: 438.
        if (!w.next(&r) || r.id != kBof || Get16(r.body(), 2) != kGlobals)
            throw Failed{kXlsWrongType};
        const int version = Get16(r.body(), 0);
        if (version == 0x0600)
            book_.biff_ = 8;
        else if (version == 0x0500 || version == 0)
            book_.biff_ = 5;
        else
            throw Failed{kXlsWrongType};
        // FORMAT texts by number, and each XF's format number in XF order, so that a cell's XF
        // index can be mapped to date or not once the globals end.
        QHash<int, QString> formats;
        std::vector<int> xfFormats;
        bool ended = false;
        while (!ended && w.next(&r)) {
            QByteArrayView b = r.body();
            switch (r.id) {
                case 0x002F:
                    // The case never falls through: damaged does not return.
                    damaged();  // FILEPASS: an encrypted workbook
                case kCodePage:
                    codePage_ = Get16(b, 0);
                    break;
                case kDateMode:
                    book_.date1904_ = Get16(b, 0) == 1;
                    break;
                case kFormat: {
                    QString text;
                    // The format number comes first, then its text with a 2-byte length in BIFF8
                    // and a 1-byte one in BIFF5.
                    if (!recordString(r, 2, book_.biff_ == 8 ? 2 : 1, &text)) damaged();
                    formats.insert(Get16(b, 0), text);
                    break;
                }
                case kXf:
                    xfFormats.push_back(Get16(b, 2));
                    break;
                case kBoundSheet: {
                    XlsWorkbook::Sheet sh;
                    if (!recordString(r, 6, 1, &sh.name)) damaged();
                    const int type = static_cast<std::uint8_t>(b.size() > 5 ? b[5] : 0);
                    if (type == 6) break;  // a Visual Basic module: no sheet
                    sh.type = type == 2 ? 2 : type == 1 ? 1 : 0;
                    // Offset and sheet are pushed together so that index i names the same sheet in
                    // both vectors; a skipped module pushes neither.
                    offsets_.push_back(Get32(b, 0));
                    book_.sheets_.push_back(std::move(sh));
                    break;
                }
                case kSst:
                    if (book_.biff_ == 8) sst(r);
                    break;
                case kEof:
                    ended = true;
                    break;
                default:
                    break;
            }
        }
        if (!ended) damaged();
        xfIsDate_.resize(xfFormats.size());
        for (std::size_t i = 0; i < xfFormats.size(); ++i)
            xfIsDate_[i] = IsXlsDateFormat(xfFormats[i], formats.value(xfFormats[i]));
    }

    // The reserve is capped by the bytes left: an SST claiming 4 billion strings in 3,000 body
    // bytes reserves 1,001 slots.
    void sst(const Record& r) {
        Cursor c(r);
        std::uint32_t total = 0, unique = 0;
        if (!c.u32(&total) || !c.u32(&unique)) damaged();
        // Never trust the count for memory: a string takes at least three bytes.
        book_.strings_.reserve(std::min<qint64>(unique, c.left() / 3 + 1));
        // A count higher than the strings present stops when the record runs out instead of
        // failing.
        for (std::uint32_t i = 0; i < unique && c.left() > 0; ++i) {
            QString s;
            if (!c.xlString(2, &s)) damaged();
            book_.strings_.push_back(std::move(s));
        }
        // Only the SST's own strings are valid LABELSST indices; strings added later by addString
        // sit past this count.
        sstCount_ = book_.strings_.size();
    }

    std::uint32_t addString(QString s) {
        book_.strings_.push_back(std::move(s));
        return static_cast<std::uint32_t>(book_.strings_.size() - 1);
    }

    void put(std::vector<XlsWorkbook::Cell>& cells, int row, int col, int xf, XlsValue::Kind kind,
             double number, std::uint32_t string = 0) {
        if (row < 0 || row >= kMaxRows || col < 0 || col >= kMaxCols) return;
        // A number whose XF has a date format becomes a Date; an XF index past the XF records
        // keeps it a Number.
        if (kind == XlsValue::Number && xf >= 0 &&
            static_cast<std::size_t>(xf) < xfIsDate_.size() &&
            xfIsDate_[static_cast<std::size_t>(xf)])
            kind = XlsValue::Date;
        // The key is row << 8 | column: row 2, column 3 (from 0) gives 515, so sorting by key
        // orders by row, then column.
        cells.push_back({(std::uint32_t(row) << 8) | std::uint32_t(col), kind, string, number});
    }

    void sheet(std::uint32_t at, XlsWorkbook::Sheet& sh) {
        RecordWalker w(s_, at);
        Record r;
        if (!w.next(&r) || r.id != kBof) damaged();
        auto& cells = sh.cells;
        // BOF and EOF records are counted so that an embedded chart substream inside the sheet is
        // skipped until its own EOF.
        int depth = 1;
        std::ptrdiff_t pendingString = -1;  // a formula cell waiting for its STRING record
        while (depth > 0) {
            if (!w.next(&r)) damaged();
            qint64 size = 4;
            for (QByteArrayView p : r.parts) size += 4 + p.size();
            budget_ -= size;
            if (budget_ < 0) damaged();
            QByteArrayView b = r.body();
            if (r.id == kBof) {
                ++depth;
                continue;
            }
            if (r.id == kEof) {
                --depth;
                continue;
            }
            if (depth != 1) continue;  // an embedded chart's records
            // Every cell record begins with row, column and XF; other records read these fields
            // too, but their cases ignore them.
            const int row = Get16(b, 0), col = Get16(b, 2), xf = Get16(b, 4);
            switch (r.id) {
                case kNumber:
                    if (b.size() >= 14) put(cells, row, col, xf, XlsValue::Number, GetF64(b, 6));
                    break;
                case kRk:
                    if (b.size() >= 10)
                        put(cells, row, col, xf, XlsValue::Number, DecodeRk(Get32(b, 6)));
                    break;
                case kMulRk: {
                    // MULRK holds 6-byte XF-RK pairs after row and first column; the pair count
                    // comes from the body size, and the column rises by one per pair.
                    const qsizetype n = (b.size() - 6) / 6;
                    for (qsizetype i = 0; i < n; ++i)
                        put(cells, row, col + static_cast<int>(i), Get16(b, 4 + 6 * i),
                            XlsValue::Number, DecodeRk(Get32(b, 6 + 6 * i)));
                    break;
                }
                case kLabel:
                case kRString: {
                    QString text;
                    if (!recordString(r, 6, 2, &text)) damaged();
                    put(cells, row, col, xf, XlsValue::Text, 0, addString(std::move(text)));
                    break;
                }
                case kLabelSst: {
                    std::uint32_t i = Get32(b, 6);
                    if (b.size() < 10 || i >= sstCount_) break;  // a lying index reads empty
                    put(cells, row, col, xf, XlsValue::Text, 0, i);
                    break;
                }
                case kBoolErr:
                    if (b.size() >= 8)
                        put(cells, row, col, xf, b[7] ? XlsValue::Error : XlsValue::Bool,
                            static_cast<std::uint8_t>(b[6]));
                    break;
                case kFormula:
                case kFormula4: {
                    pendingString = -1;
                    if (b.size() < 14) break;
                    // A result field ending in 0xFFFF is no double: byte 6 then tells text,
                    // boolean, error or empty text.
                    if (Get16(b, 12) != 0xFFFF) {
                        put(cells, row, col, xf, XlsValue::Number, GetF64(b, 6));
                        break;
                    }
                    switch (static_cast<std::uint8_t>(b[6])) {
                        case 0:  // text: the STRING record that follows holds it
                            put(cells, row, col, xf, XlsValue::Text, 0, addString(QString()));
                            // pendingString is set only when put kept the cell, since a cell
                            // outside the sheet is dropped and cells.back() would be another one.
                            if (!cells.empty() &&
                                cells.back().key == ((std::uint32_t(row) << 8) | col))
                                pendingString = static_cast<std::ptrdiff_t>(cells.size() - 1);
                            break;
                        case 1:
                            put(cells, row, col, xf, XlsValue::Bool, b[8] ? 1 : 0);
                            break;
                        case 2:
                            put(cells, row, col, xf, XlsValue::Error,
                                static_cast<std::uint8_t>(b[8]));
                            break;
                        case 3:
                            put(cells, row, col, xf, XlsValue::Text, 0, addString(QString()));
                            break;
                        default:
                            break;
                    }
                    break;
                }
                case kString: {
                    // A STRING record with no formula text before it is ignored; records between
                    // them other than another formula keep the wait.
                    if (pendingString < 0) break;
                    QString text;
                    if (!recordString(r, 0, 2, &text)) damaged();
                    // The index stays valid as cells grows; the formula's placeholder string is
                    // replaced in place.
                    book_.strings_[cells[static_cast<std::size_t>(pendingString)].string] =
                        std::move(text);
                    pendingString = -1;
                    break;
                }
                default:
                    break;
            }
        }
        // One cell per place, the last record winning, in row-column order.
        std::stable_sort(
            cells.begin(), cells.end(),
            [](const XlsWorkbook::Cell& a, const XlsWorkbook::Cell& b) { return a.key < b.key; });
        // stable_sort kept records of one place in stream order, so replacing the previous cell
        // here leaves the last record.
        std::vector<XlsWorkbook::Cell> unique;
        unique.reserve(cells.size());
        for (const XlsWorkbook::Cell& c : cells) {
            if (!unique.empty() && unique.back().key == c.key)
                unique.back() = c;
            else
                unique.push_back(c);
        }
        cells = std::move(unique);
    }

    const QByteArray& s_;
    XlsWorkbook& book_;
    std::vector<std::uint32_t> offsets_;
    std::vector<bool> xfIsDate_;
    std::size_t sstCount_ = 0;
    int codePage_ = 1252;
    std::unique_ptr<CodePageDecoder> decoder_;
    qint64 budget_ = 0;
};

int XlsWorkbook::open(const QString& path) {
    sheets_.clear();
    strings_.clear();
    date1904_ = false;
    biff_ = 0;
    failure_.clear();
    QByteArray stream;
    QString found, why;
    switch (ReadCompoundStream(path, {QStringLiteral("Workbook"), QStringLiteral("Book")}, &stream,
                               &found, &why)) {
        case CompoundStatus::Ok:
            break;
        case CompoundStatus::CannotOpen:
        case CompoundStatus::Damaged:
            failure_ = why;
            return kXlsCannotOpen;
        case CompoundStatus::NotCompound:
        case CompoundStatus::NoStream:
            return kXlsWrongType;
    }
    try {
        XlsParser(stream, *this).run();
    } catch (const Failed& f) {
        sheets_.clear();
        strings_.clear();
        date1904_ = false;
        biff_ = 0;
        if (f.error == kXlsCannotOpen) failure_ = QStringLiteral("文件已损坏");
        return f.error;
    }
    return kXlsOk;
}

QStringList XlsWorkbook::sheetNames() const {
    QStringList names;
    for (const Sheet& s : sheets_) names << s.name;
    return names;
}

int XlsWorkbook::worksheetIndex(const QString& name) const {
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i].type == 0 && sheets_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// *out is reset first, so every error return and every missing cell leaves an Empty value.
int XlsWorkbook::cell(int sheet, int row, int col, XlsValue* out) const {
    *out = XlsValue();
    if (sheet < 0 || static_cast<std::size_t>(sheet) >= sheets_.size()) return kXlsNoSuchSheet;
    if (row < 1 || row > kMaxRows || col < 1 || col > kMaxCols) return kXlsOutOfRange;
    // Rows and columns from 1 become the 0-based key: row 1, column 1 is key 0.
    const std::uint32_t key = (std::uint32_t(row - 1) << 8) | std::uint32_t(col - 1);
    const auto& cells = sheets_[static_cast<std::size_t>(sheet)].cells;
    // The search relies on the cells being sorted by key with one cell per key, as sheet leaves
    // them.
    auto it = std::lower_bound(cells.begin(), cells.end(), key,
                               [](const Cell& c, std::uint32_t k) { return c.key < k; });
    if (it == cells.end() || it->key != key) return kXlsOk;
    out->kind = it->kind;
    out->number = it->number;
    if (it->kind == XlsValue::Text && it->string < strings_.size())
        out->text = strings_[it->string];
    return kXlsOk;
}

int XlsWorkbook::cellText(int sheet, int row, int col, QString* out) const {
    XlsValue v;
    // The text is made even when cell fails, from the Empty value it left; the error number is
    // returned as is.
    int err = cell(sheet, row, col, &v);
    *out = XlsValueText(v, date1904_);
    return err;
}

}  // namespace bw
