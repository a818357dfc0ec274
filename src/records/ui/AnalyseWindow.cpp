/*
 * A statistics window that builds a StatsRequest from its controls, runs ComputeStatistics, lists
 * the result in a grid and draws it as a chart. Only one window exists at a time: Show makes it
 * and runs Form_Load, which fills the lists, presets the options and the dates, and then lays out
 * the grid and chart around the splitter. A period option or the button runs Analyse. A refused
 * request leaves the last result in place. Dragging the splitter line resizes the grid and the
 * chart and saves its place in the settings. Menus export the grid or the chart as a JPEG.
 */
#include "records/ui/AnalyseWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "common/Common.h"
#include "common/ExportFolder.h"
#include "common/GridFunctions.h"
#include "common/Params.h"
#include "common/TwipGeometry.h"
#include "platform/DateTyping.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/GridView.h"
#include "platform/PictureWidget.h"
#include "platform/VbNumbers.h"
#include "printing/DibSection.h"
#include "records/GridExport.h"
#include "records/Statistics.h"
#include "records/ui/StatChart.h"
#include "store/MainForm.h"

namespace bw {

namespace {

// The window deletes itself on close, and the QPointer then reads null, so Show builds a fresh
// window next time.
QPointer<AnalyseWindow>& instance() {
    static QPointer<AnalyseWindow> w;
    return w;
}

// The splitter's left edge, in twips, is kept under this section and key.
const QString kSplitSection = QStringLiteral("位置");
const QString kSplitKey = QStringLiteral("统计_分界线");
// Twips: the splitter's left at design time, its width, and the top shared by the grid, the
// splitter and the chart, below the frames.
constexpr double kSplitDesignLeft = 3960, kSplitWidth = 45, kGridTop = 1080;

QGroupBox* frame(QWidget* parent, const QString& caption, double l, double t, double w, double h) {
    auto* f = new QGroupBox(caption, parent);
    SetTwGeometry(f, l, t, w, h);
    return f;
}

QLabel* label(QWidget* parent, const QString& text, double l, double t, double w) {
    auto* x = new QLabel(text, parent);
    SetTwGeometry(x, l, t, w, 255);
    return x;
}

// An empty `current` selects nothing (index -1); so does a text not in the list, because findText
// returns -1.
void fill(QComboBox* c, const QStringList& items, const QString& current) {
    c->clear();
    c->addItems(items);
    c->setCurrentIndex(current.isEmpty() ? -1 : c->findText(current));
}

}  // namespace

AnalyseWindow::AnalyseWindow(QWidget* parent) : QDialog(parent), grid_(std::make_unique<Grid>()) {
    setObjectName(QStringLiteral("Analyse"));
    setWindowTitle(QStringLiteral("数据统计分析"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    QGroupBox* f1 = frame(this, QStringLiteral("日期范围"), 0, 120, 1815, 975);
    label(f1, QStringLiteral("从"), 120, 240, 240);
    label(f1, QStringLiteral("至"), 120, 600, 240);
    // The date pickers are as wide as a whole date with the calendar button in this font; the
    // frame round them and everything right of it make room.
    double grow = 0;
    // The extra width `grow` that a picker needs beyond 1335 twips widens its frame and shifts
    // every control to its right. For example, a 1500-twip hint gives grow 165, a 1980-twip frame
    // and the next frame at 1965.
    for (int i = 0; i < 2; ++i) {
        DTP[i] = new QDateEdit(f1);
        DTP[i]->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        DTP[i]->setCalendarPopup(true);
        TypeDatesAsInAPicker(DTP[i]);
        const double width = std::max(1335.0, PixelsToTwipsF(DTP[i]->sizeHint().width()));
        grow = std::max(grow, width - 1335);
        SetTwGeometry(DTP[i], 360, 240 + i * 360, width, 300);
    }
    SetTwWidth(f1, 1815 + grow);
    resize(TwipsToPixels(16600 + grow), TwipsToPixels(9825));
    QGroupBox* f3 = frame(this, QStringLiteral("日期内容框"), 1800 + grow, 120, 4695, 975);
    QGroupBox* f20 = frame(this, QStringLiteral("统计内容"), 6480 + grow, 120, 1215, 975);
    QGroupBox* f21 = frame(this, QStringLiteral("周期"), 7650 + grow, 120, 1215, 975);
    QGroupBox* f4 = frame(this, QStringLiteral("统计对象"), 8520 + grow, 120, 6735, 975);
    // The OP indexes are 0 number of bills, 1 amount, 2 overall, 3 conditional, 4 whole date, 5
    // combined date, 6 by day and 7 by month. "By month" sits above "by day".
    struct Option {
        QGroupBox* box;
        const char* caption;
        double left, top;
    } options[8] = {{f20, "单据数量", 80, 300}, {f20, "开具金额", 80, 600},
                    {f4, "综合统计", 120, 300}, {f4, "条件统计", 120, 600},
                    {f3, "完整日期", 120, 300}, {f3, "组合日期", 120, 600},
                    {f21, "按天", 80, 600},     {f21, "按月", 80, 300}};
    for (int i = 0; i < 8; ++i) {
        OP[i] = new QRadioButton(QString::fromUtf8(options[i].caption), options[i].box);
        SetTwGeometry(OP[i], options[i].left, options[i].top, 1095, 255);
        connect(OP[i], &QRadioButton::clicked, this, [this, i] { OP_Click(i); });
    }
    // Each pair shares a group box as parent, so a pair excludes only its own sibling. The
    // defaults are amount, overall, whole date and by month.
    OP[1]->setChecked(true);
    OP[2]->setChecked(true);
    OP[4]->setChecked(true);
    OP[7]->setChecked(true);
    // The COM indexes are 0 amount box, 1 condition box, 2 condition value, 3 date box, and 4, 5
    // and 6 the year, month and day boxes.
    struct Combo {
        QGroupBox* box;
        double left, top, width;
    } combos[7] = {{f4, 2160, 240, 4455}, {f4, 1320, 600, 2415}, {f4, 4200, 600, 2415},
                   {f3, 1200, 240, 3375}, {f3, 1440, 600, 855},  {f3, 2580, 600, 855},
                   {f3, 3720, 600, 855}};
    for (int i = 0; i < 7; ++i) {
        COM[i] = new QComboBox(combos[i].box);
        COM[i]->setEditable(false);
        COM[i]->installEventFilter(this);  // keys never reach the lists
        SetTwGeometry(COM[i], combos[i].left, combos[i].top, combos[i].width, 300);
        // activated fires only on a user's choice, not when code sets the index, so fill never
        // triggers COM_Click.
        connect(COM[i], &QComboBox::activated, this, [this, i] { COM_Click(i); });
    }
    label(f4, QStringLiteral("金额框："), 1320, 270, 840);
    label(f4, QStringLiteral("等于"), 3780, 630, 420);
    label(f3, QStringLiteral("年"), 1200, 630, 240);
    label(f3, QStringLiteral("月"), 2340, 630, 240);
    label(f3, QStringLiteral("日"), 3480, 630, 240);

    Comm = new QPushButton(QStringLiteral("统 计"), this);
    Comm->setToolTip(QStringLiteral("开始统计"));
    SetTwGeometry(Comm, 15240 + grow, 240, 1215, 855);
    connect(Comm, &QPushButton::clicked, this, &AnalyseWindow::Comm_Click);

    // Left button 1 sorts the grid by the clicked column. Any other button opens the export menu
    // 20 twips below the cursor.
    MSF = new GridView(grid_.get(), this);
    SetTwGeometry(MSF, 0, kGridTop, kSplitDesignLeft, 6885);
    connect(MSF, &GridView::MouseDown, this, [this](int button, int, double x, double y) {
        if (button == 1) {
            SortGridByColumn(this, *grid_, x, y);
            return;
        }
        QMenu menu(QStringLiteral("表格"), this);
        menu.addAction(QStringLiteral("导出表格"), this, [this] { exportGrid(); });
        menu.exec(QCursor::pos() + QPoint(0, TwipsToPixels(20)));
    });
    SplitLine = new QFrame(this);
    SplitLine->setStyleSheet(QStringLiteral("background: #800000;"));
    SplitLine->setCursor(Qt::SizeHorCursor);
    SplitLine->installEventFilter(this);
    SetTwGeometry(SplitLine, kSplitDesignLeft, kGridTop, kSplitWidth, 4335);
    Pic = new PictureWidget(this);
    Pic->SetBackColor(palette().color(QPalette::Base));
    Pic->installEventFilter(this);
    SetTwGeometry(Pic, 4080, kGridTop, 12255, 6855);
}

AnalyseWindow::~AnalyseWindow() = default;

// An open window is only brought to the front; Form_Load runs once per window, so reopening keeps
// the user's choices.
AnalyseWindow* AnalyseWindow::Show(QWidget* parent) {
    QPointer<AnalyseWindow>& w = instance();
    if (!w) {
        w = new AnalyseWindow(parent ? parent : dlg::DialogParent());
        w->Form_Load();
    }
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

// The families line up with the COM indexes; -1 skips the condition value list, which COM_Click
// fills. StatsBoxNames resets `preferred` on each call and never sets it for family 0, so the
// condition box starts unselected.
void AnalyseWindow::Form_Load() {
    const QString format = MF().CurrentFormat();
    QString preferred;
    const int families[7] = {1, 0, -1, 2, 3, 4, 5};
    for (int i = 0; i < 7; ++i) {
        if (families[i] < 0) continue;
        const QStringList names = StatsBoxNames(format, families[i], &preferred);
        fill(COM[i], names, preferred);
    }
    (COM[3]->currentText().isEmpty() ? OP[5] : OP[4])->setChecked(true);
    const QDate today = QDate::currentDate();
    // The default range runs from the first day of this year to today.
    DTP[0]->setDate(QDate(today.year(), 1, 1));
    DTP[1]->setDate(today);
    // Index 0 is below 6: this sets which lists are enabled without running the statistics.
    OP_Click(0);
    const QString split = GetRegValue(QStringLiteral("BWF"), kSplitSection, kSplitKey, QString());
    // The saved splitter position is applied before Form_Resize places the grid and the chart
    // against it.
    if (!split.isEmpty()) SetTwLeft(SplitLine, Val(split));
    Form_Resize();
}

void AnalyseWindow::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    Form_Resize();
}

// The grid runs from the left edge to the splitter and leaves 500 twips at the bottom. The
// splitter and the chart take the grid's top and height. The chart fills the rest, less a 120-twip
// right margin.
void AnalyseWindow::Form_Resize() {
    const double w = PixelsToTwips(width()), h = PixelsToTwips(height());
    SetTwLeft(MSF, 0);
    SetTwHeight(MSF, h - kGridTop - 500);
    SetTwTop(MSF, kGridTop);
    SetTwWidth(MSF, TwLeft(SplitLine) - TwLeft(MSF));
    SetTwTop(SplitLine, TwTop(MSF));
    SetTwHeight(SplitLine, TwHeight(MSF));
    SetTwTop(Pic, TwTop(MSF));
    SetTwHeight(Pic, TwHeight(MSF));
    SetTwLeft(Pic, TwLeft(SplitLine) + TwWidth(SplitLine));
    SetTwWidth(Pic, w - TwLeft(Pic) - 120);
}

// The left edge is cut to whole twips and held between 0 and the window width less the splitter's
// width. Here the chart reaches the right edge; the next resize restores the 120-twip margin.
void AnalyseWindow::MoveSplitter(double left) {
    const double w = PixelsToTwips(width());
    left = std::min(std::max(0.0, std::trunc(left)), w - TwWidth(SplitLine));
    SetTwLeft(SplitLine, left);
    SetTwWidth(MSF, TwLeft(SplitLine) - TwLeft(MSF));
    SetTwLeft(Pic, TwLeft(SplitLine) + TwWidth(SplitLine));
    SetTwWidth(Pic, w - TwLeft(Pic));
}

// 12 significant digits keep the twip value as it is, for Form_Load to read back.
void AnalyseWindow::SaveSplitter() {
    SaveRegValue(QStringLiteral("BWF"), kSplitSection, kSplitKey,
                 QString::number(TwLeft(SplitLine), 'g', 12));
}

// The lists follow the options: the date box with whole date, the year, month and day boxes with
// combined date, and the condition box and value with conditional. Only a period option (6 or 7)
// reruns the statistics at once.
void AnalyseWindow::OP_Click(int index) {
    COM[3]->setEnabled(OP[4]->isChecked());
    for (int i : {4, 5, 6}) COM[i]->setEnabled(OP[5]->isChecked());
    for (int i : {1, 2}) COM[i]->setEnabled(OP[3]->isChecked());
    if (index >= 6) Comm_Click();
}

// Choosing a condition box refills the value list with that box's distinct history values and
// selects the first. The other lists act only when the button runs.
void AnalyseWindow::COM_Click(int index) {
    if (index == 1)
        fill(COM[2], StatsValueList(MF().CurrentFormat(), COM[1]->currentText()), QString());
    if (index == 1 && COM[2]->count() > 0) COM[2]->setCurrentIndex(0);
}

void AnalyseWindow::Comm_Click() {
    Analyse(MF().CurrentFormat());
}

// A list with nothing selected gives "", which CheckStatsRequest refuses for the date and
// condition boxes.
StatsRequest AnalyseWindow::Request(const QString& format) const {
    StatsRequest r;
    r.format = format;
    r.amountBox = COM[0]->currentText();
    r.countBills = OP[0]->isChecked();
    r.conditional = OP[3]->isChecked();
    r.conditionBox = COM[1]->currentText();
    r.conditionValue = COM[2]->currentText();
    r.wholeDate = OP[4]->isChecked();
    r.dateBox = COM[3]->currentText();
    r.yearBox = COM[4]->currentText();
    r.monthBox = COM[5]->currentText();
    r.dayBox = COM[6]->currentText();
    r.byMonth = OP[7]->isChecked();
    r.from = DTP[0]->date();
    r.to = DTP[1]->date();
    return r;
}

// The check comes first, so an incomplete request never reaches ComputeStatistics. A refusal from
// either is shown, and the method returns before the grid or the chart change.
void AnalyseWindow::Analyse(const QString& format) {
    const StatsRequest r = Request(format);
    QString problem = CheckStatsRequest(r);
    std::vector<StatsRow> rows;
    if (problem.isEmpty()) rows = ComputeStatistics(r, &problem);
    if (!problem.isEmpty()) {  // the grid and the chart keep the last result
        dlg::MsgBox(problem, dlg::OkOnly);
        return;
    }
    Grid& g = *grid_;
    // Four columns: a blank first column, the running number, the period and the value.
    SetupGrid(g, {QString(), QString(), QStringLiteral("DT"), QStringLiteral("Sm")},
              {QString(), QStringLiteral("序号"), QStringLiteral("日期"),
               r.countBills ? QStringLiteral("单据数") : QStringLiteral("金额")});
    g.SetRows(g.FixedRows() + static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const int row = g.FixedRows() + i;
        g.SetTextMatrix(row, 1, QString::number(i + 1));
        g.SetTextMatrix(row, 2, rows[i].period);
        g.SetTextMatrix(row, 3, CentsText(rows[i].value));
    }
    AutoFitGridColumns(this, g, 1, false);
    // The first three columns stay fixed, so only the value column scrolls. The tag holds the
    // caption, which is "" for no rows.
    g.SetFixedCols(3);
    g.SetTag(StatsCaption(r, rows));
    // The chart is cleared on each run and drawn only for a non-empty result, so an empty result
    // leaves a blank picture.
    Pic->Cls();
    if (!rows.empty()) DrawStatChart(Pic->Target(), g, -1, -1, true);
    Pic->update();
    // An empty table is told, with the range as it was taken (a range given the wrong way
    // round is counted from its earlier day).
    if (rows.empty()) {
        const QString format = QStringLiteral("yyyy-MM-dd");
        const QDate first = std::min(r.from, r.to), last = std::max(r.from, r.to);
        dlg::MsgBox(first.toString(format) + QStringLiteral("至") + last.toString(format) +
                        QStringLiteral("没有可统计的单据！"),
                    dlg::OkOnly);
    }
}

void AnalyseWindow::exportGrid() {
    ExportGrid(*grid_, QStringLiteral("Bellweft统计数据"));
}

// The chart is captured before the save dialog opens. The folder is remembered once overwriting is
// agreed, even if the save then fails. JPEG quality is 80.
void AnalyseWindow::exportChart() {
    const QImage capture = CaptureForm(Pic);
    QString file = dlg::SaveFileName(QStringLiteral("JPEG格式(*.jpg)|*.jpg"));
    if (file.isEmpty()) return;
    // "x.JPG" is a JPEG name already: the extension is compared without case.
    if (!file.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive)) file += QStringLiteral(".jpg");
    if (QFileInfo::exists(file) &&
        dlg::MsgBox(QStringLiteral("文件“") + file + QStringLiteral("”已存在，是否覆盖？"),
                    dlg::YesNo | dlg::Question) != dlg::Yes)
        return;
    RememberExportFolder(file);
    DibSection dib;
    QString why;
    if (!dib.CreateFromPicture(capture) || !SaveJPG(dib, file, 80, &why))
        dlg::MsgBox(why.isEmpty() ? QStringLiteral("保存图片出错！")
                                  : QStringLiteral("保存图片出错（") + why + QStringLiteral("）！"),
                    dlg::OkOnly | dlg::Exclamation);
}

// Keys sent to any list are swallowed. A drag with the left button on the splitter follows the
// mouse's x in window twips, and the release saves the position. A right press on the chart opens
// the export menu and is consumed. Everything else goes to QDialog.
bool AnalyseWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) &&
        qobject_cast<QComboBox*>(watched))
        return true;  // every key in a list is discarded
    if (watched == SplitLine && (type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (type == QEvent::MouseMove && (m->buttons() & Qt::LeftButton))
            MoveSplitter(PixelsToTwips(mapFromGlobal(m->globalPosition().toPoint()).x()));
        if (type == QEvent::MouseButtonRelease) SaveSplitter();
    }
    if (watched == Pic && type == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        QMenu menu(QStringLiteral("图片"), this);
        menu.addAction(QStringLiteral("导出图片"), this, [this] { exportChart(); });
        menu.exec(QCursor::pos() + QPoint(0, TwipsToPixels(20)));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace bw
