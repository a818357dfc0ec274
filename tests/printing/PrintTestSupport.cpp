/*
 * Replaces the real printer with a recording one whose engine keeps every drawn rectangle, line,
 * pixmap and text run with its page number. Tests can instead install the PDF printer, and can
 * drive the printer-choice dialog from timers once it is up. The fixtures reset shared print
 * globals, insert format rows into the Fmt table, show the format and fetch its boxes by index.
 * The label fixture builds the main-form widgets that the label page reads and fills its batch
 * grid. The PDF readers run pdftotext, pdfinfo and pdftoppm and turn their output into words in
 * millimetres, page counts and images whose dark area can be measured.
 */
#include "PrintTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPrintEngine>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextItem>
#include <QTimer>
#include <climits>
#include <memory>

#include "ShowFormat.h"
#include "barcode/BarcodeStandard.h"
#include "common/Database.h"
#include "common/Globals.h"
#include "common/Schema.h"
#include "common/TwipGeometry.h"
#include "platform/Grid.h"
#include "platform/PictureWidget.h"
#include "platform/Settings.h"
#include "printing/LabelSettings.h"
#include "printing/PaperForms.h"
#include "printing/PrintRequests.h"
#include "printing/SelPrinter.h"
#include "printing/TextLayout.h"
#include "store/BoxModel.h"
#include "store/Canvas.h"
#include "store/CheckBox.h"
#include "store/FormatRows.h"
#include "store/FormatTable.h"
#include "store/MainForm.h"
#include "store/PictureBox.h"
#include "store/RowToBox.h"
#include "store/TextBox.h"

namespace bw::test {

namespace {

constexpr int kDpi = 1440;  // one device dot per twip

// A print engine and paint engine in one, as Qt's own printers are: it keeps the page
// layout the program asks for and writes down what is drawn. (Qt turns integer rectangles
// and lines into these, and images into pixmaps.)
class RecordingEngine : public QPaintEngine, public QPrintEngine {
public:
    // The engine starts in portrait with zero margins on the given paper. Declaring AllFeatures
    // lets the painter hand primitives straight to the engine instead of emulating them.
    explicit RecordingEngine(const QPageSize& paper)
        : QPaintEngine(AllFeatures), layout_(paper, QPageLayout::Portrait, QMarginsF()) {}

    // RecordingPrinter::Record returns a reference to this member. Nothing here clears it, so
    // records from several documents pile up in it.
    Drawn drawn;
    QPaintDevice* device = nullptr;

    // Page numbers restart at 1 for each document, but drawn.pages keeps growing. After two
    // one-page documents, the second document's page 1 is pages[1].
    bool begin(QPaintDevice* dev) override {
        device = dev;
        state_ = QPrinter::Active;
        page_ = 1;
        drawn.pages.push_back(layout_);
        return true;
    }
    // Ending a document only counts it; the record stays as it was.
    bool end() override {
        state_ = QPrinter::Idle;
        ++drawn.documents;
        return true;
    }
    // Only the pen and brush are kept. Other state changes, such as transform or clip, are not
    // applied to anything recorded.
    void updateState(const QPaintEngineState& s) override {
        if (s.state() & DirtyPen) pen_ = s.pen();
        if (s.state() & DirtyBrush) brush_ = s.brush();
    }
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) drawn.rects.push_back({page_, rects[i], fillColour()});
    }
    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i)
            drawn.lines.push_back({page_, lines[i], pen_.color(), pen_.widthF(), pen_.style()});
    }
    // Paths and polygons (below) are stored only as their bounding rectangles in drawn.rects, so a
    // drawn circle appears as its enclosing square.
    void drawPath(const QPainterPath& path) override {
        drawn.rects.push_back({page_, path.boundingRect(), fillColour()});
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
        const QPolygonF polygon(QList<QPointF>(points, points + count));
        drawn.rects.push_back({page_, polygon.boundingRect(), fillColour()});
    }
    // Keeps the target rectangle and the pixmap's pixel size; the source rectangle is ignored.
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF&) override {
        drawn.images.push_back({page_, r, pm.size()});
    }
    // p is the baseline origin. The top is the baseline minus the font's ascent measured on the
    // device: an ascent of 200 dots at baseline y 1000 records top 800 and baseline 1000.
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const double ascent = QFontMetricsF(item.font(), device).ascent();
        drawn.texts.push_back(
            {page_, item.text(), p.x(), p.y() - ascent, p.y(), item.font(), pen_.color()});
    }
    Type type() const override { return User; }

    // All layout keys update the single layout_ that begin and newPage copy into drawn.pages. Any
    // other key is stored as given in others_ and handed back by property.
    void setProperty(PrintEnginePropertyKey key, const QVariant& value) override {
        if (key == PPK_QPageLayout) {
            layout_ = value.value<QPageLayout>();
        } else if (key == PPK_QPageSize) {
            layout_.setPageSize(value.value<QPageSize>());
        } else if (key == PPK_Orientation) {
            layout_.setOrientation(QPageLayout::Orientation(value.toInt()));
        } else if (key == PPK_QPageMargins) {
            // Units are set before margins, so the margins are read in the units that came with
            // them.
            const auto pair = value.value<std::pair<QMarginsF, QPageLayout::Unit>>();
            layout_.setUnits(pair.second);
            layout_.setMargins(pair.first);
        } else {
            others_[key] = value;
        }
    }
    // Resolution, full-page mode and copy count have fixed answers. Page and paper rectangles are
    // both the whole page in dots, with no margins taken off. An A4 page at 1440 dpi comes to
    // about 11906 by 16838.
    QVariant property(PrintEnginePropertyKey key) const override {
        if (key == PPK_QPageLayout) return QVariant::fromValue(layout_);
        if (key == PPK_QPageSize) return QVariant::fromValue(layout_.pageSize());
        if (key == PPK_Orientation) return int(layout_.orientation());
        if (key == PPK_QPageMargins)
            return QVariant::fromValue(
                std::pair<QMarginsF, QPageLayout::Unit>(layout_.margins(), layout_.units()));
        if (key == PPK_Resolution) return kDpi;
        if (key == PPK_FullPage) return true;
        if (key == PPK_NumberOfCopies || key == PPK_CopyCount) return 1;
        if (key == PPK_PageRect || key == PPK_PaperRect) return layout_.fullRectPixels(kDpi);
        return others_.value(key);
    }
    // The page takes a snapshot of the layout as it is now, so a layout change made before newPage
    // shows in the new page's entry.
    bool newPage() override {
        ++page_;
        drawn.pages.push_back(layout_);
        return true;
    }
    bool abort() override {
        state_ = QPrinter::Aborted;
        return true;
    }
    // Each metric is computed from the current layout. Sizes in millimetres are rounded to whole
    // numbers, and any metric not in the table reads 0.
    int metric(QPaintDevice::PaintDeviceMetric id) const override {
        const QRect px = layout_.fullRectPixels(kDpi);
        const QRectF mm = layout_.fullRect(QPageLayout::Millimeter);
        using D = QPaintDevice;
        const QHash<int, int> values{
            {D::PdmWidth, px.width()},
            {D::PdmHeight, px.height()},
            {D::PdmWidthMM, qRound(mm.width())},
            {D::PdmHeightMM, qRound(mm.height())},
            {D::PdmDpiX, kDpi},
            {D::PdmDpiY, kDpi},
            {D::PdmPhysicalDpiX, kDpi},
            {D::PdmPhysicalDpiY, kDpi},
            {D::PdmNumColors, INT_MAX},
            {D::PdmDepth, 32},
            {D::PdmDevicePixelRatio, 1},
            {D::PdmDevicePixelRatioScaled, int(D::devicePixelRatioFScale())}};
        return values.value(id, 0);
    }
    QPrinter::PrinterState printerState() const override { return state_; }

private:
    // When there is no brush, the pen colour is used, so shapes drawn only in outline are recorded
    // in their pen colour.
    QColor fillColour() const {
        return brush_.style() == Qt::NoBrush ? pen_.color() : brush_.color();
    }

    QPageLayout layout_;
    QPen pen_;
    QBrush brush_;
    // This stays 0 until begin, so anything drawn before begin would be tagged page 0.
    int page_ = 0;
    QPrinter::PrinterState state_ = QPrinter::Idle;
    QHash<int, QVariant> others_;
};

// A high-resolution QPrinter whose print and paint engines are both the member engine. The base
// class is constructed before the member, so setEngines runs only once both exist.
class RecordingDevice : public QPrinter {
public:
    explicit RecordingDevice(const QPageSize& paper)
        : QPrinter(QPrinter::HighResolution), engine(paper) {
        setEngines(&engine, &engine);
    }
    ~RecordingDevice() override { setEngines(nullptr, nullptr); }  // the engines are ours
    RecordingEngine engine;
};

}  // namespace

// Joins the page's text runs in drawing order with no separators. A page with no text gives an
// empty string.
QString Drawn::PageText(int page) const {
    QString s;
    for (const Text& t : texts)
        if (t.page == page) s += t.text;
    return s;
}

// Returns the first run on that page whose text matches exactly. The pointer is into texts and
// stops being valid once more text is recorded.
const Drawn::Text* Drawn::Find(const QString& text, int page) const {
    for (const Text& t : texts)
        if (t.page == page && t.text == text) return &t;
    return nullptr;
}

RecordingPrinter::RecordingPrinter(const QPageSize& paper)
    : Printer(std::make_unique<RecordingDevice>(paper), QStringLiteral("录制打印机")) {}

// A negative readyFor means the printer is always ready. A positive value lets that many checks
// pass before it reports not ready: readyFor 2 gives true, true, then false.
bool RecordingPrinter::Ready(QString* why) const {
    if (readyFor < 0) return true;
    if (readyFor == 0) {
        if (why) why->clear();  // as a printer the system no longer knows
        return false;
    }
    --readyFor;
    return true;
}

// The cast relies on Device() being the RecordingDevice handed to the base class in the
// constructor.
Drawn& RecordingPrinter::Record() {
    return static_cast<RecordingDevice&>(Device()).engine.drawn;
}

// The reference is taken before the move, since printer is empty afterwards.
RecordingPrinter& InstallRecordingPrinter(const QPageSize& paper) {
    auto printer = std::make_unique<RecordingPrinter>(paper);
    RecordingPrinter& ref = *printer;
    InstallPrinter(std::move(printer));
    return ref;
}

// Deleting any earlier file first keeps a PDF from a previous run from passing as new output.
Printer& InstallPdfPrinter(const QString& file) {
    QFile::remove(file);
    auto printer = Printer::Open(kPdfPrinterName);
    printer->SetOutputFile(file);
    Printer& ref = *printer;
    InstallPrinter(std::move(printer));
    return ref;
}

namespace {

// What InDialog still waits to do; a test's end drops it.
std::unique_ptr<QObject>& PendingActs() {
    static std::unique_ptr<QObject> pending = std::make_unique<QObject>();
    return pending;
}

// `act` on the dialog once it is up and the print service has answered it (or the wait has
// run out): the window serves its events while the service is asked, before the dialog comes
// up too. Given up after a minute without a dialog.
void InDialogAfter(int ms, int tries, const std::function<void(SelPrinter*)>& act) {
    QTimer::singleShot(ms, PendingActs().get(), [tries, act] {
        SelPrinter* d = SelPrinter::Current();
        // Acts only once the current dialog is visible and no longer waiting for the print
        // service.
        if (d && d->isVisible() && !d->Waiting()) return act(d);
        // Retries every 10 ms; InDialog's 6000 tries make about 60 seconds. When the tries run
        // out, the action is dropped without notice.
        if (tries > 0) InDialogAfter(10, tries - 1, act);
    });
}

}  // namespace

// The first check runs on a later turn of the event loop, so call this before the code that opens
// the modal dialog.
void InDialog(std::function<void(SelPrinter*)> act) {
    InDialogAfter(0, 6000, act);
}

// Sets the printer name, output file and copies fields before COM_Click(0), so the dialog acts on
// those values.
void ChoosePdf(const QString& file, const QString& copies) {
    InDialog([file, copies](SelPrinter* d) {
        d->COMB->setCurrentText(kPdfPrinterName);
        d->PdfFile->setText(file);
        d->TT->setText(copies);
        d->COM_Click(0);
    });
}

// ---- The fixtures -----------------------------------------------------------------------

void PrintFixture::SetUp() {
    // If the fresh start fails, ASSERT_TRUE returns from SetUp at once and the resets below are
    // not done.
    ASSERT_TRUE(test::StartFresh());
    ClearFontSizeCache();
    ClearAddedPaperForms();
    // These globals outlive a test, so each is set to a fixed start: one copy, nothing chosen, a
    // fixed currency sign, cut method 0 and QR codes.
    PrintCopies = 1;
    ChosenItem.clear();
    CurrencySign = QStringLiteral("￥");
    NumCutMethod = 0;
    BarcodeStandard() = kQRCode;
}

void PrintFixture::TearDown() {
    // Pending dialog actions are dropped first, before the printer and database they would use are
    // taken down.
    PendingActs() = std::make_unique<QObject>();
    InstallPrinter(nullptr);
    test::EndFresh();
    PrintCopies = 1;
    ChosenItem.clear();
}

void PrintFixture::NewFormat(const QString& name, double widthMm, double heightMm) {
    // format_ names the format that AddBox and Show work on, so call this first. Width and height
    // are stored in millimetres on the whole-format row.
    format_ = name;
    // Designed on a screen whose canvas frame is as wide as the fixture's (9000 twips): the
    // canvas shows the sizes as they stand.
    ExecuteSql(QStringLiteral("INSERT INTO Fmt(Fmt, LBL, W, H, X, Y, Color, Mem) VALUES(?, ?, ?, "
                              "?, 10, 10, 9340, '')"),
               {name, kWholeFormatLabel, widthMm, heightMm});
}

// Box rows go in with Dir 1. The returned ID is the largest in the whole Fmt table, which is the
// row just inserted as long as IDs only grow.
qint64 PrintFixture::AddBox(const BoxSpec& b) {
    ExecuteSql(QStringLiteral("INSERT INTO Fmt(Fmt, LBL, Dir, X, Y, W, H, S, L, Color, fName, "
                              "fSize, fBold, Clas, Cash) VALUES(?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, "
                              "?, ?, ?, ?)"),
               {format_, b.caption, b.x, b.y, b.w, b.h, b.spacing, b.packed, b.color, b.font,
                b.fontSize, int(b.bold), b.kind, b.cash});
    return ValueWhere(QStringLiteral("Fmt"), QStringLiteral("1=1 ORDER BY ID DESC"),
                      QStringLiteral("ID"))
        .toLongLong();
}

void PrintFixture::Show() {
    ShowFormat(format_);
}

// The index offsets pick the kind of box: text n asks for n, check box n for 1000 + n, picture n
// for 2000 + n. The casts are not checked.
TextBox* PrintFixture::Text(int n) const {
    return static_cast<TextBox*>(GetBoxByIndex(n));
}
CheckBox* PrintFixture::Check(int n) const {
    return static_cast<CheckBox*>(GetBoxByIndex(1000 + n));
}
PictureBox* PrintFixture::Picture(int n) const {
    return static_cast<PictureBox*>(GetBoxByIndex(2000 + n));
}

// Writes name.pdf in the artifact folder. An empty string means printing or finishing failed.
// FinishDoc is not called when PrintBill already failed.
QString PrintFixture::PrintToPdf(const QString& name) {
    const QString file = QDir(ArtifactDir()).filePath(name + QStringLiteral(".pdf"));
    Printer& printer = InstallPdfPrinter(file);
    if (!PrintBill(false, false) || !printer.FinishDoc()) return QString();
    return file;
}

void LabelFixture::SetUp() {
    PrintFixture::SetUp();
    // Label settings are read and written under the fixture's own folder_.
    SetSettingsFolder(folder_.file(QStringLiteral("settings")));
}

// TNum[0], [1], [3] and [4] hold columns, rows, area width and area height, as SetSheet shows, so
// the defaults give 2 by 4 labels on a 205 by 290 area. The scroll bars have range 0 to 0 and are
// disabled. The frame and picture get the same size in twips. ConnectLabelPage runs last, once
// every widget it needs exists.
void LabelFixture::BuildLabelPage(double frameW, double frameH) {
    MainForm& mf = MF();
    const char* defaults[5] = {"2", "4", "1.5", "205", "290"};
    for (int i = 0; i < 5; ++i) mf.TNum[i] = new QLineEdit(QString::fromUtf8(defaults[i]), &mf);
    mf.TagDir = new QCheckBox(&mf);
    mf.CK[1] = new QCheckBox(&mf);
    mf.CK[6] = new QCheckBox(&mf);
    mf.PPS = new QLabel(QStringLiteral("1/1"), &mf);
    mf.CB[14] = new QPushButton(&mf);
    mf.CB[15] = new QPushButton(&mf);
    mf.HS1 = new QScrollBar(Qt::Horizontal, &mf);
    mf.VS1 = new QScrollBar(Qt::Vertical, &mf);
    for (QScrollBar* s : {mf.HS1, mf.VS1}) {
        s->setRange(0, 0);
        s->setEnabled(false);
    }
    mf.LFrm = new QFrame(&mf);
    SetTwGeometry(mf.LFrm, 0, 0, frameW, frameH);
    mf.PTag = new PictureWidget(mf.LFrm);
    SetTwGeometry(mf.PTag, 0, 0, frameW, frameH);
    ConnectLabelPage();
}

void LabelFixture::FillBatch(const std::vector<int>& boxIndexes,
                             const std::vector<QStringList>& records) {
    // Row 0 holds a box index over each data column, starting at column 1. Row 1 is the second
    // fixed row and is left empty. Records start at row 2, with their 1-based number in column 0.
    // Two boxes and three records give 3 columns and 5 rows. The fixed counts are cleared before
    // resizing and set again afterwards.
    Grid& g = *MF().MSF[1];
    g.SetFixedRows(0);
    g.SetFixedCols(0);
    g.SetCols(int(boxIndexes.size()) + 1);
    g.SetRows(2 + int(records.size()));
    g.SetFixedRows(2);
    g.SetFixedCols(1);
    for (int c = 0; c < int(boxIndexes.size()); ++c) {
        g.SetTextMatrix(0, c + 1, QString::number(boxIndexes[c]));
        g.SetColWidth(c + 1, 1200);
    }
    for (int r = 0; r < int(records.size()); ++r) {
        g.SetTextMatrix(2 + r, 0, QString::number(r + 1));
        for (int c = 0; c < records[r].size(); ++c) g.SetTextMatrix(2 + r, c + 1, records[r][c]);
    }
    // The record count goes into R_Num[0] alongside the grid.
    MF().R_Num[0]->setText(QString::number(records.size()));
}

void LabelFixture::SetSheet(int cols, int rows, double areaW, double areaH) {
    MainForm& mf = MF();
    mf.TNum[3]->setText(QString::number(areaW));
    mf.TNum[4]->setText(QString::number(areaH));
    mf.TNum[0]->setText(QString::number(cols));
    mf.TNum[1]->setText(QString::number(rows));
}

// ---- PDF readers ------------------------------------------------------------------------

namespace {

// There are 72 points to an inch, so one point is about 0.353 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;

// ok is true only for a normal exit with code 0 within 60 seconds. Standard output is returned
// even on failure, and standard error is dropped.
QString Run(const QString& program, const QStringList& args, bool* ok = nullptr) {
    QProcess p;
    p.start(program, args);
    const bool done =
        p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok) *ok = done;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// &amp; is replaced last, so "&amp;lt;" becomes "&lt;" rather than "<".
QString Unescape(QString s) {
    for (const auto& [entity, c] :
         {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
        s.replace(QLatin1String(entity), QLatin1String(c));
    return s;
}

}  // namespace

// pdftotext -bbox writes one element per line, with coordinates in points from the page's top
// left. Each page line opens a new page, and each word joins the latest page with its 1-based
// number, all sizes converted to millimetres. Words before any page are skipped. If the tool
// fails, no pages come back.
std::vector<PdfPage> ReadPdf(const QString& file) {
    std::vector<PdfPage> pages;
    const QString html =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    static const QRegularExpression pageRe(
        QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression wordRe(
        QStringLiteral("<word xMin=\"([\\d.-]+)\" yMin=\"([\\d.-]+)\" xMax=\"([\\d.-]+)\" "
                       "yMax=\"([\\d.-]+)\">([^<]*)</word>"));
    for (const QString& line : html.split(QLatin1Char('\n'))) {
        const auto pm = pageRe.match(line);
        const auto mm = [&](const QRegularExpressionMatch& m, int i) {
            return m.captured(i).toDouble() * kMmPerPoint;
        };
        if (pm.hasMatch()) {
            pages.push_back({mm(pm, 1), mm(pm, 2), {}});
            continue;
        }
        const auto wm = wordRe.match(line);
        if (wm.hasMatch() && !pages.empty())
            pages.back().words.push_back({int(pages.size()), Unescape(wm.captured(5)), mm(wm, 1),
                                          mm(wm, 2), mm(wm, 3), mm(wm, 4)});
    }
    return pages;
}

// page is 1-based; an out-of-range page gives null, and otherwise the first exact match is
// returned.
const PdfWord* FindWord(const std::vector<PdfPage>& pages, const QString& text, int page) {
    if (page < 1 || page > int(pages.size())) return nullptr;
    for (const PdfWord& w : pages[page - 1].words)
        if (w.text == text) return &w;
    return nullptr;
}

// Gives -1 when pdfinfo fails or prints no Pages line. MultilineOption lets ^ match at the start
// of any line.
int PdfPageCount(const QString& file) {
    bool ok = false;
    const QString info = Run(QStringLiteral("pdfinfo"), {file}, &ok);
    static const QRegularExpression re(QStringLiteral("^Pages:\\s+(\\d+)"),
                                       QRegularExpression::MultilineOption);
    const auto m = re.match(info);
    return ok && m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Renders only the requested page. -singlefile leaves the page number off the name, so the file is
// stem.png. The temporary folder is removed on return, after the image has been loaded. A failure
// gives a null image.
QImage RasterisePdf(const QString& file, int page, int dpi, bool colour) {
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    QStringList args{QStringLiteral("-png"),
                     QStringLiteral("-r"),
                     QString::number(dpi),
                     QStringLiteral("-f"),
                     QString::number(page),
                     QStringLiteral("-l"),
                     QString::number(page),
                     QStringLiteral("-singlefile"),
                     file,
                     stem};
    if (!colour) args.prepend(QStringLiteral("-gray"));
    bool ok = false;
    Run(QStringLiteral("pdftoppm"), args, &ok);
    return ok ? QImage(stem + QStringLiteral(".png")) : QImage();
}

// Returns the bounds in millimetres of the pixels with gray below 128, within area (also in
// millimetres), or within the whole image when area is empty. Right and bottom take the last
// pixel's full width: at 254 dpi (10 px/mm), dark columns 20 to 29 give 2.0 mm to 3.0 mm. No dark
// pixel gives an empty rectangle.
QRectF DarkBox(const QImage& image, int dpi, const QRectF& area) {
    if (image.isNull()) return QRectF();
    const double pxPerMm = dpi / 25.4;
    QRect scan = image.rect();
    if (!area.isEmpty())
        scan = QRect(QPoint(int(area.left() * pxPerMm), int(area.top() * pxPerMm)),
                     QPoint(int(area.right() * pxPerMm), int(area.bottom() * pxPerMm)))
                   .intersected(image.rect());
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = scan.top(); y <= scan.bottom(); ++y) {
        for (int x = scan.left(); x <= scan.right(); ++x) {
            if (qGray(image.pixel(x, y)) >= 128) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return QRectF();
    return QRectF(QPointF(left / pxPerMm, top / pxPerMm),
                  QPointF((right + 1) / pxPerMm, (bottom + 1) / pxPerMm));
}

}  // namespace bw::test
